// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace Tx {

// Caps on what an archive may unpack. The resource pack is a few message files of some KB;
// anything near these is no pack of ours.
inline constexpr qint64 ZipMaxEntries = 1000;
inline constexpr quint64 ZipMaxEntryBytes = 20 * 1024 * 1024;
inline constexpr quint64 ZipMaxTotalBytes = 100 * 1024 * 1024;
// Text compresses about 5:1; a far higher ratio is the mark of a bomb. Small entries are let
// through whatever their ratio: they cannot hurt.
inline constexpr quint64 ZipMaxRatio = 100;
inline constexpr quint64 ZipRatioFreeBytes = 64 * 1024;

// What ZipExtractAllZipFile did, for callers that need more than all or nothing.
struct ZipExtraction
{
    // False when the file could not be opened as a zip archive at all.
    bool readable = false;
    // The entries unpacked, folders included, as the archive names them.
    QStringList extracted;
    // The bytes of the files unpacked.
    qint64 bytesWritten = 0;
};

// Unpacks every entry of a zip archive below TargetDirectotyPath, keeping relative paths.
// Entries that would land outside it (absolute, "..", links) are refused, and so are entries
// beyond the caps above: an entry declaring too much or expanding too far, and one producing
// more than it declares, as it is written. When the directory alone has too many entries or
// declares more than ZipMaxTotalBytes in all, nothing is unpacked. Every failure is logged and
// the rest goes on; true when none failed.
bool ZipExtractAllZipFile(const QString &SourceFullFilePath, const QString &TargetDirectotyPath,
                          ZipExtraction *extraction = nullptr);

} // namespace Tx
