#pragma once

#include <functional>

class TShortcut;

namespace App {

// Opens the shortcut editor over the main window for a tile, or for a new shortcut when
// ASource is null. The editor installs what opens it.
void ShortcutSettingsShow(TShortcut *ASource);
void setShortcutSettingsShowHandler(std::function<void(TShortcut *)> handler);

} // namespace App
