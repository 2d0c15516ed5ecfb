// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cAppModal.h"

#include "core/cAppWindow.h"
#include "toolkit/cModal.h"

namespace App {

namespace {

// Only direct children are searched, in child order, so a later visible panel wins over an earlier
// one; null when none is visible.
TModal *lastVisiblePanel(const QObject *owner)
{
    TModal *found = nullptr;
    for (QObject *child : owner->children()) {
        auto *panel = qobject_cast<TModal *>(child);
        if (panel && panel->isVisible())
            found = panel;
    }
    return found;
}

} // namespace

TModal *ModalGetCurrent()
{
    const QObject *window = MainForm();
    if (!window)
        return nullptr;
    TModal *current = lastVisiblePanel(window);
    // Descends as long as the current panel has a visible panel of its own, stopping at the
    // innermost.
    while (current) {
        TModal *inner = lastVisiblePanel(current);
        if (!inner)
            break;
        current = inner;
    }
    return current;
}

} // namespace App
