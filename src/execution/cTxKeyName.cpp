// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/cTxKeyName.h"

#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

#include <QKeyEvent>

#include <algorithm>
#include <array>

namespace Tx {

namespace {

constexpr quint32 DigitRowFirst = 10;
constexpr quint32 DigitRowLast = 19;

// A stored word and how it reads: the message in the interface language, or the English
// word while no catalogue is loaded.
struct KeyWord
{
    QLatin1StringView stored;
    int message;
    QLatin1StringView english;
};

// The desktop's order of the modifiers, which differs from the stored one.
constexpr std::array<KeyWord, 4> Modifiers { {
    { QLatin1StringView("CTRL-"), Msg::KeyCtrl, QLatin1StringView("Ctrl") },
    { QLatin1StringView("ALT-"), Msg::KeyAlt, QLatin1StringView("Alt") },
    { QLatin1StringView("MAJ-"), Msg::KeyShift, QLatin1StringView("Shift") },
    { QLatin1StringView("CMD-"), Msg::KeySuper, QLatin1StringView("Super") },
} };

constexpr std::array<KeyWord, 5> Keys { {
    { QLatin1StringView("RETURN"), Msg::KeyReturn, QLatin1StringView("Return") },
    { QLatin1StringView("ESCAPE"), Msg::KeyEscape, QLatin1StringView("Esc") },
    { QLatin1StringView("LEFT"), Msg::KeyLeft, QLatin1StringView("Left") },
    { QLatin1StringView("RIGHT"), Msg::KeyRight, QLatin1StringView("Right") },
    { QLatin1StringView(" "), Msg::KeySpace, QLatin1StringView("Space") },
} };

QString shown(const KeyWord &aWord)
{
    const QString word = App::msg(aWord.message);
    return word.isEmpty() ? QString(aWord.english) : word;
}

} // namespace

QString ShorcutStrFromKeyDown(int Key, QChar KeyChar, unsigned Shift)
{
    QString prefix;
    if (Shift & ssCtrl)
        prefix += QStringLiteral("CTRL-");
    if (Shift & ssShift)
        prefix += QStringLiteral("MAJ-");
    if (Shift & ssCommand)
        prefix += QStringLiteral("CMD-");
    if (Shift & ssAlt)
        prefix += QStringLiteral("ALT-");

    QString part;
    if (Shift & (ssCtrl | ssAlt | ssCommand)) {
        if (Key >= 48 && Key <= 57)
            part = QString::number(Key - 48);
        else if ((Key >= 65 && Key <= 90) || (Key >= 97 && Key <= 122))
            part = QChar(char16_t(Key));
    } else if (Key == 13) {
        part = KeyName::Return;
    } else if (Key == 27 || Key == 137) {
        part = KeyName::Escape;
    } else if (Key == 37) {
        part = QStringLiteral("LEFT");
    } else if (Key == 39) {
        part = QStringLiteral("RIGHT");
    } else if (Key >= 112 && Key <= 135) {
        part = QLatin1Char('F') + QString::number(Key - 111);
    } else if (!KeyChar.isNull()) {
        part = KeyChar;
    }
    return part.isEmpty() ? QString() : prefix + part;
}

QStringList KeyNameDisplayParts(const QString &aKeyName)
{
    // Names compare in upper case, so that is how a stored "ctrl-a" reads too.
    QString rest = aKeyName.toUpper();
    std::array<bool, Modifiers.size()> held {};
    for (bool found = true; found;) {
        found = false;
        for (size_t i = 0; i < Modifiers.size(); ++i) {
            // A modifier's text with nothing after it is the key itself ("-" typed alone).
            if (rest.startsWith(Modifiers[i].stored) && rest.size() > Modifiers[i].stored.size()) {
                held[i] = true;
                rest.remove(0, Modifiers[i].stored.size());
                found = true;
            }
        }
    }
    QStringList parts;
    if (rest.isEmpty())
        return parts;
    for (size_t i = 0; i < Modifiers.size(); ++i) {
        if (held[i])
            parts.append(shown(Modifiers[i]));
    }
    const auto word = std::find_if(Keys.cbegin(), Keys.cend(),
                                   [&rest](const KeyWord &key) { return rest == key.stored; });
    parts.append(word == Keys.cend() ? rest : shown(*word));
    return parts;
}

QString KeyNameDisplay(const QString &aKeyName)
{
    return KeyNameDisplayParts(aKeyName).join(QLatin1Char('+'));
}

QString ShorcutStrFromKeyEvent(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool chord =
        modifiers.testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    int code = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        code = 13;
    else if (key == Qt::Key_Escape)
        code = 27;
    else if (key == Qt::Key_Left)
        code = 37;
    else if (key == Qt::Key_Right)
        code = 39;
    // In a chord the codes of F1..F11 would read as the letters p..z: no name instead.
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24 && !chord)
        code = 112 + (key - Qt::Key_F1);
    else if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        code = key;

    // Under Shift, or on layouts that type symbols there (AZERTY), key() of a digit-row key is
    // the symbol, so a chord names that key by its place instead. X and Wayland number the
    // row 10 to 19 for 1..9 then 0; synthetic events carry no scan code and keep key().
    const quint32 scanCode = event->nativeScanCode();
    if (chord && scanCode >= DigitRowFirst && scanCode <= DigitRowLast)
        code = Qt::Key_0 + int((scanCode - DigitRowFirst + 1) % 10);

    // The control character Ctrl+K types is no name: only printable text counts.
    const QString text = event->text();
    const QChar typed = text.size() == 1 && text.at(0).isPrint() ? text.at(0) : QChar();

    unsigned shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::MetaModifier)
        shift |= ssCommand;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    return ShorcutStrFromKeyDown(code, typed, shift);
}

} // namespace Tx
