// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cMainThread.h"

#include <QCoreApplication>
#include <QThread>

namespace Tx {

void runOnMainThread(const std::function<void()> &work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

} // namespace Tx
