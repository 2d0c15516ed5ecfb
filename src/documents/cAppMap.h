// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class TMap;

namespace App {

// The map open in the main window, or null; the main window sets it. Returns the map set
// before.
TMap *CurrentMap();
TMap *setCurrentMap(TMap *aMap);

// Asks for the map view to be rebuilt from the stored map, through the hook the main
// window installs (it rebuilds on its refresh timer); does nothing without one.
void MapViewRefresh();
// Returns the hook installed before.
std::function<void()> setMapViewRefreshHook(std::function<void()> hook);

// Moves the shortcut at position aSourceId to just after the one at aTargetId, the records
// as the map's file holds them and the map-wide settings from memory. A read-only map
// is left as it is. The result code of the save (0 when saved or when nothing moved); a
// file that cannot be read as a map is not written and gives a failure code.
int ShortcutMapChanged(TMap &map, int aSourceId, int aTargetId);

} // namespace App
