// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

class QKeyEvent;
class QScrollArea;
class QWidget;
class TMapTiles;
class TMyButton;

// The keyboard's way over the tiles of the map view: Tab and Shift+Tab go round them in
// reading order (command tiles, recent maps, then the shortcuts column by column), the arrows
// go to the neighbouring tile, Return or Space clicks the framed tile and the Menu key or
// Shift+F10 opens its settings. The framed tile holds the keyboard focus, which the tile
// shows with its frame and which screen readers announce. A shortcut whose column is not
// made yet gets it made, and the view scrolls to the tile.
class TTileFocus
{
public:
    TTileFocus(QScrollArea *aView, TMapTiles &aTiles);

    // A key press with no box open; aHead holds the command and recent tiles. True when the
    // press was one of these keys and did its part.
    bool KeyPress(const QKeyEvent *event, const QWidget *aHead);
    // The tile of the view that has the frame, null when none.
    TMyButton *Framed() const;

private:
    struct Slot
    {
        QRect rect;
        // Null for a shortcut whose column is not made yet.
        TMyButton *tile = nullptr;
        // The shortcut's record; -1 for the command and recent tiles.
        int record = -1;
    };

    // The tiles the keyboard reaches, in reading order, placed in the view's content.
    QList<Slot> Slots(const QWidget *aHead) const;
    static qsizetype neighbour(const QList<Slot> &aSlots, qsizetype aFrom, int aKey);
    void frame(const Slot &aSlot, bool aForward);

    QScrollArea *FView;
    TMapTiles &FTiles;
};
