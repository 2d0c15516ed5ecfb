// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMenuTiles.h"

#include "core/cApp.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cMenuSeparator.h"

namespace {

constexpr uint32_t TileColor = 0xFF000000;
constexpr int SeparatorHeight = 30;

enum class Kind { Command, Separator, Product };

// Title and details are message ids read through App::msg. Separators and the product row leave
// the id empty and both numbers 0.
struct Entry
{
    Kind kind;
    const char *idString;
    int title;
    int details; // 0: none
};

// This order is the display order the tiles are returned in.
constexpr Entry Entries[] = {
    { Kind::Command, "shortcutnew", Msg::MenuShortcutNew, Msg::MenuShortcutNewHint },
    { Kind::Separator, "", 0, 0 },
    { Kind::Command, "open", Msg::MenuOpen, Msg::MenuOpenHint },
    { Kind::Command, "new", Msg::MenuNew, Msg::MenuNewHint },
    { Kind::Command, "save", Msg::MenuSaveAs, Msg::MenuSaveAsHint },
    { Kind::Command, "close", Msg::MenuClose, Msg::MenuCloseHint },
    { Kind::Separator, "", 0, 0 },
    { Kind::Product, "", 0, 0 },
    { Kind::Separator, "", 0, 0 },
    { Kind::Command, "settings", Msg::MenuSettings, Msg::MenuSettingsHint },
    { Kind::Command, "reduce", Msg::MenuMinimise, 0 },
    { Kind::Command, "exitapp", Msg::MenuQuit, Msg::MenuQuitHint },
};

} // namespace

QList<TMyButton *> CreateMenuTiles(QWidget *parent,
                                   const std::function<void(const QString &idString)> &onClick)
{
    const int width = App::StdWidth;
    QList<TMyButton *> tiles;
    for (const Entry &entry : Entries) {
        // Separators get no id and no click handler. They are 30 high with the same black
        // background.
        if (entry.kind == Kind::Separator) {
            auto *separator = new TMenuSeparator(parent);
            separator->resize(width, SeparatorHeight);
            separator->setBackgroundColor(TileColor);
            tiles.append(separator);
            continue;
        }
        auto *tile = new TMenuMain(parent);
        tile->resize(width, App::StdHeight);
        // The product tile takes its title, details and image from the product name and version.
        // It gets no IdString and no onSimpleClick, and MenuProductTile finds it by that empty
        // IdString.
        if (entry.kind == Kind::Product) {
            tile->setTitle(App::ProductName.toUpper() + QLatin1Char(' ') + App::ProductVersion);
            tile->setDetails(App::ProductName.toUpper());
            tile->setImageName(App::ProductName.toLower());
        } else {
            // One string serves as the id, the image name and the value handed to onClick.
            const QString idString = QString::fromLatin1(entry.idString);
            tile->setIdString(idString);
            tile->setTitle(App::msg(entry.title));
            if (entry.details)
                tile->setDetails(App::msg(entry.details));
            tile->setImageName(idString);
            // The lambda holds its own copy of onClick and of the id, so the caller's function
            // need not outlive this call.
            tile->onSimpleClick = [onClick, idString](QObject *) { onClick(idString); };
        }
        tile->setBackgroundColor(TileColor);
        tiles.append(tile);
    }
    return tiles;
}

TMenuMain *MenuProductTile(const QList<TMyButton *> &tiles)
{
    for (TMyButton *tile : tiles) {
        // qobject_cast gives null for separators. The first command tile with an empty IdString is
        // returned; with none, the result is nullptr.
        auto *command = qobject_cast<TMenuMain *>(tile);
        if (command && command->IdString().isEmpty())
            return command;
    }
    return nullptr;
}
