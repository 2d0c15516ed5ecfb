// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/cPages.h"

#include "core/cTx.h"
#include "execution/u_urlOpen.h"
#include "localization/cLanguages.h"
#include "online/cTxWEB.h"

#include <QCoreApplication>
#include <QDir>

namespace App {

QString PagesFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../share/keyloft"))
        + QLatin1Char('/');
}

QString PageUrl(int aMsgId)
{
    const QString page = msg(aMsgId).trimmed();
    // Message files come from the service: a name never reaches beyond the pages.
    const QString clean = QDir::cleanPath(page);
    // Refuses empty names, absolute paths and any name that cleanPath reduces to a parent step.
    // "help/../../x" cleans to "../x" and is refused; "help/./a.html" cleans to "help/a.html" and
    // passes.
    if (page.isEmpty() || QDir::isAbsolutePath(page) || clean == QStringLiteral("..")
        || clean.startsWith(QStringLiteral("../")))
        return QString();
    const QString base = TxWeb::BaseUrl();
    // BaseUrl already ends in "/". The name is appended as trimmed, not in its cleaned form.
    return (base.isEmpty() ? PagesFolder() : base) + page;
}

void PageOpen(int aMsgId)
{
    const QString url = PageUrl(aMsgId);
    if (url.isEmpty())
        Tx::logadd(QStringLiteral("[cPages] refused page name : ") + msg(aMsgId));
    else
        urlOpen(url);
}

} // namespace App
