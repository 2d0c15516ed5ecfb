#pragma once

#include <functional>

class TShortcut;

namespace App {

// Opens the shortcut editor over the main window for a tile, or for a new shortcut when
// ASource is null.
void ShortcutSettingsShow(TShortcut *ASource);
// Opens something else instead of the editor; null restores the editor. Returns the handler
// installed before.
std::function<void(TShortcut *)>
setShortcutSettingsShowHandler(std::function<void(TShortcut *)> handler);

// Opens the application settings, and the open map's settings; the editors install these.
void AppSettingsShow();
void setAppSettingsShowHandler(std::function<void()> handler);
void MapSettingsShow();
void setMapSettingsShowHandler(std::function<void()> handler);

} // namespace App
