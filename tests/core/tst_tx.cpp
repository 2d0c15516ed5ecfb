#include "common/TestHome.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

QStringList captured;

void captureMessages(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QLatin1String(context.category) == QLatin1String("keyloft"))
        captured.append(message);
}

QStringList logLines()
{
    QString text;
    FileUTF8::loadFromFile(Tx::logFilePath(), text);
    return text.split(QStringLiteral("\r\n"));
}

} // namespace

class TestTx : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        captured.clear();
    }
    void cleanup() { m_home.reset(); }

    void checkPath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslashes") << QStringLiteral("C:\\a\\b") << QStringLiteral("C:/a/b/");
        QTest::newRow("already normal") << QStringLiteral("/x/") << QStringLiteral("/x/");
        QTest::newRow("empty") << QString() << QStringLiteral("/");
        QTest::newRow("no collapsing") << QStringLiteral("a//./..") << QStringLiteral("a//./../");
    }
    void checkPath()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Tx::checkPath(input), expected);
    }

    void folders()
    {
        const QString home = m_home->path();
        QCOMPARE(Tx::getStdPath(Tx::getStdPath_::documents), home + QStringLiteral("/Documents/"));
        QCOMPARE(Tx::getStdPath(Tx::getStdPath_::desktop), home + QStringLiteral("/Desktop"));
        QCOMPARE(Tx::getStdPath(Tx::getStdPath_::ini), QString());
        QCOMPARE(Tx::getPath(Tx::getPath_::getPath_docs),
                 home + QStringLiteral("/.local/share/Keyloft/"));
        QCOMPARE(Tx::getPath(Tx::getPath_::getPath_resources),
                 home + QStringLiteral("/.local/share/Keyloft/resources/"));
        QCOMPARE(Tx::getPath(Tx::getPath_::getPath_shareddocuments),
                 home + QStringLiteral("/Public/"));
        QVERIFY(Tx::getPath(Tx::getPath_::getPath_exe).endsWith(QLatin1Char('/')));
        QCOMPARE(Tx::getPath(Tx::getPath_::getPath_applications), QString());
        QCOMPARE(Tx::OSName(), QStringLiteral("OS-LINUX"));
    }

    void intValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << QString() << 99;
        QTest::newRow("trailing letter") << QStringLiteral("12a") << 99;
        QTest::newRow("negative") << QStringLiteral("-7") << -7;
        QTest::newRow("plus sign") << QStringLiteral("+12") << 12;
        QTest::newRow("too large") << QStringLiteral("2147483648") << 99;
        QTest::newRow("smallest") << QStringLiteral("-2147483648") << int(-2147483648LL);
        QTest::newRow("hex") << QStringLiteral("0x10") << 99;
    }
    void intValue()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(Tx::intValue(text, 99), expected);
    }

    void smallHelpers()
    {
        QCOMPARE(Tx::FormatDateInternalPattern(QDateTime(QDate(2024, 3, 7), QTime(23, 59))),
                 QStringLiteral("20240307"));
        QCOMPARE(Tx::Color(0x112, 0x34, 0x56, 0x178), 0x78123456u);

        const QString file = m_home->file(QStringLiteral("gone.txt"));
        QVERIFY(Tx::fileDelete(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(Tx::fileExists(file));
        QVERIFY(!Tx::dirExists(file));
        QVERIFY(Tx::fileDelete(file));
        QVERIFY(!Tx::fileExists(file));
        QVERIFY(Tx::dirExists(m_home->path()));
        QVERIFY(!Tx::fileExists(m_home->path()));
    }

    void logEntries()
    {
        Tx::logadd(QStringLiteral("first"));
        Tx::logadd(QStringLiteral("a*b"));
        Tx::logadd(QStringLiteral("==="));
        Tx::logadd(QStringLiteral("   "));
        Tx::logadd(QStringLiteral("last"));

        QFile raw(Tx::logFilePath());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(raw.readAll().startsWith("\xEF\xBB\xBF"));

        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 6); // five entries and the text after the last CR LF
        QVERIFY(lines.at(0).endsWith(QStringLiteral("\tlast")));
        QCOMPARE(lines.at(0).count(QLatin1Char('\t')), 2);
        QCOMPARE(lines.at(1), QString());
        QCOMPARE(lines.at(2), QString(63, QLatin1Char('=')));
        QVERIFY(lines.at(3).endsWith(QStringLiteral("\t***\tab")));
        QCOMPARE(lines.at(3).count(QLatin1Char('\t')), 3);
        QVERIFY(lines.at(4).endsWith(QStringLiteral("\tfirst")));
        QCOMPARE(lines.at(5), QString());
    }

    // The write failure is itself logged; it must not loop back into the log file.
    void logWriteFailureEndsQuietly()
    {
        QDir().mkpath(Tx::logFilePath());
        qInstallMessageHandler(captureMessages);
        Tx::logadd(QStringLiteral("cannot be stored"));
        qInstallMessageHandler(nullptr);

        QVERIFY(Tx::dirExists(Tx::logFilePath()));
        QCOMPARE(captured.size(), 2);
        QVERIFY(captured.at(0).contains(QStringLiteral("cannot be stored")));
        QVERIFY(captured.at(1).contains(QStringLiteral("FileUTF8.WriteToFile err : ")));
    }

    void debugOutput()
    {
        qInstallMessageHandler(captureMessages);
        Tx::d();
        Tx::d(QStringLiteral("text"));
        Tx::d(true);
        Tx::d(-5);
        QThread *worker = QThread::create([] { Tx::d(QStringLiteral("from a worker")); });
        worker->start();
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        qInstallMessageHandler(nullptr);

        const QString pad7(7, QLatin1Char(' '));
        const QString pad27(27, QLatin1Char(' '));
        QCOMPARE(captured,
                 QStringList({ pad7 + QString(127, QLatin1Char('*')) + pad27,
                               pad7 + QStringLiteral("text") + pad27,
                               pad7 + QStringLiteral("true") + pad27,
                               pad7 + QStringLiteral("-5") + pad27,
                               pad7 + QStringLiteral("from a worker") + pad27 }));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestTx)
#include "tst_tx.moc"
