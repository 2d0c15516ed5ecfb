#include "localization/cTxZip.h"

#include "core/cTx.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace Tx {

namespace {

struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

struct EntryCloser
{
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};

// Why the entry must not be written, or the empty text when it may.
QString refusal(zip_t *archive, zip_uint64_t index, const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("entry without a name");
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return QStringLiteral("absolute path refused : ") + name;
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("path leaving the folder refused : ") + name;

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0
        && system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16))
        return QStringLiteral("link refused : ") + name;
    return QString();
}

// Writes one entry through a temporary file, so that a corrupt entry leaves nothing behind.
QString extract(zip_t *archive, zip_uint64_t index, const QString &target)
{
    const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return QString::fromUtf8(zip_strerror(archive));
    if (!QDir().mkpath(QFileInfo(target).path()))
        return QStringLiteral("cannot create the folder of ") + target;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
        if (read < 0)
            return QString::fromUtf8(zip_file_strerror(entry.get()));
        if (read == 0)
            break;
        if (file.write(buffer, read) != read)
            return file.errorString();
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

bool ZipExtractAllZipFile(const QString &SourceFullFilePath, const QString &TargetDirectotyPath)
{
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

    const QString folder = checkPath(TargetDirectotyPath);
    bool allExtracted = true;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const char *rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        QString failure = refusal(archive.get(), index, name);
        if (failure.isEmpty()) {
            if (name.endsWith(QLatin1Char('/')))
                failure = QDir().mkpath(folder + name) ? QString()
                                                       : QStringLiteral("cannot create ") + name;
            else
                failure = extract(archive.get(), index, folder + name);
        }
        if (!failure.isEmpty()) {
            logFailure(SourceFullFilePath, failure);
            allExtracted = false;
        }
    }
    return allExtracted;
}

} // namespace Tx
