// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/cNetworkThread.h"

#include <QNetworkAccessManager>

TNetworkThread &TNetworkThread::instance()
{
    static TNetworkThread thread;
    // Runs once. acquire blocks until run has set FContext and FManager, so post never uses them
    // while they are null.
    static const bool started = [] {
        thread.start();
        thread.FReady.acquire();
        return true;
    }();
    Q_UNUSED(started);
    return thread;
}

TNetworkThread::~TNetworkThread()
{
    // quit and then wait let the event loop end, so run's manager and context are destroyed on
    // their own thread.
    quit();
    wait();
}

void TNetworkThread::post(std::function<void(QNetworkAccessManager &)> aWork)
{
    QMetaObject::invokeMethod(
        FContext, [this, work = std::move(aWork)] { work(*FManager); }, Qt::QueuedConnection);
}

void TNetworkThread::run()
{
    QObject context;
    QNetworkAccessManager manager;
    FContext = &context;
    FManager = &manager;
    FReady.release();
    exec();
}
