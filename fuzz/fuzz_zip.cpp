// SPDX-License-Identifier: GPL-3.0-or-later
// A resource pack archive unpacked into a folder of its own.
#include "FuzzSupport.h"

#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "localization/cTxZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

// Each input runs the whole check in a fresh sandbox: the archive, the extracted files and the
// totals below all come from this one input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TestHome &home = fuzzHome();
    const QString sandbox = home.file(QStringLiteral("zip"));
    // Clearing the sandbox first keeps files left by an earlier input out of the walk and the sum
    // below.
    QDir(sandbox).removeRecursively();
    const QString archive = sandbox + QStringLiteral("/pack.zip");
    const QString target = sandbox + QStringLiteral("/out");
    FUZZ_CHECK(writeBytes(archive, fuzzBytes(data, size)));

    Tx::ZipExtraction extraction;
    Tx::ZipExtractAllZipFile(archive, target, &extraction);
    // The extraction's own record must keep within the caps before the disk is checked against it.
    FUZZ_CHECK(quint64(extraction.bytesWritten) <= Tx::ZipMaxTotalBytes);
    FUZZ_CHECK(extraction.extracted.size() <= Tx::ZipMaxEntries);

    // Nothing lands beside the target, nothing is a link, no file is over the caps.
    QDirIterator it(sandbox, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    qint64 total = 0;
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        FUZZ_CHECK(!entry.isSymLink());
        const QString path = entry.filePath();
        // The slash keeps a sibling such as "out2" from passing as inside "out".
        FUZZ_CHECK(path == archive || path == target || path.startsWith(target + QLatin1Char('/')));
        if (path != archive && entry.isFile()) {
            FUZZ_CHECK(quint64(entry.size()) <= Tx::ZipMaxEntryBytes);
            total += entry.size();
        }
    }
    // The sum of file sizes on disk, without the archive, must equal what the extraction reports;
    // for example two files of 10 and 5 bytes must match a bytesWritten of 15.
    FUZZ_CHECK(total == extraction.bytesWritten);
    return 0;
}
