// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Lowers the largest file this process may write, so that a write fails midway even
// for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace

class TestFileUTF8 : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("only the mark") << QByteArray("\xEF\xBB\xBF") << QString();
        QTest::newRow("no mark") << QByteArray("caf\xC3\xA9\r\nx") << QStringLiteral("café\r\nx");
        QTest::newRow("mark and text") << QByteArray("\xEF\xBB\xBFok") << QStringLiteral("ok");
        QTest::newRow("mark only once")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") << QStringLiteral("\uFEFF");
        QTest::newRow("invalid bytes") << QByteArray("a\xFF") << QStringLiteral("a\uFFFD");
    }
    void read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString path = m_home->file(QStringLiteral("in.txt"));
        QVERIFY(writeBytes(path, bytes));
        QString back = QStringLiteral("old");
        QCOMPARE(FileUTF8::loadFromFile(path, back), FileUTF8::LoadFromFile_OK);
        QCOMPARE(back, expected);
    }

    void readMissing()
    {
        QString back = QStringLiteral("old");
        QCOMPARE(FileUTF8::loadFromFile(m_home->file(QStringLiteral("none")), back),
                 FileUTF8::CantLoadFile);
        QCOMPARE(back, QString());
        QCOMPARE(FileUTF8::loadFromFile(m_home->path(), back), FileUTF8::CantLoadFile);
    }

    void write_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withMark");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty with mark") << QString() << true << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("empty without mark") << QString() << false << QByteArray();
        QTest::newRow("line breaks kept")
            << QStringLiteral("a\r\nb\nc\r") << false << QByteArray("a\r\nb\nc\r");
        QTest::newRow("utf-8") << QStringLiteral("é😀") << true
                               << QByteArray("\xEF\xBB\xBF\xC3\xA9\xF0\x9F\x98\x80");
    }
    void write()
    {
        QFETCH(QString, text);
        QFETCH(bool, withMark);
        QFETCH(QByteArray, expected);
        const QString path = m_home->file(QStringLiteral("deep/er/out.txt"));
        const auto result =
            withMark ? FileUTF8::writeToFile(text, path) : FileUTF8::writeToFileNoBOM(text, path);
        QCOMPARE(result, FileUTF8::WriteToFile_OK);
        QCOMPARE(readBytes(path), expected);
        QString back;
        QCOMPARE(FileUTF8::loadFromFile(path, back), FileUTF8::LoadFromFile_OK);
        QCOMPARE(back, text);
    }

    // A backslash belongs to a folder's name: writing into "a\b" makes that one folder, never
    // a/b beside it.
    void backslashIsPartOfAName()
    {
        const QString path = m_home->file(QStringLiteral("a\\b/x.txt"));
        QCOMPARE(FileUTF8::writeToFileNoBOM(QStringLiteral("x"), path), FileUTF8::WriteToFile_OK);
        QCOMPARE(readBytes(path), QByteArray("x"));
        QCOMPARE(QDir(m_home->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList { QStringLiteral("a\\b") });
    }

    void writeFailures()
    {
        QVERIFY(writeBytes(m_home->file(QStringLiteral("blocker")), "x"));
        QCOMPARE(FileUTF8::writeToFile(QStringLiteral("t"),
                                       m_home->file(QStringLiteral("blocker/a.txt"))),
                 FileUTF8::CantCreateDir);

        QDir().mkpath(m_home->file(QStringLiteral("folder")));
        QCOMPARE(FileUTF8::writeToFile(QStringLiteral("t"), m_home->file(QStringLiteral("folder"))),
                 FileUTF8::CantWriteFile);
        QString log;
        Tx::logFlush();
        FileUTF8::loadFromFile(Tx::logFilePath(), log);
        QVERIFY(log.contains(QStringLiteral("FileUTF8.WriteToFile err : ")));
    }

    // A write that fails midway keeps the old file whole and leaves no stray file behind.
    void failedWriteKeepsOldFile()
    {
        const QString folder = m_home->file(QStringLiteral("maps"));
        const QString path = folder + QStringLiteral("/keep.txt");
        QCOMPARE(FileUTF8::writeToFile(QStringLiteral("old content"), path),
                 FileUTF8::WriteToFile_OK);
        const QByteArray before = readBytes(path);
        {
            FileSizeLimit limit(4096);
            QCOMPARE(FileUTF8::writeToFile(QString(100000, QLatin1Char('n')), path),
                     FileUTF8::CantWriteFile);
        }
        QCOMPARE(readBytes(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({ QStringLiteral("keep.txt") }));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestFileUTF8)
#include "tst_fileutf8.moc"
