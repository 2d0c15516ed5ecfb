// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyCombination>
#include <QString>

class QKeyEvent;

// The keys of the main window's own commands, answered with no box open once the open map's
// keys have had their turn. Each runs a command of the window by its name, the IdString of
// the command tile that does the same, which shows the key in its tooltip. A new key is an
// entry here, added to All, and its command in the window.
namespace StandardKeys {

struct Entry
{
    QKeyCombination key;
    const char *command;
};

inline constexpr Entry NewShortcut { Qt::ControlModifier | Qt::Key_N, "shortcutnew" };
inline constexpr Entry NewMap { Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_N, "new" };
inline constexpr Entry Open { Qt::ControlModifier | Qt::Key_O, "open" };
inline constexpr Entry SaveAs { Qt::ControlModifier | Qt::Key_S, "save" };
inline constexpr Entry Settings { Qt::ControlModifier | Qt::Key_Comma, "settings" };
inline constexpr Entry Quit { Qt::ControlModifier | Qt::Key_Q, "exitapp" };
inline constexpr Entry Help { Qt::Key_F1, "help" };
inline constexpr Entry Undo { Qt::ControlModifier | Qt::Key_Z, "undo" };
inline constexpr Entry Redo { Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z, "redo" };

inline constexpr Entry All[] = {
    NewShortcut, NewMap, Open, SaveAs, Settings, Quit, Help, Undo, Redo
};

// The command of the key pressed, or the empty text.
QString CommandOf(const QKeyEvent *event);
// The command's key as the desktop writes it in the interface language ("Ctrl+Shift+N",
// "Ctrl+Maj+N"), or the empty text.
QString KeyTextOf(const QString &aCommand);

} // namespace StandardKeys
