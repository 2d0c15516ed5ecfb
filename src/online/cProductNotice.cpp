#include "online/cProductNotice.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "online/cTxWEB.h"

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
    return ok ? id : -1;
}

QString ServiceNewsUrl() { return serviceValue("newsurl").trimmed(); }

ProductNotice ProductNoticeCur()
{
    if (!TxWeb::ServiceSettings())
        return ProductNotice::None;
    if (TxWeb::ServiceReachable() && LastVersionAvailable() != ProductVersion)
        return ProductNotice::Update;
    // A service without news (no identifier) has nothing to announce.
    const int news = ServiceNewsId();
    if (news >= 0 && news != Tx::intValue(IniRead(Setting::NewsId), 0))
        return ProductNotice::News;
    return ProductNotice::None;
}

} // namespace App
