// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

class QPainter;

// The square on the left of a shortcut tile: the shortcut's icon or its key name. The tile
// paints it itself; a click on it does nothing and dragging it onto another glyph moves the
// shortcut in the map.
class TShortcutGlyph
{
public:
    static constexpr const char *MimeType = "application/x-keyloft-shortcut";

    // A filled square with the shortcut picture, or the key name's parts fitted in lines
    // inside an outline, drawn at (0, 0).
    static void paintGlyph(QPainter &painter, int size, uint32_t color, uint32_t tileColor,
                           const QString &keyName);
};
