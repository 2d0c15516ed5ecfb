#include "mainwindow/cAppEditors.h"

#include "core/cAppWindow.h"
#include "editors/cAppSettings.h"
#include "editors/cShortcutSettings.h"

#include <utility>

namespace App {

namespace {

std::function<void(TShortcut *)> &shortcutSettingsShow()
{
    static std::function<void(TShortcut *)> handler;
    return handler;
}

std::function<void()> &mapSettingsShow()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void AppSettingsShow()
{
    if (auto *window = qobject_cast<QWidget *>(MainForm()))
        new TAppSettings(window);
}

void MapSettingsShow()
{
    if (mapSettingsShow())
        mapSettingsShow()();
}

void setMapSettingsShowHandler(std::function<void()> handler)
{
    mapSettingsShow() = std::move(handler);
}

void ShortcutSettingsShow(TShortcut *ASource)
{
    if (shortcutSettingsShow())
        shortcutSettingsShow()(ASource);
    else if (auto *window = qobject_cast<QWidget *>(MainForm()))
        new TShortcutSettings(window, ASource);
}

std::function<void(TShortcut *)>
setShortcutSettingsShowHandler(std::function<void(TShortcut *)> handler)
{
    return std::exchange(shortcutSettingsShow(), std::move(handler));
}

} // namespace App
