// SPDX-License-Identifier: GPL-3.0-or-later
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

int ShortcutMapChanged(TMap &map, int aSourceId, int aTargetId)
{
    if (aSourceId == aTargetId || map.ReadOnly())
        return 0;
    // The records come from the file: without one there is nothing to move.
    if (!Tx::fileExists(map.FullFilePath()))
        return FileUTF8::CantWriteFile;
    map.MoveShortcut(aSourceId, aTargetId);
    // A file that is no map any more is not shown in place of the map.
    if (map.LastSaveResult() == FileUTF8::WriteToFile_OK)
        MapViewRefresh();
    return map.LastSaveResult();
}

} // namespace App
