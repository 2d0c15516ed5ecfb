// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Whole UTF-8 text files, with or without byte-order mark. Failures are result codes.
namespace FileUTF8 {

// The UTF-8 byte-order mark that writeToFile puts first and loadFromFile skips.
inline constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

enum LoadFromFile_ {
    LoadFromFile_OK = 0,
    CantLoadFile = 1,
};

enum WriteToFile_ {
    WriteToFile_OK = 0,
    CantWriteFile = 1,
    CantCreateDir = 2,
};

LoadFromFile_ loadFromFile(const QString &aFullFilePath, QString &aBack);
// The text of a file's bytes as loadFromFile reads them: a leading byte-order mark skipped.
QString textOf(QByteArrayView aBytes);
// Both writers replace the file atomically: a failed write leaves the old file as it was.
[[nodiscard]] WriteToFile_ writeToFile(const QString &aTextToWrite, const QString &aFullFilePath);
[[nodiscard]] WriteToFile_ writeToFileNoBOM(const QString &aTextToWrite,
                                            const QString &aFullFilePath);

} // namespace FileUTF8
