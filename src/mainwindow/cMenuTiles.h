// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class TMenuMain;
class TMyButton;

// The main menu's tiles in display order, each 265 wide: command tiles (TMenuMain, 50 high)
// and separators (TMenuSeparator, 30 high), on an opaque black background. A click on a
// command tile calls onClick with its IdString. The caller places them.
QList<TMyButton *> CreateMenuTiles(QWidget *parent,
                                   const std::function<void(const QString &idString)> &onClick);

// The product tile among those tiles: the only command tile without an IdString. It has
// no click handler; the notices set it up.
TMenuMain *MenuProductTile(const QList<TMyButton *> &tiles);
