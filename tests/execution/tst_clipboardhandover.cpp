// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedEnv.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "core/cApp.h"
#include "execution/cTxClipboard.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <optional>

#include <signal.h>

namespace {

// Re-run as a child on the X server, this program plays the parts of Keyloft and of other
// programs: copy stdin's text and hand it over, copy it only, or print the clipboard.
const QString copyAndHandOver = QStringLiteral("--child-copy");
const QString copyOnly = QStringLiteral("--child-set");
const QString readClipboard = QStringLiteral("--child-read");

int runChild(const QString &mode)
{
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 1;
    if (mode == readClipboard) {
        out.write(Tx::ClipboardRead().toUtf8());
        return 0;
    }
    Tx::copyString(QString::fromUtf8(in.readAll()));
    // Let the X server see the new owner before this program ends; a loaded machine with
    // sanitizers may take seconds to get there.
    const QDeadlineTimer deadline(10000);
    while (!QGuiApplication::clipboard()->ownsClipboard() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QGuiApplication::sync();
    if (mode == copyAndHandOver)
        Tx::ClipboardHandOver();
    return 0;
}

// Stands in for the helper: records its arguments, the mode of the file it was given and
// a copy of that file.
const QByteArray recorder =
    "#!/bin/sh\ncp \"$1\" \"$KEYLOFT_RECORD.text\"\n"
    "printf '%s\\n%s\\n%s' \"$#\" \"$(stat -c %a \"$1\")\" \"$1\" > \"$KEYLOFT_RECORD.tmp\"\n"
    "mv \"$KEYLOFT_RECORD.tmp\" \"$KEYLOFT_RECORD\"\n";

} // namespace

// Keyloft's clipboard text outlives Keyloft through keyloft-clipboard, on an X server of
// the test's own.
class TestClipboardHandOver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_helper = qEnvironmentVariable("KEYLOFT_BIN_DIR") + QStringLiteral("/keyloft-clipboard");
        QVERIFY2(QFileInfo(m_helper).isExecutable(), "KEYLOFT_BIN_DIR lacks keyloft-clipboard");
        m_xserver.setStandardErrorFile(QProcess::nullDevice());
        m_xserver.start(QStringLiteral("Xvfb"),
                        { QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        QVERIFY2(m_xserver.waitForStarted(), "Xvfb is missing: run scripts/setup-deps.sh");
        QTRY_VERIFY_WITH_TIMEOUT(m_xserver.canReadLine(), 10000);
        m_display = QLatin1Char(':') + QString::fromLatin1(m_xserver.readLine().trimmed());
    }
    void cleanupTestCase()
    {
        m_xserver.terminate();
        m_xserver.waitForFinished();
    }
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_record = m_home->file(QStringLiteral("record"));
        m_recordVariable.emplace("KEYLOFT_RECORD", m_record.toUtf8());
        m_helperVariable.emplace("KEYLOFT_CLIPBOARD_HELPER", m_helper.toUtf8());
    }
    void cleanup()
    {
        for (qint64 pid : helpers())
            ::kill(pid_t(pid), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(helpers().isEmpty(), 20000);
        m_helperVariable.reset();
        m_recordVariable.reset();
        m_home.reset();
    }

    // What users meet: Keyloft copies, hands over and quits; others still paste the text,
    // and its file is gone.
    void textOutlivesItsOwner_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QStringLiteral("keep me");
        QTest::newRow("non-ASCII and line breaks")
            << QStringLiteral("Grüße aus Köln – 東京 🚀\nzweite Zeile\r\n\tEnde\n");
        // Far beyond one X request: the text travels in pieces.
        QTest::newRow("large") << QStringLiteral("0123456789abcdé\n").repeated(40000);
    }
    void textOutlivesItsOwner()
    {
        QFETCH(QString, text);
        QVERIFY(runOnX(copyAndHandOver, text.toUtf8()));
        QCOMPARE(clipboardTextAwaiting(text), text);
        QCOMPARE(helpers().size(), 1);
        QCOMPARE(tempFiles(), QStringList());
    }

