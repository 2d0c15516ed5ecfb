// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMapColumn.h"

TMapColumn::TMapColumn(QWidget *aParent)
    : QWidget(aParent)
{ }

QList<TShortcut *> TMapColumn::Tiles() const
{
    QList<TShortcut *> tiles;
    tiles.reserve(FItems.size());
    for (const Item &item : FItems)
        tiles.append(item.tile);
    return tiles;
}
