#include "mainwindow/cAppEditors.h"

#include "core/cAppWindow.h"
#include "editors/cMapSettings.h"
#include "editors/cShortcutSettings.h"

#include <utility>

namespace App {

namespace {

std::function<void(TShortcut *)> &shortcutSettingsShow()
{
    static std::function<void(TShortcut *)> handler;
    return handler;
}

std::function<void()> &appSettingsShow()
{
    static std::function<void()> handler;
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
    if (appSettingsShow())
        appSettingsShow()();
}

void setAppSettingsShowHandler(std::function<void()> handler)
{
    appSettingsShow() = std::move(handler);
}

void MapSettingsShow()
{
    if (mapSettingsShow())
        mapSettingsShow()();
    else if (auto *window = qobject_cast<QWidget *>(MainForm()))
        new TMapSettings(window);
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
