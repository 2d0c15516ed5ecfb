// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

// Runs the event loop until condition holds, looking after every pass of the loop, so that
// the wait adds no latency of its own. False when timeoutMs went by first.
inline bool runUntil(const std::function<bool()> &condition, int timeoutMs = 30000)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool met = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met || clock.hasExpired(timeoutMs))
            loop.quit();
    });
    poll.start();
    loop.exec();
    return met;
}

// Runs the event loop for a while: what the last steps set going settles.
inline void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    runUntil([&] { return clock.hasExpired(ms); });
}

// Times work until one window's look has settled: the widgets the work is about have painted,
// and then nothing of the window paints for a while. Later paint passes count, so a view that
// shows a first draft and then corrects it is timed to the correction.
class PaintClock : public QObject
{
public:
    explicit PaintClock(const QWidget *window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintClock() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Runs action inside the event loop and returns the milliseconds from its start to the
    // later of the window's last paint pass and the moment finished() first held (work left
    // for later, such as deferred deletes, counts too). shows picks the widgets the work is
    // about, when they paint.
    double time(
        const std::function<void()> &action, const std::function<bool(const QWidget *)> &shows,
        const std::function<bool()> &finished = [] { return true; })
    {
        constexpr qint64 QuietNs = 100'000'000;
        m_shows = shows;
        m_shown = false;
        m_paints = 0;
        QElapsedTimer clock;
        qint64 end = 0;
        int counted = 0;
        bool finishedSeen = false;
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, &loop, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (m_paints != counted) {
                counted = m_paints;
                end = std::max(end, now);
            }
            if (!finishedSeen && finished()) {
                finishedSeen = true;
                end = std::max(end, now);
            }
            if (m_shown && finishedSeen && now - end > QuietNs)
                loop.quit();
            else if (clock.hasExpired(60000))
                qFatal("the window did not settle within a minute");
        });
        QTimer::singleShot(0, &loop, [&] {
            clock.start();
            action();
            poll.start();
        });
        loop.exec();
        m_shows = nullptr;
        return double(end) / 1e6;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const auto *widget = static_cast<const QWidget *>(watched);
        if (widget->window() != m_window)
            return false;
        ++m_paints;
        if (m_shows && m_shows(widget))
            m_shown = true;
        return false;
    }

private:
    const QWidget *m_window;
    std::function<bool(const QWidget *)> m_shows;
    bool m_shown = false;
    int m_paints = 0;
};
