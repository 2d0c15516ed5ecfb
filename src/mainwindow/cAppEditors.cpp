#include "mainwindow/cAppEditors.h"

namespace App {

namespace {

std::function<void(TShortcut *)> &shortcutSettingsShow()
{
    static std::function<void(TShortcut *)> handler;
    return handler;
}

} // namespace

void ShortcutSettingsShow(TShortcut *ASource)
{
    if (shortcutSettingsShow())
        shortcutSettingsShow()(ASource);
}

void setShortcutSettingsShowHandler(std::function<void(TShortcut *)> handler)
{
    shortcutSettingsShow() = std::move(handler);
}

} // namespace App
