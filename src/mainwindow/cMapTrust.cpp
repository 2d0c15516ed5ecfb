// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMapTrust.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"
#include "editors/cPasswordKeys.h"
#include "editors/cSharePreview.h"
#include "execution/u_shortcutTrust.h"

namespace {

// The shortcuts of aMap to show before it opens.
QStringList unseen(TMap &aMap)
{
    if (aMap.FullFilePath().isEmpty())
        return {};
    // At the first start the view shows no map yet: the refresh after the notice brings the
    // map back here.
    const QStringList started =
        App::IniRead({ App::Setting::LanguageId, App::Setting::Compliance });
    if (started.at(0).isEmpty() || started.at(1).isEmpty())
        return {};
    return ShortcutTrust::Unseen(aMap);
}

} // namespace

TMapTrust::PasswordAnswer TMapTrust::PasswordAnswered(const QString &aAnswer)
{
    const TJson answer(aAnswer);
    const QString path = answer.DataGet(PasswordKey::FullFilePath);
    auto map = std::make_unique<TMap>(Tx::fileExists(path) ? path : QString());
    // The prompt checked the password against the stored form it was given, which must
    // still be the file's.
    if (!map->FullFilePath().isEmpty()
        && answer.DataGet(PasswordKey::Matches) == QStringLiteral("-1")
        && answer.DataGet(PasswordKey::Hash) == map->Password()) {
        return { std::move(map), QString() };
    }
    return { nullptr, map->FullFilePath().isEmpty() ? QString() : path };
}

void TMapTrust::Open(QWidget *aOwner, std::unique_ptr<TMap> aMap,
                     std::function<void(std::unique_ptr<TMap>)> aShow,
                     std::function<void(const QString &)> aDeclined)
{
    const QStringList records = unseen(*aMap);
    if (records.isEmpty()) {
        aShow(std::move(aMap));
        return;
    }
    // The preview reads the map until it is answered.
    auto held = std::make_shared<std::unique_ptr<TMap>>(std::move(aMap));
    auto *preview = new TSharePreview(aOwner, **held, records);
    preview->onAnswer = [held, records, aShow = std::move(aShow),
                         aDeclined = std::move(aDeclined)](bool aAccepted) {
        std::unique_ptr<TMap> map = std::move(*held);
        if (!aAccepted) {
            aDeclined(map->FullFilePath());
            return;
        }
        ShortcutTrust::Accept(*map, records);
        aShow(std::move(map));
    };
}

void TMapTrust::Run(QWidget *aOwner, const QString &aRecord, std::function<void()> aAccepted)
{
    const TMap *open = App::CurrentMap();
    if (!open)
        return;
    // Its own copy of the map: the preview outlives whatever happens to the open one.
    auto map = std::make_shared<TMap>(open->FullFilePath());
    auto *preview = new TSharePreview(aOwner, *map, { aRecord });
    preview->onAnswer = [map, aRecord, accepted = std::move(aAccepted)](bool aAgreed) {
        if (!aAgreed)
            return;
        ShortcutTrust::Keep(map->FullFilePath(), { aRecord });
        // The open map asks as the preview's box now says, not only once it is read again.
        TMap *current = App::CurrentMap();
        if (current && current->FullFilePath() == map->FullFilePath())
            current->DataSet(MapKey::SecurityMessagesShow,
                             map->DataGet(MapKey::SecurityMessagesShow));
        accepted();
    };
}
