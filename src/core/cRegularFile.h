// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reads a file only when it is a regular one, and at most a given size: a pipe, a device or a
// folder at the path is never opened for reading (so nothing blocks on it), and a huge file is
// refused before its bytes are read.
namespace RegularFile {

enum class Status {
    Regular,
    // Nothing at the path (a dangling link included).
    Missing,
    // A folder, pipe, device or socket.
    NotRegular,
    TooLarge,
    // It could not be opened or read.
    Unreadable,
};

// Size and modification time (in nanoseconds) of what is at a path, links followed.
struct Stamp
{
    Status status = Status::Missing;
    qint64 size = -1;
    qint64 modifiedNs = 0;

    bool sameFileAs(const Stamp &other) const
    {
        return status == other.status && size == other.size && modifiedNs == other.modifiedNs;
    }
};

struct Content
{
    // Of the file opened, taken before its bytes were read: a write during the read shows as
    // another modification time afterwards.
    Stamp stamp;
    // Empty unless stamp.status is Regular.
    QByteArray bytes;
};

Stamp stat(const QString &aPath);
// Never more than aMaxBytes are kept: a file larger than that, even one that grows while it is
// read, is TooLarge.
Content read(const QString &aPath, qint64 aMaxBytes);
// SHA-256 of the bytes.
QByteArray digest(QByteArrayView aBytes);

} // namespace RegularFile
