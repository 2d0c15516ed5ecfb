// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cApp.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <cstdint>
#include <optional>

// Where the map view puts its tiles, worked out without any widget: the command tiles in the
// first column, the recent maps in the next, then the shortcuts in columns that wrap at the
// window's usable height. The view and the benchmark's floor both place tiles from it.
class TMapLayout
{
public:
    static constexpr int TileWidth = App::StdWidth;
    static constexpr int TileHeight = App::StdHeight;
    static constexpr int SeparatorHeight = 30;

    enum class MenuTile { Command, Separator };

    // The fields of a shortcut record that decide its place and glyph colour.
    struct Record
    {
        // A blank record shows nothing but still counts as the map's first.
        bool blank = false;
        bool newColumn = false;
        bool withSeparator = false;
        bool isSeparator = false;
        bool colorManual = false;
        // The stored colour, when there is one (unreadable ones are 0).
        std::optional<uint32_t> color;
    };

    // MenuOnly: the first start's language menu or notice, before any map is shown.
    // Demonstration: the read-only tiles shown without a map, in one column that never wraps.
    enum class Content { MenuOnly, Map, Demonstration };

    struct Input
    {
        // The window once sized for the rebuild, and the view as it was created.
        QSize window;
        QSize view;
        QSize screen;
        bool transparent = false;
        Content content = Content::Map;
        QList<MenuTile> menu;
        // Empty names are left out.
        QStringList recentNames;
        QList<Record> records;
    };

    enum class Kind { Menu, Recent, Shortcut };

    struct Tile
    {
        Kind kind = Kind::Menu;
        // Into Input::menu, recentNames or records.
        int index = 0;
        QRect rect;
        // Shortcuts only.
        uint32_t glyphColor = 0;
        // Shortcuts only; empty without a separator below.
        QRect separator;
    };

    struct Result
    {
        // In the order the view creates them.
        QList<Tile> tiles;
        QSize content;
        // Transparent windows are resized to fit the tiles and placed here.
        std::optional<QRect> window;
    };

    static Result Place(const Input &input);
    // A transparent window's size while its tiles are placed.
    static QSize TransparentArea(const QSize &screen);

private:
    explicit TMapLayout(const Input &input);

    Result run();
    int reserveBelow() const;
    void place(Kind kind, int index, int h, int below, int newColumnY);
    void placeMenu();
    void placeRecent();
    void placeRecords();
    void placeDemonstration();
    void placeShortcut(int index, const Record &record);
    Result finish(const QSize &view);

    const Input &FInput;
    const int FStartOffset;
    const int FMaxH;
    int FX;
    int FY;
    int FMaxY = 0;
    int FLastX;
    bool FReserve;
    bool FNewColumnPending = false;
    uint32_t FAutomaticColor;
    Result FResult;
};