    void helperQuitsWhenTakenOver_data()
    {
        QTest::addColumn<QString>("taker");
        QTest::addColumn<QString>("textAfterwards");
        // That program has quit as well, leaving the clipboard empty.
        QTest::newRow("another program") << copyOnly << QString();
        QTest::newRow("another hand-over") << copyAndHandOver << QStringLiteral("second");
    }
    void helperQuitsWhenTakenOver()
    {
        QFETCH(QString, taker);
        QFETCH(QString, textAfterwards);
        QVERIFY(runOnX(copyAndHandOver, "first"));
        QCOMPARE(clipboardTextAwaiting(QStringLiteral("first")), QStringLiteral("first"));
        const QList<qint64> first = helpers();
        QCOMPARE(first.size(), 1);

        QVERIFY(runOnX(taker, "second"));
        QTRY_VERIFY_WITH_TIMEOUT(!helpers().contains(first.constFirst()), 20000);
        QCOMPARE(clipboardTextAwaiting(textAfterwards), textAfterwards);
    }

    // Only its owner may read the text: it goes through a 0600 file, never a command line.
    void textTravelsInPrivateFile()
    {
        useRecorder();
        const QString text = QStringLiteral("geheim – 秘密\n");
        QVERIFY(runOnX(copyAndHandOver, text.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 20000);

        const QList<QByteArray> record = readBytes(m_record).split('\n');
        QCOMPARE(record.size(), 3);
        QCOMPARE(record.at(0), "1");
        QCOMPARE(record.at(1), "600");
        QVERIFY(QString::fromUtf8(record.at(2)).startsWith(App::TempPath()));
        QCOMPARE(readBytes(m_record + QStringLiteral(".text")), text.toUtf8());
    }

    void nothingToHandOver_data()
    {
        QTest::addColumn<bool>("onX");
        QTest::addColumn<QString>("copied");
        QTest::newRow("nothing copied") << false << QString();
        QTest::newRow("clipboard not owned") << false << QStringLiteral("text");
        QTest::newRow("empty text") << true << QString();
    }
    void nothingToHandOver()
    {
        QFETCH(bool, onX);
        QFETCH(QString, copied);
        useRecorder();
        if (onX) {
            QVERIFY(runOnX(copyAndHandOver, copied.toUtf8()));
        } else {
            if (!copied.isNull())
                Tx::copyString(copied);
            Tx::ClipboardHandOver();
        }
        // A started helper would have recorded itself by now.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(m_record));
        QCOMPARE(tempFiles(), QStringList());
    }

    // A helper without a text leaves the clipboard to the one that has it.
    void helperRefusesMissingText_data()
    {
        // Names in the temporary folder; the empty name is the folder itself.
        QTest::addColumn<QStringList>("names");
        QTest::newRow("no argument") << QStringList();
        QTest::newRow("missing file") << QStringList { QStringLiteral("gone") };
        QTest::newRow("folder") << QStringList { QString() };
        QTest::newRow("empty file") << QStringList { QStringLiteral("empty") };
    }
    void helperRefusesMissingText()
    {
        QFETCH(QStringList, names);
        QStringList arguments;
        for (const QString &name : names)
            arguments.append(App::TempPath() + name);
        QVERIFY(writeBytes(App::TempPath() + QStringLiteral("empty"), QByteArray()));
        QVERIFY(runOnX(copyAndHandOver, "kept"));
        QCOMPARE(clipboardTextAwaiting(QStringLiteral("kept")), QStringLiteral("kept"));
        const QList<qint64> keeper = helpers();

        QProcess helper;
        helper.setProcessEnvironment(xEnvironment());
        helper.start(m_helper, arguments);
        QVERIFY(helper.waitForFinished(5000));
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QVERIFY(helper.exitCode() != 0);
        QCOMPARE(clipboardText(), QStringLiteral("kept"));
        QCOMPARE(helpers(), keeper);
    }

    // Installed, keyloft-clipboard lies in Keyloft's libexec folder; in the build tree,
    // beside Keyloft. Here a copy of this program plays Keyloft in a prefix of the test's own.
    void helperFoundWhereInstalled_data()
    {
        QTest::addColumn<QStringList>("helpers"); // where helpers lie, under the prefix
        QTest::addColumn<QString>("started");
        const QString installed = QStringLiteral("libexec/keyloft/keyloft-clipboard");
        const QString beside = QStringLiteral("bin/keyloft-clipboard");
        QTest::newRow("installed") << QStringList { installed } << installed;
        QTest::newRow("build tree") << QStringList { beside } << beside;
        QTest::newRow("both") << QStringList { beside, installed } << installed;
    }
    void helperFoundWhereInstalled()
    {
        QFETCH(QStringList, helpers);
        QFETCH(QString, started);
        m_helperVariable.reset();
        const QString prefix = m_home->file(QStringLiteral("prefix/"));
        const QString program = prefix + QStringLiteral("bin/keyloft");
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("bin")));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        for (const QString &helper : std::as_const(helpers)) {
            QVERIFY(writeBytes(prefix + helper,
                               "#!/bin/sh\nprintf '%s' \"$0\" > \"$KEYLOFT_RECORD.tmp\"\n"
                               "mv \"$KEYLOFT_RECORD.tmp\" \"$KEYLOFT_RECORD\"\n"));
            QVERIFY(QFile::setPermissions(prefix + helper, QFile::ReadOwner | QFile::ExeOwner));
        }
        QVERIFY(runOnX(copyAndHandOver, "text", nullptr, program));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 20000);
        QCOMPARE(QFileInfo(QString::fromUtf8(readBytes(m_record))).canonicalFilePath(),
                 QFileInfo(prefix + started).canonicalFilePath());
    }

