// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSemaphore>
#include <QThread>

#include <functional>

class QNetworkAccessManager;

// The one thread that talks to the network, with its own event loop and access manager; it
// starts on first use and stops when the program ends.
class TNetworkThread : public QThread
{
    Q_OBJECT

public:
    static TNetworkThread &instance();
    ~TNetworkThread() override;

    // Runs work on the network thread, in order, after the current one.
    void post(std::function<void(QNetworkAccessManager &)> aWork);

protected:
    void run() override;

private:
    TNetworkThread() = default;

    QObject *FContext = nullptr;
    QNetworkAccessManager *FManager = nullptr;
    QSemaphore FReady;
};
