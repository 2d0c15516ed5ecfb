// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/cProductNotice.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "online/cTxWEB.h"

#include <QUrl>

namespace App {

namespace {

QString serviceValue(const char *key)
{
    return TJson::DataGet(TxWeb::ServiceSettings(), QString::fromLatin1(key));
}

} // namespace

QString LastVersionAvailable() { return serviceValue("version_linux64"); }

int ServiceNewsId()
{
    bool ok = false;
    const int id = serviceValue("newsid").trimmed().toInt(&ok);
    // A missing or non-numeric "newsid" gives -1, which ProductNoticeCur treats as no news.
    return ok ? id : -1;
}

QString ServiceNewsUrl() { return serviceValue("newsurl").trimmed(); }

QString NewsPageUrl()
{
    // The language code is appended directly to the news address, with no separator.
    const QString page = ServiceNewsUrl() + msg(Msg::LanguageCode).trimmed();
    const QUrl url(page, QUrl::StrictMode);
    const QString scheme = url.scheme();
    const bool web = scheme == QStringLiteral("https") || scheme == QStringLiteral("http");
    // In StrictMode malformed input is invalid. Only an http or https address with a host is
    // returned.
    return web && url.isValid() && !url.host().isEmpty() ? page : QString();
}

ProductNotice ProductNoticeCur()
{
    if (!TxWeb::ServiceSettings())
        return ProductNotice::None;
    // Any difference from ProductVersion counts, not only a newer version, and an update notice
    // also needs the service to be reachable.
    if (TxWeb::ServiceReachable() && LastVersionAvailable() != ProductVersion)
        return ProductNotice::Update;
    // A service without news (no identifier) has nothing to announce.
    const int news = ServiceNewsId();
    // The stored id is read through Tx::intValue with 0 as its fallback, and it is written when
    // the user opens the news.
    if (news >= 0 && news != Tx::intValue(IniRead(Setting::NewsId), 0))
        return ProductNotice::News;
    return ProductNotice::None;
}

} // namespace App
