// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cModal.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

// Keys as the user presses them, and the panels they reach.
namespace TestKeys {

// Where Qt delivers a key press: to the focused control, or to the active window when no
// control has the focus.
inline QWidget *keyTarget()
{
    QWidget *target = QApplication::focusWidget();
    return target ? target : QApplication::activeWindow();
}

// A key press as the user makes it.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = keyTarget();
    QVERIFY2(target, "no window to type into");
    QTest::keyClick(target, key, modifiers);
}

inline void type(const QString &text)
{
    QWidget *target = keyTarget();
    QVERIFY2(target, "no window to type into");
    QTest::keyClicks(target, text);
}

// The panel keys go to, unless it is already on its way out.
inline TModal *openPanel()
{
    TModal *panel = App::ModalGetCurrent();
    return panel && !panel->Closing() ? panel : nullptr;
}

// The text of the message box keys go to, or the empty text.
inline QString openBoxText()
{
    auto *box = qobject_cast<TDialogBox *>(openPanel());
    return box ? box->Msg()->text() : QString();
}

} // namespace TestKeys
