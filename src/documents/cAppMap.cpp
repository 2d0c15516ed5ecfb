#include "documents/cAppMap.h"

#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cMap.h"

#include <utility>

namespace App {

namespace {

TMap *currentMap = nullptr;

std::function<void()> &refreshHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

TMap *CurrentMap() { return currentMap; }

TMap *setCurrentMap(TMap *aMap) { return std::exchange(currentMap, aMap); }

std::function<void()> setMapViewRefreshHook(std::function<void()> hook)
{
    return std::exchange(refreshHook(), std::move(hook));
}

void MapViewRefresh()
{
    if (refreshHook())
        refreshHook()();
}

int ShortcutMapChanged(TMap &map, int ASourceId, int ATargetId)
{
    if (ASourceId == ATargetId || map.ReadOnly())
        return 0;

    // Records that cannot be read from the file must not be saved as an empty map.
    const TMap stored(map.FullFilePath());
    if (stored.Damaged() || !Tx::fileExists(map.FullFilePath()))
        return FileUTF8::CantWriteFile;
    const QString moved = stored.ShortcutText(ASourceId);

    TJson list;
    int count = 0;
    // The full save below gives every record its new position as id.
    const auto append = [&](const QString &text) { list.DataSet(QString::number(count++), text); };
    const int n = stored.ShortcutCount();
    for (int i = 0; i < n; ++i) {
        const QString text = stored.ShortcutText(i);
        if (text.trimmed().isEmpty())
            continue;
        const int id = Tx::intValue(TJson(text).DataGet(QStringLiteral("id")), -1);
        if (id < 0 || id == ASourceId)
            continue;
        append(text);
        if (id == ATargetId && !moved.trimmed().isEmpty())
            append(moved);
    }
    list.DataSet(QStringLiteral("listcount"), QString::number(count));

    map.cleanupfileandsave(&list);
    MapViewRefresh();
    return map.LastSaveResult();
}

} // namespace App
