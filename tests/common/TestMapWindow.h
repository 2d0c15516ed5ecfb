// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/cShortcutSettings.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cMapColumn.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/cShortcutGlyph.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"

#include <QApplication>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QRect>

#include <algorithm>

// The main window's map view as the tests reach it.
namespace TestMapWindow {

// The shortcut tiles the view shows, in the map's order; none without a window. They sit in
// the column widgets of the view's content, never in the content itself.
inline QList<TShortcut *> tiles(const TFmainform *window)
{
    QWidget *content = window ? window->ViewContent() : nullptr;
    QList<TShortcut *> found;
    if (content) {
        for (const TMapColumn *column :
             content->findChildren<TMapColumn *>(Qt::FindDirectChildrenOnly))
            found += column->findChildren<TShortcut *>(Qt::FindDirectChildrenOnly);
    }
    std::sort(found.begin(), found.end(),
              [](const TShortcut *a, const TShortcut *b) { return a->Id() < b->Id(); });
    return found;
}

// Where a widget of the view stands in the view's content.
inline QRect place(const TFmainform *window, const QWidget *widget)
{
    return QRect(widget->mapTo(window->ViewContent(), QPoint(0, 0)), widget->size());
}

// The view as last built, seen through its menu, which every rebuild replaces: null once the
// view was built again (shortcut tiles may outlive a rebuild).
inline QPointer<QWidget> builtView(const TFmainform *window)
{
    QWidget *content = window->ViewContent();
    return content ? content->findChild<TMenuMain *>() : nullptr;
}

// The shortcut editor opened for a tile, or for a new shortcut when tile is null, as its
// gear or "New shortcut" open it.
inline TShortcutSettings *openEditor(TShortcut *tile)
{
    App::ShortcutSettingsShow(tile);
    return qobject_cast<TShortcutSettings *>(App::ModalGetCurrent());
}

// Drags source's glyph over target and drops it at a point of target, as the user does;
// true when target took it.
inline bool drop(TShortcut *source, TShortcut *target, QPoint at)
{
    QMimeData data;
    data.setData(QString::fromLatin1(TShortcutGlyph::MimeType), source->objectName().toUtf8());
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return enter.isAccepted() && dropped.isAccepted();
}

} // namespace TestMapWindow
