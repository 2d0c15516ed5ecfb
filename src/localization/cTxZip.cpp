// SPDX-License-Identifier: GPL-3.0-or-later
#include "localization/cTxZip.h"

#include "core/cTx.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace Tx {

namespace {

struct ArchiveCloser
{
    // zip_discard closes the read-only archive without writing anything back. The unique_ptr calls
    // it on every return.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

struct EntryCloser
{
    // Each opened entry is closed when extract returns, including on its early error returns.
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};

// Why no entry may be unpacked, from the directory alone; the empty text when they may.
QString archiveRefusal(zip_t *archive, zip_int64_t count)
{
    // The entry count is checked before any entry is statted, so a huge directory is not walked.
    if (count > ZipMaxEntries)
        return QStringLiteral("archive of ") + QString::number(count)
            + QStringLiteral(" entries refused, at most ") + QString::number(ZipMaxEntries);
    quint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // An entry without a size is refused on its own.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0
            || !(stat.valid & ZIP_STAT_SIZE))
            continue;
        // Subtracting from the cap rather than adding to declared cannot wrap. Example: cap 100,
        // declared 90, size 20 gives 20 > 10, so it is refused.
        if (stat.size > ZipMaxTotalBytes - declared)
            return QStringLiteral("archive declaring more than ")
                + QString::number(ZipMaxTotalBytes) + QStringLiteral(" bytes refused");
        declared += stat.size;
    }
    return QString();
}

// Why the entry must not be written, or the empty text when it may.
QString refusal(zip_t *archive, zip_uint64_t index, const QString &name, const zip_stat_t &stat)
{
    if (name.isEmpty())
        return QStringLiteral("entry without a name");
    // A leading slash or backslash, or a drive letter such as "C:", marks an absolute path.
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return QStringLiteral("absolute path refused : ") + name;
    // The name is split on both separators, so "a\..\b" is caught as well as "a/../b".
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("path leaving the folder refused : ") + name;

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // For Unix entries the high 16 bits of the external attributes hold the file mode, which tells
    // links apart.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0
        && system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16))
        return QStringLiteral("link refused : ") + name;

    // Both sizes are required because the ratio check below divides one by the other.
    if ((stat.valid & (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE)) != (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE))
        return QStringLiteral("entry of unknown size refused : ") + name;
    if (stat.size > ZipMaxEntryBytes)
        return QStringLiteral("entry larger than ") + QString::number(ZipMaxEntryBytes)
            + QStringLiteral(" bytes refused : ") + name;
    // Dividing rather than multiplying avoids overflow. Example with ratio 100: size 1,000,000
    // over compressed 5,000 gives 10,000 > 5,000, so it is refused.
    if (stat.size > ZipRatioFreeBytes && stat.size / ZipMaxRatio > stat.comp_size)
        return QStringLiteral("compression ratio beyond ") + QString::number(ZipMaxRatio)
            + QStringLiteral(":1 refused : ") + name;
    return QString();
}

// Writes one entry through a temporary file, so that a corrupt entry leaves nothing behind.
// More than budget bytes from the entry are refused as they come, whatever it declared.
QString extract(zip_t *archive, zip_uint64_t index, const QString &folder, const QString &name,
                quint64 budget, quint64 &written)
{
    const QString target = folder + name;
    const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return QString::fromUtf8(zip_strerror(archive));
    if (!QDir().mkpath(QFileInfo(target).path()))
        return QStringLiteral("cannot create the folder of ") + target;
    // QSaveFile writes to a temporary file and renames only on commit. Any early return discards
    // what was written.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    char buffer[64 * 1024];
    written = 0;
    for (;;) {
        // One byte past the budget is enough to know it is broken.
        const zip_uint64_t wanted = std::min<zip_uint64_t>(sizeof buffer, budget - written + 1);
        const zip_int64_t read = zip_fread(entry.get(), buffer, wanted);
        if (read < 0)
            return QString::fromUtf8(zip_file_strerror(entry.get()));
        if (read == 0)
            break;
        // This check keeps written at or below budget, so budget - written never wraps in the next
        // round.
        if (quint64(read) > budget - written)
            return QStringLiteral("entry producing more than ") + QString::number(budget)
                + QStringLiteral(" bytes refused : ") + name;
        if (file.write(buffer, read) != read)
            return file.errorString();
        written += quint64(read);
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

void logFailure(const QString &source, const QString &message)
{
    logadd(QStringLiteral("[Tx.ZipExtractAllZipFile] Error unziping ") + source
           + QStringLiteral(" -> ") + message);
}

} // namespace

bool ZipExtractAllZipFile(const QString &SourceFullFilePath, const QString &TargetDirectotyPath,
                          ZipExtraction *extraction)
{
    ZipExtraction unused;
    ZipExtraction &done = extraction ? *extraction : unused;
    // The struct is reset, so results from an earlier call on the caller's struct do not carry
    // over.
    done = ZipExtraction();

    int errorCode = 0;
    const std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(SourceFullFilePath).constData(), ZIP_RDONLY, &errorCode));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        logFailure(SourceFullFilePath, QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return false;
    }
    // readable is set before the directory checks. A refused archive therefore reports readable
    // with no extracted names.
    done.readable = true;

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    const QString refused = archiveRefusal(archive.get(), count);
    if (!refused.isEmpty()) {
        logFailure(SourceFullFilePath, refused);
        return false;
    }

    const QString folder = checkPath(TargetDirectotyPath);
    bool allExtracted = true;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const char *rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        zip_stat_t stat;
        // zip_stat_init clears the valid flags, so refusal then rejects the entry for its unknown
        // size.
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0)
            zip_stat_init(&stat);
        QString failure = refusal(archive.get(), index, name, stat);
        if (failure.isEmpty()) {
            if (name.endsWith(QLatin1Char('/'))) {
                failure = QDir().mkpath(folder + name) ? QString()
                                                       : QStringLiteral("cannot create ") + name;
            } else {
                // The directory may lie: what the entry produces is held to what it declared,
                // and to the caps, which it was checked against.
                const quint64 budget = std::min({ quint64(stat.size), ZipMaxEntryBytes,
                                                  ZipMaxTotalBytes - quint64(done.bytesWritten) });
                quint64 written = 0;
                failure = extract(archive.get(), index, folder, name, budget, written);
                // Only entries written in full count toward the total cap.
                if (failure.isEmpty())
                    done.bytesWritten += qint64(written);
            }
        }
        if (failure.isEmpty()) {
            done.extracted.append(name);
        } else {
            logFailure(SourceFullFilePath, failure);
            allExtracted = false;
        }
    }
    return allExtracted;
}

} // namespace Tx
