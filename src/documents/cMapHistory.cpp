// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cMapHistory.h"

#include "core/cRegularFile.h"
#include "core/cTx.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace MapHistory {

namespace {

const QString Extension = QStringLiteral(".keyloft-version");
const QString DateFormat = QStringLiteral("yyyyMMdd");
const QString ClockFormat = QStringLiteral("HHmmsszzz");
const QString TimeFormat = DateFormat + QStringLiteral("'T'") + ClockFormat;
// The map's hash, a dash, the time, a dash: then the readable name.
constexpr qsizetype HashLength = 16;
constexpr qsizetype DateLength = 8;
constexpr qsizetype TimeLength = 18;
constexpr qsizetype TimeAt = HashLength + 1;
constexpr qsizetype StemAt = TimeAt + TimeLength + 1;
constexpr qsizetype StemLength = 40;
// No version is as large as the largest map Keyloft reads.
constexpr qint64 MaxVersionBytes = qint64(256) << 20;

// The same map under another spelling of its path has the same versions.
QString hashOf(const QString &aMapPath)
{
    const QFileInfo info(aMapPath);
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(HashLength));
}

QString stemOf(const QString &aMapPath)
{
    QString stem = QFileInfo(aMapPath).completeBaseName().left(StemLength);
    for (QChar &c : stem) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return stem;
}

QDateTime timeOf(const QString &aName)
{
    if (aName.size() <= StemAt || aName.at(HashLength) != QLatin1Char('-')
        || aName.at(StemAt - 1) != QLatin1Char('-'))
        return {};
    // Read as UTC from the start: a local reading would move the times a clock change skips.
    const QString time = aName.mid(TimeAt, TimeLength);
    return QDateTime(QDate::fromString(time.first(DateLength), DateFormat),
                     QTime::fromString(time.sliced(DateLength + 1), ClockFormat), Qt::UTC);
}

// The versions of every map, or of one map's hash, oldest first.
QFileInfoList kept(const QString &aHash = QString())
{
    QFileInfoList files = QDir(Folder()).entryInfoList(
        { (aHash.isEmpty() ? QStringLiteral("*") : aHash + QStringLiteral("-*")) + Extension },
        QDir::Files | QDir::Hidden);
    files.removeIf([](const QFileInfo &file) { return !timeOf(file.fileName()).isValid(); });
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileName().mid(TimeAt, TimeLength) < b.fileName().mid(TimeAt, TimeLength);
    });
    return files;
}

void removeVersion(const QFileInfo &aFile)
{
    if (!QFile::remove(aFile.filePath()))
        Tx::logadd(QStringLiteral("[MapHistory] could not remove ") + aFile.filePath());
}

// The newest versions of the map, and the newest of all within the size cap.
void prune(const QString &aHash)
{
    QFileInfoList own = kept(aHash);
    while (own.size() > MaxVersionsPerMap)
        removeVersion(own.takeFirst());
    const QFileInfoList all = kept();
    qint64 total = 0;
    for (const QFileInfo &file : all)
        total += file.size();
    for (const QFileInfo &file : all) {
        if (total <= MaxBytes)
            break;
        total -= file.size();
        removeVersion(file);
    }
}

// A name no version of the map has, later than all of them even when the clock went back.
QString newName(const QString &aHash, const QString &aMapPath)
{
    QDateTime time = QDateTime::currentDateTimeUtc();
    const QFileInfoList own = kept(aHash);
    if (!own.isEmpty()) {
        const QDateTime newest = timeOf(own.last().fileName());
        if (newest >= time)
            time = newest.addMSecs(1);
    }
    return aHash + QLatin1Char('-') + time.toString(TimeFormat) + QLatin1Char('-')
        + stemOf(aMapPath) + Extension;
}

} // namespace

QString Folder() { return Tx::getPath(Tx::getPath_::getPath_docs) + QStringLiteral("history/"); }

bool Keep(const QString &aMapPath, const QByteArray &aBytes)
{
    const auto fail = [&aMapPath](const QString &aWhy) {
        Tx::logadd(QStringLiteral("[MapHistory] earlier version not kept, ") + aWhy
                   + QStringLiteral(": ") + aMapPath);
        return false;
    };
    if (aBytes.size() > MaxBytes)
        return fail(QStringLiteral("larger than all versions may be"));
    if (!Tx::mkpathPrivate(Folder()))
        return fail(QStringLiteral("the history folder cannot be made"));
    const QString hash = hashOf(aMapPath);
    QSaveFile file(Folder() + newName(hash, aMapPath));
    // As private as the map's own content may need: other users read none of it.
    const bool written = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        && file.write(aBytes) == aBytes.size() && file.commit();
    if (!written)
        return fail(file.errorString());
    prune(hash);
    return true;
}

bool KeepFile(const QString &aMapPath)
{
    const RegularFile::Content file = RegularFile::read(aMapPath, MaxVersionBytes);
    return file.stamp.status == RegularFile::Status::Regular && Keep(aMapPath, file.bytes);
}

QList<Version> Versions(const QString &aMapPath)
{
    QList<Version> versions;
    const QFileInfoList files = kept(hashOf(aMapPath));
    for (auto file = files.crbegin(); file != files.crend(); ++file)
        versions.append({ file->filePath(), timeOf(file->fileName()) });
    return versions;
}

QByteArray Read(const Version &aVersion)
{
    return RegularFile::read(aVersion.file, MaxVersionBytes).bytes;
}

} // namespace MapHistory
