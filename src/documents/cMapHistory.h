// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Earlier versions of maps, kept in the data folder's history/ before Keyloft writes over a
// map: the file's own bytes, scrambled as they were, readable by the user alone. A version's
// name tells its map (a hash of the map's path, then its name made readable) and when it was
// replaced. Only the newest versions of each map are kept, and only so many bytes in all,
// the oldest going first. Keeping a version never stops the write it comes before.
namespace MapHistory {

inline constexpr int MaxVersionsPerMap = 20;
inline constexpr qint64 MaxBytes = qint64(50) << 20;

struct Version
{
    QString file;
    // When the map was written over, in UTC.
    QDateTime time;
};

QString Folder();
// Keeps aBytes as the version of the map at aMapPath replaced now. False when they could not
// be kept (logged).
bool Keep(const QString &aMapPath, const QByteArray &aBytes);
// Keeps what the file at aMapPath holds now, when it is a regular file.
bool KeepFile(const QString &aMapPath);
// The versions kept of the map at aMapPath, newest first.
QList<Version> Versions(const QString &aMapPath);
// A kept version's bytes; empty when it cannot be read.
QByteArray Read(const Version &aVersion);

} // namespace MapHistory
