// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class TShortcut;

// One column of the map view: its shortcut tiles from the top, with the separators below some
// of them. Qt walks a widget's siblings whenever one of them paints: thousands of tiles side by
// side in one widget show in quadratic time, a few tiles to a column in linear time.
class TMapColumn : public QWidget
{
    Q_OBJECT

public:
    struct Item
    {
        TShortcut *tile = nullptr;
        // Both in the column; the separator is empty when there is none.
        QRect rect;
        QRect separator;

        bool operator==(const Item &) const = default;
    };

    explicit TMapColumn(QWidget *aParent);

    // What the column holds, from the top; the caller puts the widgets in.
    const QList<Item> &Items() const { return FItems; }
    void setItems(const QList<Item> &aItems) { FItems = aItems; }
    QList<TShortcut *> Tiles() const;

private:
    QList<Item> FItems;
};
