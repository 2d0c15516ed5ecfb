// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int fileMode(const QString &path)
{
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

timespec modifiedAt(const QString &path)
{
    struct stat info
    {
    };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mtim;
}

bool setModifiedAt(const QString &path, const timespec &time)
{
    const timespec times[2] = { time, time };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

QString builtPage(const QString &relative)
{
    return QFileInfo(QStringLiteral(KEYLOFT_BUILD_DIR "/share/keyloft/") + relative)
        .canonicalFilePath();
}

QString renderFolder()
{
    const QString folder =
        QDir(QStringLiteral(KEYLOFT_BUILD_DIR)).filePath(QStringLiteral("renders"));
    QDir().mkpath(folder);
    return folder;
}
