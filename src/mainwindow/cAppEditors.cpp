// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cAppEditors.h"

#include "core/cAppWindow.h"
#include "editors/cAppSettings.h"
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

} // namespace

void AppSettingsShow()
{
    if (auto *window = qobject_cast<QWidget *>(MainForm()))
        new TAppSettings(window);
}

void MapSettingsShow()
{
    if (auto *window = qobject_cast<QWidget *>(MainForm()))
        new TMapSettings(window);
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
