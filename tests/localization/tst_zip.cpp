// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestArchive.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestService.h"
#include "core/cTx.h"
#include "localization/cTxZip.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

const QByteArray Message = "3=Keyloft\r\n4=Open\r\n";

// Rewrites the size an entry declares, in its local header and in the central directory,
// leaving its data as it is: the directory then lies.
bool declareSize(QByteArray &zip, const QByteArray &name, quint32 size)
{
    const qsizetype end = zip.lastIndexOf("PK\x05\x06");
    if (end < 0)
        return false;
    const quint16 count = qFromLittleEndian<quint16>(zip.constData() + end + 10);
    qsizetype at = qFromLittleEndian<quint32>(zip.constData() + end + 16);
    bool found = false;
    for (quint16 i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || zip.mid(at, 4) != "PK\x01\x02")
            return false;
        const quint16 nameLength = qFromLittleEndian<quint16>(zip.constData() + at + 28);
        const quint16 extraLength = qFromLittleEndian<quint16>(zip.constData() + at + 30);
        const quint16 commentLength = qFromLittleEndian<quint16>(zip.constData() + at + 32);
        const quint32 local = qFromLittleEndian<quint32>(zip.constData() + at + 42);
        if (zip.mid(at + 46, nameLength) == name) {
            qToLittleEndian(size, zip.data() + at + 24);
            qToLittleEndian(size, zip.data() + local + 22);
            found = true;
        }
        at += 46 + nameLength + extraLength + commentLength;
    }
    return found;
}

// Bytes that do not compress, the same on every run.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Every file below the folder, temporary ones included, relative and sorted.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QString logText()
{
    Tx::logFlush();
    return QString::fromUtf8(readBytes(Tx::logFilePath()));
}

} // namespace

