// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>

// Raw file access for tests that look at or plant exact bytes.
QByteArray readBytes(const QString &path);
// Creates the folder chain first; true when every byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes);
// The permission bits of the file or folder itself (links not followed), as in 0644; -1
// when there is none.
int fileMode(const QString &path);
// A file's modification time to the nanosecond, and setting it back exactly: another
// program's write that a file's size and time do not tell.
timespec modifiedAt(const QString &path);
bool setModifiedAt(const QString &path, const timespec &time);
// The page at relative (help/en/about.html) where the build lays it out for Keyloft to open
// without a service, as its canonical path; empty when there is none.
QString builtPage(const QString &relative);
// Where render tests leave their pictures for people to look at: renders/ in the build
// folder, created when missing.
QString renderFolder();
