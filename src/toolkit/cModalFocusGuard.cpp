// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cModalFocusGuard.h"

#include "core/cAppWindow.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cModal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void TModalFocusGuard::install()
{
    static TModalFocusGuard *guard = [] {
        auto *created = new TModalFocusGuard(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(created);
        return created;
    }();
    Q_UNUSED(guard);
}

bool TModalFocusGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
        return false;
    auto *window = qobject_cast<QWidget *>(App::MainForm());
    auto *widget = static_cast<QWidget *>(watched);
    if (!window || (widget != window && !window->isAncestorOf(widget)))
        return false;
    TModal *panel = App::ModalGetCurrent();
    if (panel && panel != widget && !panel->isAncestorOf(widget))
        panel->TakeFocusFrom(widget);
    return false;
}
