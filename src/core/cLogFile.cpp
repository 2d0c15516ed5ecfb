// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cLogFile.h"

#include "core/cFileUTF8Writer.h"
#include "core/cTx.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// Set while a log file is being written: a failing write reports itself through the log,
// which must then only reach the debug output.
thread_local bool writingLog = false;

const QByteArray byteOrderMark(FileUTF8::ByteOrderMark);

using LineIterator = QList<QByteArray>::const_iterator;

// The log's bytes after the byte-order mark; empty when there is no log or it cannot be read.
QByteArray readBody(const QString &path)
{
    if (!Tx::fileExists(path))
        return QByteArray();
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Tx::d(QStringLiteral("Log - cannot read ") + path + QStringLiteral(": ")
              + file.errorString());
        return QByteArray();
    }
    if (bytes.startsWith(byteOrderMark))
        bytes.remove(0, byteOrderMark.size());
    return bytes;
}

// Replaces the file at path with the lines from first to last, newest first, then tail.
void save(const QString &path, LineIterator first, LineIterator last,
          const QByteArray &tail = QByteArray())
{
    TFileUTF8Writer writer(path, true);
    if (writer.open() != FileUTF8::WriteToFile_OK)
        return;
    for (LineIterator line = last; line != first;)
        writer.writeUtf8(*--line);
    writer.writeUtf8(tail);
    writer.commit();
}

bool moveAside(const QString &path, const QString &rotated)
{
    QFile::remove(rotated);
    QFile log(path);
    if (log.rename(rotated))
        return true;
    Tx::d(QStringLiteral("Log - cannot rename ") + path + QStringLiteral(": ") + log.errorString());
    return false;
}

} // namespace

TLogFile &TLogFile::instance()
{
    static TLogFile log;
    return log;
}

TLogFile::~TLogFile()
{
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FWakeup.notify_one();
    if (FThread.joinable())
        FThread.join();
    flush();
}

void TLogFile::add(const QString &path, const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes += "\r\n";
    bool startsBurst = false;
    {
        std::lock_guard lock(FMutex);
        startsBurst = FPending.isEmpty();
        if (startsBurst || FPending.last().path != path)
            FPending.append({ path, {} });
        FPending.last().lines.append(std::move(bytes));
        if (!FThread.joinable() && !FStopping)
            FThread = std::thread([this] { run(); });
    }
    if (!startsBurst)
        return;
    // A burst lasts until the interface thread's event loop turns; without one, it is a line.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [this] { wake(); }, Qt::QueuedConnection);
    else
        wake();
}

void TLogFile::flush()
{
    std::lock_guard writing(FWriteMutex);
    QList<Lines> batches;
    {
        std::lock_guard lock(FMutex);
        batches.swap(FPending);
    }
    writingLog = true;
    for (const Lines &batch : std::as_const(batches))
        write(batch);
    writingLog = false;
}

bool TLogFile::writingHere() { return writingLog; }

void TLogFile::wake()
{
    {
        std::lock_guard lock(FMutex);
        FWoken = true;
    }
    FWakeup.notify_one();
}

void TLogFile::run()
{
    std::unique_lock lock(FMutex);
    for (;;) {
        FWakeup.wait(lock, [this] { return FWoken || FStopping; });
        if (FStopping)
            return;
        FWoken = false;
        lock.unlock();
        flush();
        lock.lock();
    }
}

void TLogFile::write(const Lines &batch)
{
    const QString &path = batch.path;
    const QList<QByteArray> &lines = batch.lines;
    qint64 added = 0;
    for (const QByteArray &line : lines)
        added += line.size();

    const QFileInfo old(path);
    // A log that grew past the limit under an older Keyloft is not even read.
    if (!old.isFile() || old.size() <= RotateAt) {
        const QByteArray body = readBody(path);
        if (byteOrderMark.size() + added + body.size() <= RotateAt) {
            save(path, lines.cbegin(), lines.cend(), body);
            return;
        }
    }

    // The lines fill logs from the oldest one on; of a burst larger than a log, the newest
    // two logs' worth is kept.
    qsizetype start = 0;
    qsizetype previousStart = -1;
    qint64 size = byteOrderMark.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > start && size + lines.at(i).size() > RotateAt) {
            previousStart = start;
            start = i;
            size = byteOrderMark.size();
        }
        size += lines.at(i).size();
    }
    const QString rotated = path + QStringLiteral(".1");
    if (previousStart >= 0) {
        save(rotated, lines.cbegin() + previousStart, lines.cbegin() + start);
    } else if (old.isFile() && !moveAside(path, rotated)) {
        // Better a log past the limit than lost lines.
        save(path, lines.cbegin(), lines.cend(), readBody(path));
        return;
    }
    save(path, lines.cbegin() + start, lines.cend());
}
