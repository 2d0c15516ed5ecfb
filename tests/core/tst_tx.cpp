// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedHook.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdlib>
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

constexpr qint64 rotateAt = 1024 * 1024;
const QByteArray byteOrderMark("\xEF\xBB\xBF");
// What Tx::logadd writes for "===", line end included.
const QByteArray ruleLine = QByteArray(63, '=') + "\r\n";

QString rotatedLogPath() { return Tx::logFilePath() + QStringLiteral(".1"); }

// The number each line of a log file starts its message with, top line first.
QList<int> messageNumbers(const QByteArray &file)
{
    QList<int> numbers;
    const QStringList lines = Tx::fromUtf8Exact(file.mid(byteOrderMark.size()))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        numbers.append(line.section(QLatin1Char('\t'), 2).section(QLatin1Char(' '), 0, 0).toInt());
    return numbers;
}

// The child process of linesSurviveTheEnd: logs two lines and ends as it is told to.
int logAndEnd(const QByteArray &ending)
{
    if (ending == "plain") {
        Tx::logadd(QStringLiteral("first"));
        Tx::logadd(QStringLiteral("second"));
        return 0;
    }
    int argc = 1;
    char name[] = "tst_tx";
    char *argv[] = { name, nullptr };
    QCoreApplication application(argc, argv);
    if (ending == "quit") {
        // Logged once the event loop has ended for good: only the end of the program can write it.
        QObject::connect(&application, &QCoreApplication::aboutToQuit, &application,
                         [] { Tx::logadd(QStringLiteral("second")); });
    }
    QTimer::singleShot(0, &application, [ending] {
        Tx::logadd(QStringLiteral("first"));
        if (ending == "quit") {
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
            return;
        }
        Tx::logadd(QStringLiteral("second"));
        std::exit(0);
    });
    return application.exec();
}

} // namespace

