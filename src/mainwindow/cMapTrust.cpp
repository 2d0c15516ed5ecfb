#include "mainwindow/cMapTrust.h"

#include "core/cApp.h"
#include "core/cAppLastFiles.h"
#include "core/cAppSettings.h"
#include "documents/cMap.h"
#include "editors/cSharePreview.h"

bool TMapTrust::Foreign(const TMap &aMap)
{
    if (aMap.FullFilePath().isEmpty())
        return false;
    // At the first start the view shows no map yet: the refresh after the notice brings the
    // map back here.
    const QStringList started =
        App::IniRead({ App::Setting::LanguageId, App::Setting::Compliance });
    if (started.at(0).isEmpty() || started.at(1).isEmpty())
        return false;
    if (aMap.Creator().compare(App::UserEmail(), Qt::CaseInsensitive) == 0)
        return false;
    return !App::LastFilesGetList().contains(aMap.FullFilePath());
}

void TMapTrust::Open(QWidget *aOwner, std::unique_ptr<TMap> aMap,
                     std::function<void(std::unique_ptr<TMap>)> aShow,
                     std::function<void(const QString &)> aDeclined)
{
    if (!Foreign(*aMap)) {
        aShow(std::move(aMap));
        return;
    }
    // The preview reads the map until it is answered.
    auto held = std::make_shared<std::unique_ptr<TMap>>(std::move(aMap));
    auto *preview = new TSharePreview(aOwner, **held);
    preview->onAnswer = [held, aShow = std::move(aShow),
                         aDeclined = std::move(aDeclined)](bool aAccepted) {
        std::unique_ptr<TMap> map = std::move(*held);
        if (aAccepted)
            aShow(std::move(map));
        else
            aDeclined(map->FullFilePath());
    };
}
