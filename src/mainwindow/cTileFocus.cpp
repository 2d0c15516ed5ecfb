// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cTileFocus.h"

#include "mainwindow/cMapTiles.h"
#include "mainwindow/cShortcut.h"
#include "toolkit/cMyButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>

#include <cstdlib>
#include <limits>

namespace {

// Only the four plain arrows count. Their modifiers are checked by the caller, so Shift+Left is
// not an arrow move.
bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

TTileFocus::TTileFocus(QScrollArea *aView, TMapTiles &aTiles)
    : FView(aView)
    , FTiles(aTiles)
{ }

TMyButton *TTileFocus::Framed() const
{
    // The frame is wherever the keyboard focus is, but only on a visible TMyButton inside the
    // view. Focus on a box or on any other widget gives null, so Return or Space there are not
    // taken as tile clicks.
    auto *tile = qobject_cast<TMyButton *>(QApplication::focusWidget());
    return tile && tile->isVisible() && FView->isAncestorOf(tile) ? tile : nullptr;
}

bool TTileFocus::KeyPress(const QKeyEvent *event, const QWidget *aHead)
{
    // The keypad flag is removed so that keypad Enter and keypad arrows count as plain keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool plain = modifiers == Qt::NoModifier;
    TMyButton *framed = Framed();
    if (framed && plain
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        // As a mouse click: the same guard against a second click, the same questions.
        framed->selfClick(framed);
        return true;
    }
    if (framed
        && ((plain && key == Qt::Key_Menu)
            || (modifiers == Qt::ShiftModifier && key == Qt::Key_F10))) {
        framed->InnerAction();
        return true;
    }
    const bool backward =
        key == Qt::Key_Backtab || (key == Qt::Key_Tab && modifiers == Qt::ShiftModifier);
    const bool forward = key == Qt::Key_Tab && plain;
    // Any other key returns false, so that the standard keys and typing-to-find still get it.
    if (!backward && !forward && !(plain && isArrow(key)))
        return false;
    const QList<Slot> reach = Slots(aHead);
    // Nothing to reach: the key is still used up, so it does not fall through to typing.
    if (reach.isEmpty())
        return true;
    // from stays -1 when no tile is framed or when the framed tile is not among the slots.
    qsizetype from = -1;
    for (qsizetype s = 0; framed && s < reach.size() && from < 0; ++s) {
        if (reach[s].tile == framed)
            from = s;
    }
    const qsizetype n = reach.size();
    qsizetype to = 0;
    // With no start point, Tab and the arrows begin at the first slot and Shift+Tab at the last.
    if (from < 0)
        to = backward ? n - 1 : 0;
    else if (forward)
        to = (from + 1) % n;
    else if (backward)
        to = (from + n - 1) % n;
    else
        to = neighbour(reach, from, key);
    // The arrows pass true as well, so they give focus with the Tab reason.
    frame(reach[to], !backward);
    return true;
}

QList<TTileFocus::Slot> TTileFocus::Slots(const QWidget *aHead) const
{
    QList<Slot> reach;
    // Rects are kept in the content widget's coordinates. Head tiles are mapped into them so that
    // their rects compare with the shortcut places.
    const QWidget *content = FView->widget();
    if (aHead) {
        // Created in reading order: the menu from the top, then the recent maps.
        for (TMyButton *tile : aHead->findChildren<TMyButton *>(Qt::FindDirectChildrenOnly)) {
            // Separators and disabled or hidden tiles take no focus.
            if (!tile->IsSeparator() && !tile->Disabled() && tile->isVisible())
                reach.append({ QRect(tile->mapTo(content, QPoint(0, 0)), tile->size()), tile });
        }
    }
    // Shortcut places come after the head. Their tile may still be null, and only the record
    // identifies them.
    for (const TMapTiles::ShownPlace &place : FTiles.ShownPlaces())
        reach.append({ place.rect, place.tile, place.record });
    return reach;
}

// Up and down stay in the column; left and right go to the nearest column that way, to its
// tile nearest in height. At an edge the frame stays.
qsizetype TTileFocus::neighbour(const QList<Slot> &aSlots, qsizetype aFrom, int aKey)
{
    const QRect from = aSlots[aFrom].rect;
    const bool vertical = aKey == Qt::Key_Up || aKey == Qt::Key_Down;
    const int sign = aKey == Qt::Key_Down || aKey == Qt::Key_Right ? 1 : -1;
    int column = from.x();
    // For left and right, the target column is the left edge with the smallest positive distance
    // that way. From x = 300 going right, with columns at 100, 300, 520 and 740, the distances are
    // 220 and 440, so the column is 520.
    if (!vertical) {
        int nearest = std::numeric_limits<int>::max();
        for (const Slot &slot : aSlots) {
            const int dx = (slot.rect.x() - from.x()) * sign;
            if (dx > 0 && dx < nearest) {
                nearest = dx;
                column = slot.rect.x();
            }
        }
    }
    // best starts at the current slot, so when no candidate qualifies, the current slot is
    // returned.
    qsizetype best = aFrom;
    int bestDistance = std::numeric_limits<int>::max();
    for (qsizetype s = 0; s < aSlots.size(); ++s) {
        const QRect rect = aSlots[s].rect;
        const int dy = rect.center().y() - from.center().y();
        // A column is matched by its exact left edge. Up and down also skip every slot that is not
        // strictly beyond the current one in that direction, so Down never picks a tile above.
        if (rect.x() != column || s == aFrom || (vertical && dy * sign <= 0))
            continue;
        // Distances are measured between centres in height. The first slot at the smallest
        // distance wins a tie.
        if (std::abs(dy) < bestDistance) {
            bestDistance = std::abs(dy);
            best = s;
        }
    }
    return best;
}

void TTileFocus::frame(const Slot &aSlot, bool aForward)
{
    // A slot without a tile is looked up by its record. If no tile comes back, focus stays where
    // it was.
    TMyButton *tile = aSlot.tile ? aSlot.tile : FTiles.TileOfRecord(aSlot.record);
    if (!tile)
        return;
    tile->setFocus(aForward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Zero margins scroll only as far as needed to bring the whole tile into view.
    FView->ensureWidgetVisible(tile, 0, 0);
}
