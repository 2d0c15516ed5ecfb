// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMapLayout.h"

#include <algorithm>

namespace {

constexpr int ScrollBarReserve = 18;
// Below the last shortcut of a normal window, and below a transparent window's tiles.
constexpr int BottomMargin = 25;
// A normal window's columns end this far above its bottom edge.
constexpr int UsableHeightCut = 41;
constexpr uint32_t DefaultGlyphColor = 0xFF000000;

} // namespace

TMapLayout::Result TMapLayout::Place(const Input &input) { return TMapLayout(input).run(); }

QSize TMapLayout::TransparentArea(const QSize &screen)
{
    return QSize(qRound(screen.width() * 0.95), qRound(screen.height() * 0.95));
}

TMapLayout::TMapLayout(const Input &input)
    : FInput(input)
    , FStartOffset(input.transparent ? 1 : 30)
    , FMaxH(input.transparent ? input.window.height() : input.window.height() - UsableHeightCut)
    , FX(FStartOffset)
    , FY(FStartOffset)
    , FLastX(FStartOffset)
    // A transparent window keeps room for a scroll bar from the start.
    , FReserve(input.transparent)
    , FAutomaticColor(DefaultGlyphColor)
{ }

TMapLayout::Result TMapLayout::run()
{
    FResult.tiles.reserve(FInput.menu.size() + FInput.recentNames.size() + FInput.records.size());
    placeMenu();
    if (FInput.content == Content::MenuOnly)
        return finish(FInput.view);
    FX += TileWidth;
    FY = FStartOffset;
    placeRecent();
    if (FInput.content == Content::Map)
        placeRecords();
    else
        placeDemonstration();
    if (!FInput.transparent)
        return finish(FInput.view);
    const int w = FLastX < FInput.window.width() ? TileWidth + FLastX + 1 : FX;
    const int h = FMaxY + BottomMargin;
    const QRect window(qRound(FInput.screen.width() / 2.0 - 0.95 * w / 2),
                       qRound(0.9 * FInput.screen.height() / 2 - 0.95 * h / 2), w, h);
    Result fitted = finish(window.size());
    fitted.window = window;
    return fitted;
}

// Room for a scroll bar below, once a column lies beyond the window.
int TMapLayout::reserveBelow() const { return FReserve ? ScrollBarReserve : 0; }

// Menu and recent maps: a tile that does not fit above the room it needs below starts a column
// at newColumnY.
void TMapLayout::place(Kind kind, int index, int h, int below, int newColumnY)
{
    if (FY + h + below > FMaxH) {
        FX += TileWidth;
        FY = newColumnY;
        if (FX > FInput.window.width())
            FReserve = true;
    }
    FLastX = FX;
    FResult.tiles.append({ kind, index, QRect(FX, FY, TileWidth, h), 0, QRect() });
    FY += h;
    FMaxY = std::max(FMaxY, FY);
}

void TMapLayout::placeMenu()
{
    for (int i = 0; i < FInput.menu.size(); ++i) {
        // Separators never wait for a scroll bar in a normal window.
        if (FInput.menu[i] == MenuTile::Separator)
            place(Kind::Menu, i, SeparatorHeight, FInput.transparent ? ScrollBarReserve : 0,
                  FStartOffset);
        else
            place(Kind::Menu, i, TileHeight, reserveBelow(), FStartOffset);
    }
}

void TMapLayout::placeRecent()
{
    for (int i = 0; i < FInput.recentNames.size(); ++i) {
        if (FInput.recentNames[i].isEmpty())
            continue;
        FNewColumnPending = true;
        place(Kind::Recent, i, TileHeight, reserveBelow(), 1);
    }
}

void TMapLayout::placeRecords()
{
    for (int j = 0; j < FInput.records.size(); ++j) {
        const Record &record = FInput.records[j];
        if (record.blank)
            continue;
        if (record.newColumn)
            FNewColumnPending = true;
        if (FNewColumnPending || j == 0) {
            FNewColumnPending = false;
            FX += TileWidth + 1;
            FY = FStartOffset;
        }
        // Only the tile itself must fit: a separator below it may run into the margin.
        if (FY + TileHeight + (FInput.transparent ? 0 : BottomMargin) > FMaxH) {
            FX += TileWidth;
            FY = FStartOffset;
            if (FX + TileWidth > FInput.window.width())
                FReserve = true;
        }
        placeShortcut(j, record);
    }
}

void TMapLayout::placeDemonstration()
{
    for (int k = 0; k < FInput.records.size(); ++k) {
        if (k == 0) {
            if (FNewColumnPending)
                FX += TileWidth + 1;
            FNewColumnPending = false;
            FY = FStartOffset;
        }
        placeShortcut(k, FInput.records[k]);
    }
}

void TMapLayout::placeShortcut(int index, const Record &record)
{
    // A coloured separator record starts a run of its colour, itself included.
    if (record.isSeparator && record.color)
        FAutomaticColor = *record.color;
    FLastX = FX;
    Tile tile { Kind::Shortcut, index, QRect(FX, FY, TileWidth, TileHeight),
                record.colorManual ? record.color.value_or(0) : FAutomaticColor, QRect() };
    FY += TileHeight;
    if (record.withSeparator) {
        tile.separator = QRect(FX, FY, TileWidth, SeparatorHeight);
        FY += SeparatorHeight;
    }
    FMaxY = std::max(FMaxY, FY);
    FResult.tiles.append(tile);
}

// The last tile's own transparent end is the margin: a scroll bar only when a tile is cut.
TMapLayout::Result TMapLayout::finish(const QSize &view)
{
    FResult.content = QSize(std::max(FLastX + TileWidth, view.width()),
                            std::max(FMaxY, view.height() - (FReserve ? ScrollBarReserve : 0)));
    return std::move(FResult);
}
