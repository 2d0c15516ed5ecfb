// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

// General services used everywhere: folders, logging, small system helpers.
namespace Tx {

enum class getStdPath_ {
    documents,
    privatedocs,
};

enum class getPath_ {
    getPath_docs,
    getPath_resources,
};

QString getStdPath(getStdPath_ path);
QString getPath(getPath_ path);
// The folder path with "/" at its end; nothing else changes.
QString checkPath(const QString &aPathToCheck);

// The log file of the application data folder, newest entry first; the log before it is
// kept beside it with ".1" added.
QString logFilePath();
// Logs a line from any thread. The lines of a burst are written together when the interface
// thread's event loop next turns, at logFlush() or at the program's end.
void logadd(const QString &strtoadd);
// Writes what is logged so far; whoever reads the log file calls it first.
void logFlush();

// Writes a line to the debug output; an empty text shows as a row of stars.
void d(const QString &aLogToShow);

// Decodes UTF-8 keeping a leading U+FEFF, which QString::fromUtf8 would drop.
QString fromUtf8Exact(QByteArrayView bytes);

// Milliseconds of a monotonic clock, as an unsigned 32-bit number that wraps.
uint32_t GetTickCount();
// What GetTickCount reads instead of the clock, so that tests move time themselves; null puts
// the clock back. Returns the source installed before.
using TickSource = std::function<uint32_t()>;
TickSource setTickSource(TickSource source);
// The double-click guard of buttons: false for a click within a second of the last accepted
// one (unless noTimeout); an accepted click becomes the last one.
bool clickAccepted(uint32_t &lastClickTick, bool noTimeout);
// A tick that no earlier call gave, so that two components named by it never share a name.
uint32_t NextUniqueTick();

QString OSName();
int intValue(const QString &aStr, int aDefaultValue);
bool fileExists(const QString &aFullFilePath);
bool dirExists(const QString &aDirPath);
// Creates the folder and its missing parents, each one it creates readable by the user alone
// (0700, whatever the umask). True when the folder exists afterwards.
bool mkpathPrivate(const QString &aFolder);
bool fileDelete(const QString &aFullFilePath);
QString FormatDateInternalPattern(const QDateTime &aStr);

} // namespace Tx
