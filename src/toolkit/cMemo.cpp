// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cMemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

TMemo::TMemo(QWidget *aOwner)
    : QPlainTextEdit(aOwner)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
}

QString TMemo::Text() const
{
    QString text = toPlainText();
    // The document holds LF only; CR LF is put back on the way out.
    if (FCrLf)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TMemo::setText(const QString &aText)
{
    // A single CR LF anywhere marks the whole text.
    FCrLf = aText.contains(QStringLiteral("\r\n"));
    setPlainText(aText);
}

int TMemo::room() const
{
    if (FMaxLength <= 0)
        return -1;
    const QTextCursor cursor = textCursor();
    // The selection will be replaced, so it does not count as used: maximum 10, text 10, selection
    // 3 gives room 3.
    const int used = int(toPlainText().size()) - int(cursor.selectedText().size());
    return std::max(0, FMaxLength - used);
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Printable characters and Return add text; Ctrl combinations pass even when full, so
    // shortcuts keep working.
    const bool adds = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\r');
    if (adds && room() == 0 && !(event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
    const int left = room();
    if (left < 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // A paste is cut to the room left: room 3 and "hello" insert "hel". Unlimited fields and
    // pastes without text go to the base class.
    insertPlainText(source->text().left(left));
}
