// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cExternalArgument.h"

#include "core/cTx.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

TExternalArgument TExternalArgument::read(const QString &aText, const QString &aWorkingFolder)
{
    // The scheme is Keyloft's own only as the desktop registers it: in lower case.
    if (aText.startsWith(QLatin1String("keyloft://")))
        return { Kind::DeepLink, aText };

    QString path = aText;
    bool otherScheme = false;
    if (aText.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        QUrl url(aText, QUrl::StrictMode);
        // localhost is this machine; another machine's file is none of this one's.
        if (url.host() == QLatin1String("localhost"))
            url.setHost(QString());
        if (!url.isLocalFile() || !url.host().isEmpty())
            return {};
        path = url.toLocalFile();
    } else {
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
        otherScheme = scheme.match(aText).hasMatch();
    }
    if (path.isEmpty())
        return {};
    if (QDir::isRelativePath(path)) {
        if (aWorkingFolder.isEmpty())
            return {};
        path = QDir(aWorkingFolder).absoluteFilePath(path);
    }
    path = QDir::cleanPath(path);
    if (Tx::fileExists(path))
        return { Kind::OpenFile, path };
    // "mailto:x" is a link, unless a file of that name is there.
    return otherScheme ? TExternalArgument() : TExternalArgument { Kind::MissingFile, path };
}
