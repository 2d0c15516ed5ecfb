// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cKeyPressFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>

TKeyPressFilter::TKeyPressFilter(QWidget *aWindow,
                                 std::function<bool(const QKeyEvent *)> aOnKeyPress)
    : FWindow(aWindow)
    , FOnKeyPress(std::move(aOnKeyPress))
{
    QCoreApplication::instance()->installEventFilter(this);
}

TKeyPressFilter::~TKeyPressFilter()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool TKeyPressFilter::eventFilter(QObject *watched, QEvent *event)
{
    // A release or a shortcut check comes between two presses: what follows is a new one.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride) {
        FLastEvent = nullptr;
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget != FWindow && !FWindow->isAncestorOf(widget))
        return false;
    // The same event one level up is the press travelling on. Qt hands it to this filter again
    // at the same level when the press installed another application filter (the first panel
    // does). An event at the same address that starts anywhere else is a new press.
    const bool travelling = event == FLastEvent && FLastReceiver
        && (widget == FLastReceiver || widget == FLastReceiver->parentWidget());
    FLastEvent = event;
    FLastReceiver = widget;
    return !travelling && FOnKeyPress(static_cast<const QKeyEvent *>(event));
}
