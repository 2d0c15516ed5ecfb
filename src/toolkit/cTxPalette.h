// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

class QWidget;

// Keyloft's own colours for the surfaces it paints itself. Every role of every colour group
// is set, so nothing of the desktop's palette shows through: a dark desktop theme must not
// put its light texts on Keyloft's white boxes, nor its dark fields and radio buttons.
namespace Tx {

enum class Surface {
    Box, // the white boxes of panels, editors and menus
    Window, // the main window's black
};

QPalette KeyloftPalette(Surface aSurface);
// Gives aWidget, and all it holds, Keyloft's palette, its background filled with it.
void setKeyloftPalette(QWidget *aWidget, Surface aSurface);

} // namespace Tx
