// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class TShortcut;

namespace App {

// Opens the shortcut editor over the main window for a tile, or for a new shortcut when
// aSource is null.
void ShortcutSettingsShow(TShortcut *aSource);
// Opens something else instead of the editor; null restores the editor. Returns the handler
// installed before.
std::function<void(TShortcut *)>
setShortcutSettingsShowHandler(std::function<void(TShortcut *)> handler);

// Opens the application settings over the main window.
void AppSettingsShow();
// Opens the open map's settings over the main window.
void MapSettingsShow();

} // namespace App
