#include "execution/cTxKeyName.h"

#include <QKeyEvent>

namespace Tx {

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
        part = QStringLiteral("RETURN");
    } else if (Key == 27 || Key == 137) {
        part = QStringLiteral("ESCAPE");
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

QString ShorcutStrFromKeyEvent(const QKeyEvent *event)
{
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
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        code = 112 + (key - Qt::Key_F1);
    else if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        code = key;

    // The control character Ctrl+K types is no name: only printable text counts.
    const QString text = event->text();
    const QChar typed = text.size() == 1 && text.at(0).isPrint() ? text.at(0) : QChar();

    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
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
