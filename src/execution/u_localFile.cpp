// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/u_localFile.h"

#include "core/cTx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

std::optional<QString> localFileSuffix(const QString &aExtension)
{
    QString extension = aExtension.trimmed();
    // An absent extension is allowed and gives an empty suffix, unlike a refused one, which gives
    // nothing.
    if (extension.isEmpty())
        return QString();
    // Only one dot is dropped, so "..txt" keeps a dot and fails the pattern below.
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    // The pattern is anchored, so the whole name must match, 1 to 16 characters; dots and slashes
    // are not allowed, so "tar.gz" and "../x" are refused.
    static const QRegularExpression namePart(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_+][A-Za-z0-9_+-]{0,15}")));
    if (!namePart.match(extension).hasMatch())
        return std::nullopt;
    return QLatin1Char('.') + extension;
}

QString localFileCreate(const QString &aFolder, const QString &aStem, const QString &aSuffix,
                        const QByteArray &aContent)
{
    Tx::mkpathPrivate(aFolder);
    const QDir folder(aFolder);
    // The numbers only grow, so the names taken are soon left behind.
    for (;;) {
        // Each pass asks for a new number, so a taken name is not tried again.
        QFile file(folder.filePath(aStem + QString::number(Tx::NextUniqueTick()) + aSuffix));
        // Created here or not at all: NewOnly neither truncates a file nor follows a link.
        // Only its owner may read it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFile::ReadOwner | QFile::WriteOwner)) {
            const QFileInfo taken(file.fileName());
            // Only a taken name, a dangling link included, is retried; any other failure ends the
            // loop rather than spinning on it.
            if (taken.exists() || taken.isSymLink())
                continue;
            Tx::logadd(QStringLiteral("localFileCreate err : ") + file.errorString()
                       + QStringLiteral(" creating ") + file.fileName());
            return QString();
        }
        // After a short write or a failed flush the file is removed, so no caller is handed
        // partial content.
        if (file.write(aContent) == aContent.size() && file.flush())
            return file.fileName();
        Tx::logadd(QStringLiteral("localFileCreate err : ") + file.errorString()
                   + QStringLiteral(" writing ") + file.fileName());
        file.remove();
        return QString();
    }
}
