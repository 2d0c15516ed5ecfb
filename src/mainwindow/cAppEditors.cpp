// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cAppEditors.h"

#include "core/cAppWindow.h"
#include "editors/cAppSettingsEditor.h"
#include "editors/cMapSettings.h"
#include "editors/cShortcutSettings.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"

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
    if (auto *window = qobject_cast<QWidget *>(MainForm())) {
        const auto *mainForm = qobject_cast<const TFmainform *>(window);
        new TAppSettingsEditor(window, mainForm && mainForm->Transparent());
    }
}

void MapSettingsShow()
{
    if (auto *window = qobject_cast<QWidget *>(MainForm()))
        new TMapSettings(window);
}

void ShortcutSettingsShow(TShortcut *aSource)
{
    if (shortcutSettingsShow())
        shortcutSettingsShow()(aSource);
    else if (auto *window = qobject_cast<QWidget *>(MainForm()))
        new TShortcutSettings(window, aSource);
}

std::function<void(TShortcut *)>
setShortcutSettingsShowHandler(std::function<void(TShortcut *)> handler)
{
    return std::exchange(shortcutSettingsShow(), std::move(handler));
}

} // namespace App
