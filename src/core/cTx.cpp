// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cTx.h"

#include "core/cApp.h"
#include "core/cLogFile.h"
#include "core/cMainThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringDecoder>

#include <utility>

#include <cerrno>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcKeyloft, "keyloft")

namespace Tx {

namespace {

QString standardFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString privateDocsFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

void writeDebug(const QString &text) { qCDebug(lcKeyloft).noquote() << text; }

TickSource &tickSource()
{
    static TickSource installed;
    return installed;
}

} // namespace

QString getStdPath(getStdPath_ path)
{
    switch (path) {
    case getStdPath_::documents:
        return checkPath(standardFolder(QStandardPaths::DocumentsLocation));
    case getStdPath_::privatedocs:
        return checkPath(privateDocsFolder());
    }
    return QString();
}

QString getPath(getPath_ path)
{
    switch (path) {
    case getPath_::getPath_docs:
        return checkPath(getStdPath(getStdPath_::privatedocs) + App::ProductName);
    case getPath_::getPath_resources:
        return checkPath(getPath(getPath_::getPath_docs) + QStringLiteral("resources"));
    }
    return QString();
}

QString checkPath(const QString &aPathToCheck)
{
    // A backslash is a character of a file name here, not a separator.
    QString result = aPathToCheck;
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString logFilePath()
{
    return getPath(getPath_::getPath_docs) + App::ProductName + QStringLiteral(".log");
}

void logadd(const QString &strtoadd)
{
    d(strtoadd);
    // A failing log write reports itself through here: only the debug output can show it.
    if (TLogFile::writingHere())
        return;

    QString message = strtoadd;
    const bool marked = message.contains(QLatin1Char('*'));
    if (marked)
        message.remove(QLatin1Char('*'));

    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char('\t')
        + locale.toString(now.time(), QLocale::LongFormat) + QLatin1Char('\t');

    QString line;
    if (marked)
        line = stamp + QStringLiteral("***\t") + message;
    else if (message.trimmed().isEmpty())
        line = QString();
    else if (message.contains(QStringLiteral("===")))
        line = QString(63, QLatin1Char('='));
    else
        line = stamp + message;

    TLogFile::instance().add(logFilePath(), line);
}

void logFlush() { TLogFile::instance().flush(); }

void d(const QString &aLogToShow)
{
    const QString text = QString(7, QLatin1Char(' '))
        + (aLogToShow.isEmpty() ? QString(127, QLatin1Char('*')) : aLogToShow)
        + QString(27, QLatin1Char(' '));
    // The log writer cannot wait for the interface thread, which may be waiting for it.
    if (TLogFile::writingHere())
        writeDebug(text);
    else
        runOnMainThread([&text] { writeDebug(text); });
}

QString fromUtf8Exact(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

uint32_t GetTickCount()
{
    if (tickSource())
        return tickSource()();
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Offset so that the very first clicks of a run are not taken for double clicks.
    return uint32_t(clock.elapsed() + 100000);
}

TickSource setTickSource(TickSource source)
{
    return std::exchange(tickSource(), std::move(source));
}

bool clickAccepted(uint32_t &lastClickTick, bool noTimeout)
{
    const uint32_t now = GetTickCount();
    if (!noTimeout && now < lastClickTick + 1000)
        return false;
    lastClickTick = now;
    return true;
}

uint32_t NextUniqueTick()
{
    // A counter, not a pause: names stay unique without waiting for the clock.
    static uint32_t last = 0;
    uint32_t tick = GetTickCount();
    if (tick <= last)
        tick = last + 1;
    last = tick;
    return tick;
}

QString OSName() { return QStringLiteral("OS-LINUX"); }

int intValue(const QString &aStr, int aDefaultValue)
{
    bool ok = false;
    const int value = aStr.toInt(&ok, 10);
    return ok ? value : aDefaultValue;
}

bool fileExists(const QString &aFullFilePath)
{
    const QFileInfo info(aFullFilePath);
    return info.exists() && !info.isDir();
}

bool dirExists(const QString &aDirPath)
{
    return !aDirPath.isEmpty() && QFileInfo(aDirPath).isDir();
}

bool mkpathPrivate(const QString &aFolder)
{
    if (aFolder.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(QDir(aFolder).absolutePath());
    QString made;
    for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(made);
        // Made 0700 from the start, then set again: the umask may have taken bits away.
        if (::mkdir(name.constData(), S_IRWXU) == 0)
            ::chmod(name.constData(), S_IRWXU);
        else if (errno != EEXIST)
            return false;
    }
    return dirExists(folder);
}

bool fileDelete(const QString &aFullFilePath)
{
    if (!fileExists(aFullFilePath))
        return true;
    QFile file(aFullFilePath);
    if (file.remove())
        return true;
    d(file.errorString());
    return false;
}

QString FormatDateInternalPattern(const QDateTime &aStr)
{
    return aStr.date().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace Tx
