// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/cPasswordHash.h"

#include <QSemaphore>
#include <QThreadPool>

// Holds the password workers while it lives, or until released: a hash or check handed to
// them meanwhile waits, so that a test sees what the window does while one runs, without
// racing it.
class HeldWorkers
{
public:
    HeldWorkers()
    {
        // Its one thread kept busy: whatever comes next queues behind.
        m_pool->setMaxThreadCount(1);
        m_pool->start([this] { m_gate.acquire(); });
    }
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;

    // Lets the waiting work run, and returns once it is done; its results are then queued to
    // the interface thread.
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_gate.release();
        m_pool->waitForDone();
        m_pool->setMaxThreadCount(m_threads);
    }

private:
    QThreadPool *m_pool = PasswordHash::Workers();
    const int m_threads = m_pool->maxThreadCount();
    QSemaphore m_gate;
    bool m_released = false;
};
