// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// The buffer and writer behind Tx::logadd. Lines wait in memory and are written newest first,
// all lines of a burst at once, by a thread of its own: no caller waits for the disk, and a
// line costs the same however long the log is. A log that would grow past RotateAt bytes
// becomes <log>.1 and a new one starts. What is still buffered is written when the program
// ends, and whenever flush() is called.
class TLogFile
{
public:
    static constexpr qint64 RotateAt = 1024 * 1024;

    static TLogFile &instance();
    ~TLogFile();

    // Queues one line (without its line end) for the log file at path.
    void add(const QString &path, const QString &line);
    // Writes everything queued so far, in the calling thread.
    void flush();
    // True in the thread that is writing a log file at the moment.
    static bool writingHere();

private:
    struct Lines
    {
        QString path;
        QList<QByteArray> lines; // oldest first, each with its line end
    };

    TLogFile() = default;
    void wake();
    void run();
    static void write(const Lines &batch);

    std::mutex FMutex; // guards FPending, FWoken, FStopping and FThread
    std::condition_variable FWakeup;
    QList<Lines> FPending;
    bool FWoken = false;
    bool FStopping = false;
    std::thread FThread;
    std::mutex FWriteMutex; // one writer at a time, batches in the order they were taken
};