class TestTx : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        const QByteArray ending = qgetenv("KEYLOFT_LOG_CHILD");
        if (!ending.isEmpty())
            std::exit(logAndEnd(ending));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        captured.clear();
    }
    void cleanup()
    {
        m_home.reset();
        QLoggingCategory::setFilterRules(QString());
    }

    void checkPath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // A backslash is an ordinary character of a file name.
        QTest::newRow("backslashes") << QStringLiteral("a\\b") << QStringLiteral("a\\b/");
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
        QCOMPARE(Tx::getPath(Tx::getPath_::getPath_docs),
                 home + QStringLiteral("/.local/share/Keyloft/"));
        QCOMPARE(Tx::getPath(Tx::getPath_::getPath_resources),
                 home + QStringLiteral("/.local/share/Keyloft/resources/"));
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
        Tx::logFlush();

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
        {
            const ScopedHook<QtMessageHandler> capture(qInstallMessageHandler, captureMessages);
            Tx::logadd(QStringLiteral("cannot be stored"));
            Tx::logFlush();
        }

        QVERIFY(Tx::dirExists(Tx::logFilePath()));
        QCOMPARE(captured.size(), 2);
        QVERIFY(captured.at(0).contains(QStringLiteral("cannot be stored")));
        QVERIFY(captured.at(1).contains(QStringLiteral("FileUTF8.WriteToFile err : ")));
    }

    // An existing log with .1 beside it, and one more line: 65 bytes of "=".
    void logRotation_data()
    {
        QTest::addColumn<qint64>("oldSize");
        QTest::addColumn<bool>("olderIsFolder");
        QTest::addColumn<bool>("rotated");
        QTest::newRow("fills the log exactly") << rotateAt - 65 << false << false;
        QTest::newRow("one byte too many") << rotateAt - 64 << false << true;
        QTest::newRow("grown past the limit before") << 3 * rotateAt << false << true;
        QTest::newRow(".1 cannot be replaced") << rotateAt - 64 << true << false;
    }
    void logRotation()
    {
        QFETCH(qint64, oldSize);
        QFETCH(bool, olderIsFolder);
        QFETCH(bool, rotated);
        const QByteArray oldBody = QByteArray(oldSize - byteOrderMark.size() - 2, 'o') + "\r\n";
        const QByteArray older = byteOrderMark + "older\r\n";
        QVERIFY(writeBytes(Tx::logFilePath(), byteOrderMark + oldBody));
        if (olderIsFolder)
            QVERIFY(QDir().mkpath(rotatedLogPath()));
        else
            QVERIFY(writeBytes(rotatedLogPath(), older));

        Tx::logadd(QStringLiteral("==="));
        Tx::logFlush();

        if (rotated) {
            QCOMPARE(readBytes(Tx::logFilePath()), byteOrderMark + ruleLine);
            QCOMPARE(readBytes(rotatedLogPath()), byteOrderMark + oldBody);
        } else {
            QCOMPARE(readBytes(Tx::logFilePath()), byteOrderMark + ruleLine + oldBody);
            QCOMPARE(Tx::dirExists(rotatedLogPath()), olderIsFolder);
            if (!olderIsFolder)
                QCOMPARE(readBytes(rotatedLogPath()), older);
        }
    }

    // 40 lines of 60 KB: more than the log and .1 together hold.
    void burstLargerThanALog()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("keyloft.debug=false"));
        const QString filler(60000, QLatin1Char('x'));
        for (int i = 0; i < 40; ++i)
            Tx::logadd(QString::number(i) + QLatin1Char(' ') + filler);
        Tx::logFlush();

        const QByteArray log = readBytes(Tx::logFilePath());
        const QByteArray older = readBytes(rotatedLogPath());
        QVERIFY(log.startsWith(byteOrderMark));
        QVERIFY(older.startsWith(byteOrderMark));
        QVERIFY(log.size() <= rotateAt);
        QVERIFY(older.size() <= rotateAt);
        QVERIFY(log.size() + older.size() > rotateAt);
        // Newest first through both files, no line missing where one ends and the other starts.
        const QList<int> numbers = messageNumbers(log) + messageNumbers(older);
        QCOMPARE(numbers.first(), 39);
        for (qsizetype i = 1; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), numbers.at(i - 1) - 1);
    }

    void burst_data()
    {
        QTest::addColumn<bool>("fromWorker");
        QTest::newRow("interface thread") << false;
        QTest::newRow("worker thread") << true;
    }
    void burst()
    {
        QFETCH(bool, fromWorker);
        QLoggingCategory::setFilterRules(QStringLiteral("keyloft.debug=false"));
        const auto logBurst = [] {
            for (int i = 0; i < 3000; ++i)
                Tx::logadd(QStringLiteral("line ") + QString::number(i));
        };
        if (fromWorker) {
            const std::unique_ptr<QThread> worker(QThread::create(logBurst));
            QEventLoop untilFinished;
            connect(worker.get(), &QThread::finished, &untilFinished, &QEventLoop::quit);
            worker->start();
            untilFinished.exec();
        } else {
            logBurst();
            // Nothing reaches the disk while this turn of the event loop lasts.
            QVERIFY(!QFile::exists(Tx::logFilePath()));
        }

        // The next turns write it without being asked.
        QTRY_COMPARE(logLines().size(), 3001);
        const QStringList lines = logLines();
        for (int i = 0; i < 3000; ++i) {
            QVERIFY2(lines.at(i).endsWith(QStringLiteral("\tline ") + QString::number(2999 - i)),
                     qPrintable(lines.at(i)));
        }
        QVERIFY(!QFile::exists(rotatedLogPath()));
    }

    void linesSurviveTheEnd_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("event loop quits") << QStringLiteral("quit");
        QTest::newRow("std::exit") << QStringLiteral("exit");
        QTest::newRow("no application object") << QStringLiteral("plain");
    }
    void linesSurviveTheEnd()
    {
        QFETCH(QString, ending);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KEYLOFT_LOG_CHILD"), ending);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).endsWith(QStringLiteral("\tsecond")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).endsWith(QStringLiteral("\tfirst")), qPrintable(lines.at(1)));
    }

    void debugOutput()
    {
        {
            const ScopedHook<QtMessageHandler> capture(qInstallMessageHandler, captureMessages);
            Tx::d(QString());
            Tx::d(QStringLiteral("text"));
            std::unique_ptr<QThread> worker(
                QThread::create([] { Tx::d(QStringLiteral("from a worker")); }));
            worker->start();
            // The worker hands its line to this thread and waits: the event loop must turn.
            QTRY_VERIFY(worker->isFinished());
        }

        const QString pad7(7, QLatin1Char(' '));
        const QString pad27(27, QLatin1Char(' '));
        QCOMPARE(captured,
                 QStringList({ pad7 + QString(127, QLatin1Char('*')) + pad27,
                               pad7 + QStringLiteral("text") + pad27,
                               pad7 + QStringLiteral("from a worker") + pad27 }));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestTx)
#include "tst_tx.moc"
