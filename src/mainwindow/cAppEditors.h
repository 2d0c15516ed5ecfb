#pragma once

#include <functional>

class TShortcut;

namespace App {

// Opens the shortcut editor over the main window for a tile, or for a new shortcut when
// ASource is null. The editor installs what opens it.
void ShortcutSettingsShow(TShortcut *ASource);
void setShortcutSettingsShowHandler(std::function<void(TShortcut *)> handler);

// Opens the application settings, and the open map's settings; the editors install these.
void AppSettingsShow();
void setAppSettingsShowHandler(std::function<void()> handler);
void MapSettingsShow();
void setMapSettingsShowHandler(std::function<void()> handler);

} // namespace App
