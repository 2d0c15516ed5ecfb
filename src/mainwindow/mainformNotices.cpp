// SPDX-License-Identifier: GPL-3.0-or-later
// The product tile's notices: a new version, news, else the publisher's page.
#include "mainwindow/mainform.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "execution/u_urlOpen.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cAppUpdate.h"
#include "mainwindow/cMenuMain.h"
#include "online/cPages.h"
#include "online/cProductNotice.h"
#include "online/cTxWEB.h"

namespace {

constexpr uint32_t UpdateColor = 0xffdeb887;
constexpr uint32_t NewsColor = 0xffd2691e;

} // namespace

void TFmainform::commsetup()
{
    if (!FCommMenu)
        return;
    TMenuMain *tile = FCommMenu;
    switch (App::ProductNoticeCur()) {
    case App::ProductNotice::Update:
        tile->setDetails(App::msg(Msg::NewVersion) + QStringLiteral(" : ")
                         + App::LastVersionAvailable());
        tile->setBackgroundColor(UpdateColor);
        tile->onSimpleClick = [this](QObject *sender) { AppUpdateNow(sender); };
        break;
    case App::ProductNotice::News:
        tile->setDetails(App::msg(Msg::News));
        tile->setBackgroundColor(NewsColor);
        tile->onSimpleClick = [this](QObject *sender) { NewsShow(sender); };
        break;
    case App::ProductNotice::None:
        tile->onSimpleClick = [this](QObject *sender) { WebShow(sender); };
        return;
    }
    tile->setImageName(QStringLiteral("info"));
    tile->setDisabled(false);
    tile->setFlash(true);
}

void TFmainform::AppUpdateNow(QObject *)
{
    if (!TxWeb::ServiceReachable() || !TxWeb::ServiceSettings())
        return;
    if (FCommMenu)
        FCommMenu->setFlash(false);
    new TAppUpdate(this);
}

void TFmainform::NewsShow(QObject *)
{
    // The address comes from the network: only a web page opens. Another is refused, and the
    // news counts as read all the same, so that its notice stops.
    const QString page = App::NewsPageUrl();
    if (page.isEmpty())
        Tx::logadd(QStringLiteral("[NewsShow] refused news address : ") + App::ServiceNewsUrl());
    else
        urlOpen(page);
    App::IniWrite(App::Setting::NewsId, QString::number(App::ServiceNewsId()));
    refresh();
}

void TFmainform::WebShow(QObject *) { App::PageOpen(Msg::PublisherPage); }
