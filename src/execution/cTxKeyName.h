// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QKeyEvent;

// The names of the keys Keyloft itself answers, as ShorcutStrFromKeyDown spells them.
namespace KeyName {

inline const QString Return = QStringLiteral("RETURN");
inline const QString Escape = QStringLiteral("ESCAPE");

} // namespace KeyName

namespace Tx {

// The modifier keys held during a key press.
enum ShiftState : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssCommand = 8,
};

// The name of a key combination ("CTRL-MAJ-A", "F5", "RETURN"), or the empty text when it
// names nothing. Key uses the codes Return 13, Escape 27, Left 37, Right 39, F1..F24
// 112..135, digits 48..57 and letters 65..90; KeyChar is the typed character or 0.
QString ShorcutStrFromKeyDown(int Key, QChar KeyChar, unsigned Shift);

// The same for a Qt key event. With Ctrl, Alt or Meta held, a digit-row key is named by its
// place, whatever the layout and Shift make it type.
QString ShorcutStrFromKeyEvent(const QKeyEvent *event);

// A key name as the desktop shows it, in the interface language: CTRL-MAJ-1 reads
// "Ctrl+Shift+1" in English, "Ctrl+Maj+1" in French. For the eyes only: bindings are stored
// and compared in their own form.
QString KeyNameDisplay(const QString &aKeyName);
// The same, one entry a key: the modifiers, then the key.
QStringList KeyNameDisplayParts(const QString &aKeyName);

} // namespace Tx