class TestZip : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_archive = m_home->file(QStringLiteral("pack.zip"));
        m_target = m_home->file(QStringLiteral("out/"));
    }
    void cleanup() { m_home.reset(); }

    // The pack the service serves unpacks whole, and the caller learns what it got.
    void realPackPasses()
    {
        Tx::ZipExtraction done;
        QVERIFY(Tx::ZipExtractAllZipFile(TestService::defaultContentFolder()
                                             + QStringLiteral("/resources.zip"),
                                         m_target, &done));
        QVERIFY(done.readable);
        const QDir messages(QStringLiteral(KEYLOFT_SOURCE_DIR "/resources/messages"));
        const QStringList names = messages.entryList(QDir::Files, QDir::Name);
        done.extracted.sort();
        QCOMPARE(done.extracted, names);
        QCOMPARE(filesBelow(m_target), names);
        qint64 bytes = 0;
        for (const QString &name : names) {
            const QByteArray content = readBytes(messages.filePath(name));
            QCOMPARE(readBytes(m_target + name), content);
            bytes += content.size();
        }
        QCOMPARE(done.bytesWritten, bytes);
    }

    // Folders count as entries; as many as allowed still unpack.
    void mostEntriesPass()
    {
        QList<ArchiveEntry> entries;
        for (qint64 i = 0; i < Tx::ZipMaxEntries; ++i)
            entries.append({ "d" + QByteArray::number(i) + '/', {} });
        QVERIFY(writeArchive(m_archive, entries));

        Tx::ZipExtraction done;
        QVERIFY(Tx::ZipExtractAllZipFile(m_archive, m_target, &done));
        QCOMPARE(done.extracted.size(), Tx::ZipMaxEntries);
        QVERIFY(QFileInfo(m_target + QStringLiteral("d999")).isDir());
    }

    // An entry beyond a cap is refused, from its declared sizes or as it is written when it
    // declares less than it holds; the entries around it are still unpacked, a small one of
    // high ratio too.
    void entryBeyondCapsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("declared");
        QTest::addColumn<QString>("reason");
        const QByteArray bomb(qsizetype(Tx::ZipMaxEntryBytes + 1024 * 1024), '\0');
        QTest::newRow("declared small, expands beyond the cap")
            << bomb << qint64(1000) << QStringLiteral("entry producing more than 1000 bytes");
        QTest::newRow("bomb declared as it is")
            << bomb << qint64(-1) << QStringLiteral("entry larger than 20971520 bytes");
        // Its ratio would pass: only the size stops it.
        QTest::newRow("declared beyond the cap")
            << noise(300 * 1024) << qint64(Tx::ZipMaxEntryBytes + 1)
            << QStringLiteral("entry larger than 20971520 bytes");
        QTest::newRow("ratio beyond the cap")
            << QByteArray(qsizetype(Tx::ZipRatioFreeBytes + 1), '\0') << qint64(-1)
            << QStringLiteral("compression ratio beyond 100:1");
    }
    void entryBeyondCapsRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, declared);
        QFETCH(QString, reason);
        const QByteArray small(qsizetype(Tx::ZipRatioFreeBytes), '\0');
        QVERIFY(writeArchive(
            m_archive, { { "a.txt", Message }, { "bomb.bin", content }, { "z.bin", small } }));
        if (declared >= 0) {
            QByteArray zip = readBytes(m_archive);
            QVERIFY(declareSize(zip, "bomb.bin", quint32(declared)));
            QVERIFY(writeBytes(m_archive, zip));
        }

        Tx::ZipExtraction done;
        QVERIFY(!Tx::ZipExtractAllZipFile(m_archive, m_target, &done));
        QVERIFY(done.readable);
        const QStringList unpacked { QStringLiteral("a.txt"), QStringLiteral("z.bin") };
        QCOMPARE(done.extracted, unpacked);
        QCOMPARE(done.bytesWritten, Message.size() + small.size());
        QCOMPARE(filesBelow(m_target), unpacked);
        QCOMPARE(readBytes(m_target + QStringLiteral("z.bin")), small);
        const QString log = logText();
        QVERIFY2(log.contains(QStringLiteral("[Tx.ZipExtractAllZipFile] Error unziping ")
                              + m_archive + QStringLiteral(" -> ") + reason
                              + QStringLiteral(" refused : bomb.bin")),
                 qPrintable(log));
    }

    // When the directory alone breaks the entry count or the total, nothing is unpacked.
    void archiveBeyondCapsRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("liars");
        QTest::addColumn<quint32>("declared");
        QTest::addColumn<QString>("reason");
        const QString total = QStringLiteral("archive declaring more than 104857600 bytes refused");
        QTest::newRow("too many entries")
            << int(Tx::ZipMaxEntries + 1) << Message << 0 << 0u
            << QStringLiteral("archive of 1001 entries refused, at most 1000");
        QTest::newRow("one entry declared huge")
            << 2 << Message << 1 << quint32(1024 * 1024 * 1024) << total;
        // Each within the caps, their ratios too, but not all of them together.
        QTest::newRow("entries declaring too much together")
            << 6 << noise(200 * 1024) << 6 << quint32(18 * 1024 * 1024) << total;
    }
    void archiveBeyondCapsRefused()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, content);
        QFETCH(int, liars);
        QFETCH(quint32, declared);
        QFETCH(QString, reason);
        QList<ArchiveEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.append({ "m" + QByteArray::number(i), content });
        QVERIFY(writeArchive(m_archive, entries));
        QByteArray zip = readBytes(m_archive);
        for (int i = count - liars; i < count; ++i)
            QVERIFY(declareSize(zip, "m" + QByteArray::number(i), declared));
        QVERIFY(writeBytes(m_archive, zip));

        Tx::ZipExtraction done;
        QVERIFY(!Tx::ZipExtractAllZipFile(m_archive, m_target, &done));
        QVERIFY(done.readable);
        QVERIFY(done.extracted.isEmpty());
        QCOMPARE(done.bytesWritten, 0);
        QVERIFY(filesBelow(m_target).isEmpty());
        QVERIFY(logText().contains(QStringLiteral("[Tx.ZipExtractAllZipFile] Error unziping ")
                                   + m_archive + QStringLiteral(" -> ") + reason));
    }

    // A file that is no archive is told apart from an archive with a refused entry.
    void unreadableArchiveTold_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a zip") << QByteArray("just text");
        QTest::newRow("missing") << QByteArray();
    }
    void unreadableArchiveTold()
    {
        QFETCH(QByteArray, bytes);
        if (!bytes.isEmpty())
            QVERIFY(writeBytes(m_archive, bytes));

        Tx::ZipExtraction done;
        done.extracted = QStringList { QStringLiteral("stale") };
        QVERIFY(!Tx::ZipExtractAllZipFile(m_archive, m_target, &done));
        QVERIFY(!done.readable);
        QVERIFY(done.extracted.isEmpty());
        QVERIFY(logText().contains(QStringLiteral("[Tx.ZipExtractAllZipFile] Error unziping ")
                                   + m_archive + QStringLiteral(" -> ")));
    }

private:
    std::unique_ptr<TestHome> m_home;
    QString m_archive;
    QString m_target;
};

QTEST_GUILESS_MAIN(TestZip)
#include "tst_zip.moc"