private:
    QProcessEnvironment xEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("XAUTHORITY"));
        return environment;
    }
    // Runs this program (or a copy of it) as a child on the X server; true when it ended well.
    bool runOnX(const QString &mode, const QByteArray &input, QByteArray *output = nullptr,
                const QString &program = QCoreApplication::applicationFilePath()) const
    {
        QProcess child;
        child.setProcessEnvironment(xEnvironment());
        child.start(program, { mode });
        child.write(input);
        child.closeWriteChannel();
        if (!child.waitForFinished(10000) || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0)
            return false;
        if (output)
            *output = child.readAllStandardOutput();
        return true;
    }
    QString clipboardText() const
    {
        QByteArray text;
        return runOnX(readClipboard, {}, &text) ? QString::fromUtf8(text) : QStringLiteral("?");
    }
    // The clipboard's text as soon as it is the expected one, else after 5 s. Unlike
    // QTRY_COMPARE, counts time rather than tries: each read starts a process.
    QString clipboardTextAwaiting(const QString &expected) const
    {
        QString text;
        (void)QTest::qWaitFor([&] { return (text = clipboardText()) == expected; }, 5000);
        return text;
    }
    // Running helpers started under this test's home: their argument lies in its temporary
    // folder. A finished one not yet reaped has an empty command line.
    QList<qint64> helpers() const
    {
        QList<qint64> pids;
        const QByteArray temp = App::TempPath().toUtf8();
        const QDir proc(QStringLiteral("/proc"));
        for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool isPid = false;
            const qint64 pid = name.toLongLong(&isPid);
            QFile cmdline(proc.filePath(name + QStringLiteral("/cmdline")));
            if (!isPid || !cmdline.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> arguments = cmdline.readAll().split('\0');
            if (arguments.size() >= 2 && arguments.at(0).endsWith("keyloft-clipboard")
                && arguments.at(1).startsWith(temp))
                pids.append(pid);
        }
        return pids;
    }
    QStringList tempFiles() const
    {
        return QDir(App::TempPath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    void useRecorder() const
    {
        const QString path = m_home->file(QStringLiteral("bin/recorder"));
        writeBytes(path, recorder);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("KEYLOFT_CLIPBOARD_HELPER", path.toUtf8());
    }

    QProcess m_xserver;
    QString m_display;
    QString m_helper;
    QString m_record;
    std::optional<ScopedEnv> m_recordVariable;
    std::optional<ScopedEnv> m_helperVariable;
    std::unique_ptr<TestHome> m_home;
};

int main(int argc, char *argv[])
{
    const QString mode = argc == 2 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == copyAndHandOver || mode == copyOnly || mode == readClipboard) {
        QGuiApplication application(argc, argv);
        return runChild(mode);
    }
    // The test itself never reaches a display; only its children do, on its own server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TestClipboardHandOver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboardhandover.moc"
