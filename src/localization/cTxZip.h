#pragma once

#include <QString>

namespace Tx {

// Unpacks every entry of a zip archive below TargetDirectotyPath, keeping relative paths.
// Entries that would land outside it (absolute, "..", links) are refused. Every failed
// entry is logged and skipped; true when none failed.
bool ZipExtractAllZipFile(const QString &SourceFullFilePath, const QString &TargetDirectotyPath);

} // namespace Tx
