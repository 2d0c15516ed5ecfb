#pragma once

#include "editors/cShortcutSettings.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"

#include <QList>

#include <algorithm>

// The main window's map view as the tests reach it.
namespace TestMapWindow {

// The shortcut tiles the view shows, in the map's order; none without a window.
inline QList<TShortcut *> tiles(const TFmainform *window)
{
    QWidget *content = window ? window->ViewContent() : nullptr;
    QList<TShortcut *> found = content
        ? content->findChildren<TShortcut *>(Qt::FindDirectChildrenOnly)
        : QList<TShortcut *>();
    std::sort(found.begin(), found.end(),
              [](const TShortcut *a, const TShortcut *b) { return a->Id() < b->Id(); });
    return found;
}

// The shortcut editor opened for a tile, or for a new shortcut when tile is null, as its
// gear or "New shortcut" open it.
inline TShortcutSettings *openEditor(TShortcut *tile)
{
    App::ShortcutSettingsShow(tile);
    return qobject_cast<TShortcutSettings *>(App::ModalGetCurrent());
}

} // namespace TestMapWindow
