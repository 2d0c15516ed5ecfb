// SPDX-License-Identifier: GPL-3.0-or-later
// A map file as it lies on disk: the byte-order mark, the scrambled form, the records.
#include "FuzzSupport.h"

#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "documents/cMap.h"
#include "documents/cTxCrypt.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TestHome &home = fuzzHome();
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = home.file(QStringLiteral("in.keyloft"));
    const QString copy = home.file(QStringLiteral("copy.keyloft"));
    FUZZ_CHECK(writeBytes(path, bytes));

    TMap map(path);
    if (!map.Damaged()) {
        // A map that loads saves to a file that loads as the same map.
        QFile::remove(copy);
        FUZZ_CHECK(map.SaveToFile(copy, QStringLiteral("crypted")) == 0);
        const TMap reread(copy);
        FUZZ_CHECK(!reread.Damaged());
        FUZZ_CHECK(reread.JSonString() == map.JSonString());
    }
    // A damaged map is never written over.
    if (map.Damaged()) {
        map.cleanupfileandsave();
        FUZZ_CHECK(map.LastSaveResult() != 0);
        FUZZ_CHECK(readBytes(path) == bytes);
    }

    // Unscrambling takes any text, of any length, and undoes scrambling.
    QString text = QString::fromUtf8(bytes);
    FUZZ_CHECK(Tx::UnCrypt(text).size() <= text.size());
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    FUZZ_CHECK(Tx::UnCrypt(Tx::Crypt(text)) == text);
    return 0;
}
