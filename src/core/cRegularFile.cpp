// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cRegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

constexpr qint64 ChunkBytes = 1 << 16;

Stamp stampOf(const struct stat &info)
{
    Stamp stamp;
    stamp.status = S_ISREG(info.st_mode) ? Status::Regular : Status::NotRegular;
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec);
    return stamp;
}

// Reads up to aMaxBytes + 1 bytes, so that a file grown past the cap is seen as too large.
bool readAll(int fd, qint64 aMaxBytes, qint64 sizeHint, QByteArray &bytes)
{
    bytes.reserve(qsizetype(std::min(sizeHint, aMaxBytes)));
    for (;;) {
        const qint64 room = aMaxBytes + 1 - bytes.size();
        if (room <= 0)
            return true;
        const qsizetype start = bytes.size();
        bytes.resize(start + qsizetype(std::min(room, ChunkBytes)));
        const ssize_t got = ::read(fd, bytes.data() + start, size_t(bytes.size() - start));
        if (got < 0 && errno == EINTR) {
            bytes.resize(start);
            continue;
        }
        bytes.resize(start + std::max<qsizetype>(got, 0));
        if (got <= 0)
            return got == 0;
    }
}

} // namespace

Stamp stat(const QString &aPath)
{
    struct stat info
    {
    };
    if (aPath.isEmpty() || ::stat(QFile::encodeName(aPath).constData(), &info) != 0)
        return {};
    return stampOf(info);
}

Content read(const QString &aPath, qint64 aMaxBytes)
{
    Content content;
    // Looked at before opening: opening a device may already do something.
    content.stamp = stat(aPath);
    if (content.stamp.status != Status::Regular)
        return content;
    if (content.stamp.size > aMaxBytes) {
        content.stamp.status = Status::TooLarge;
        return content;
    }
    // Without blocking, should a pipe have taken the file's place since.
    const int fd =
        ::open(QFile::encodeName(aPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        content.stamp.status = errno == ENOENT ? Status::Missing : Status::Unreadable;
        return content;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        content.stamp.status = Status::Unreadable;
        return content;
    }
    content.stamp = stampOf(info);
    if (content.stamp.status == Status::Regular && content.stamp.size > aMaxBytes)
        content.stamp.status = Status::TooLarge;
    if (content.stamp.status == Status::Regular) {
        if (!readAll(fd, aMaxBytes, content.stamp.size, content.bytes))
            content.stamp.status = Status::Unreadable;
        else if (content.bytes.size() > aMaxBytes)
            content.stamp.status = Status::TooLarge;
    }
    ::close(fd);
    if (content.stamp.status != Status::Regular)
        content.bytes.clear();
    return content;
}

QByteArray digest(QByteArrayView aBytes)
{
    // libsodium's SHA-256 takes about half the time of Qt's: a large map is hashed on every read.
    // It needs none of what sodium_init may fail to set up (randomness), so its answer is moot.
    [[maybe_unused]] static const int started = sodium_init();
    QByteArray hash(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(reinterpret_cast<unsigned char *>(hash.data()),
                       reinterpret_cast<const unsigned char *>(aBytes.data()),
                       static_cast<unsigned long long>(aBytes.size()));
    return hash;
}

} // namespace RegularFile
