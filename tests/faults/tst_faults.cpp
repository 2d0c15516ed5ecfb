// SPDX-License-Identifier: GPL-3.0-or-later
// Writes that fail half-way, in a child process: a full disk (the file-size limit) and folders
// the user may not write. The old file stays as it was, nothing is left beside it, and the
// failure is told.
#include "common/TestArchive.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestRecords.h"
#include "common/ToolRun.h"
#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cJson.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

#include <memory>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t Limit = 64 * 1024;
// Past the limit whatever the file held before, and still short enough for one argument.
const QString bigText(Limit + Limit / 2, QLatin1Char('x'));
// Who runs the child when the tests run as root, whom no file rights stop.
constexpr uid_t Nobody = 65534;

// Writes past the limit fail with EFBIG instead of the signal ending the program.
std::function<void()> fileSizeLimit()
{
    return [] {
        const rlimit limit { Limit, Limit };
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
    };
}

std::function<void()> unprivileged()
{
    return [] {
        if (geteuid() != 0)
            return;
        setgroups(0, nullptr);
        if (setgid(Nobody) != 0 || setuid(Nobody) != 0)
            _exit(99);
    };
}

QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// The helper doing one write of Keyloft's.
ToolRun faultWriter(const QStringList &arguments, std::function<void()> childSetup)
{
    return runProgram(binPath(QStringLiteral("fault_writer")), arguments, {},
                      std::move(childSetup));
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    // keyloft-map on a full disk and on a map it may not write: its one-line error, a
    // failure code, the map as it was.
    void mapWriteRefused_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("full disk") << true;
        QTest::newRow("read-only map") << false;
    }
    void mapWriteRefused()
    {
        QFETCH(bool, full);
        const QString folder = m_home->file(QStringLiteral("maps"));
        const QString path = folder + QStringLiteral("/big.keyloft");
        writeMap(path, { newShortcut({ { "title", QStringLiteral("old") } }) });
        const QByteArray old = readBytes(path);
        const QByteArray input =
            TJson::FromPairs({ { QStringLiteral("listcount"), QStringLiteral("1") },
                               { QStringLiteral("0"), recordOf({ { "title", bigText } }) } })
                .toUtf8();
        if (!full)
            readOnly(path);

        const ToolRun run =
            runProgram(binPath(QStringLiteral("keyloft-map")), { QStringLiteral("write"), path },
                       input, full ? fileSizeLimit() : unprivileged());
        QCOMPARE(refusalFault(run), QString());
        QVERIFY2(run.err.contains("could not be written"), run.err.constData());
        QCOMPARE(readBytes(path), old);
        QCOMPARE(filesIn(folder), QStringList { QStringLiteral("big.keyloft") });

        // Without the obstacle the same write goes through.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(runProgram(binPath(QStringLiteral("keyloft-map")),
                            { QStringLiteral("write"), path }, input)
                     .exitCode,
                 0);
        QVERIFY(readBytes(path).size() > qsizetype(Limit));
    }

    // The settings on a full disk and in a data folder that may not be written.
    void settingsWriteRefused_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("full disk") << true;
        QTest::newRow("read-only data folder") << false;
    }
    void settingsWriteRefused()
    {
        QFETCH(bool, full);
        QVERIFY(App::IniWrite(QStringLiteral("useremail"), QStringLiteral("old@example.org")));
        const QString path = App::SettingsFilePath();
        const QString folder = QFileInfo(path).path();
        const QByteArray old = readBytes(path);
        if (!full)
            readOnly(folder);
        // The log may be started to tell of the failure.
        const auto besidesLog = [&] {
            QStringList names = filesIn(folder);
            names.removeAll(QFileInfo(Tx::logFilePath()).fileName());
            return names;
        };
        const QStringList before = besidesLog();

        const ToolRun run =
            faultWriter({ QStringLiteral("settings"), QStringLiteral("serviceurl"), bigText },
                        full ? fileSizeLimit() : unprivileged());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(readBytes(path), old);
        QCOMPARE(besidesLog(), before);
        QCOMPARE(App::IniRead(QStringLiteral("useremail")), QStringLiteral("old@example.org"));
    }

    // A pack's message file that cannot be written whole leaves the installed one.
    void extractionOverLimit()
    {
        const QString folder = m_home->file(QStringLiteral("resources"));
        const QString installed = folder + QStringLiteral("/english.keyloft-gui");
        QVERIFY(writeBytes(installed, "3=english\r\n"));
        const QString archive = m_home->file(QStringLiteral("pack.zip"));
        QVERIFY(writeArchive(archive,
                             { { "english.keyloft-gui", "3=english\r\n4=" + bigText.toUtf8() },
                               { "small.txt", "fits" } }));

        const ToolRun run =
            faultWriter({ QStringLiteral("extract"), archive, folder }, fileSizeLimit());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(readBytes(installed), QByteArray("3=english\r\n"));
        QCOMPARE(readBytes(folder + QStringLiteral("/small.txt")), QByteArray("fits"));
        QCOMPARE(
            filesIn(folder),
            QStringList({ QStringLiteral("english.keyloft-gui"), QStringLiteral("small.txt") }));
    }

    // A log line that does not fit leaves the log as it was, and says so on the debug output.
    void logOverLimit()
    {
        Tx::logadd(QStringLiteral("an old line"));
        Tx::logFlush();
        const QString path = Tx::logFilePath();
        const QByteArray old = readBytes(path);
        QVERIFY(old.contains("an old line"));
        const QStringList before = filesIn(QFileInfo(path).path());

        const ToolRun run = faultWriter({ QStringLiteral("log"), bigText }, fileSizeLimit());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readBytes(path), old);
        QVERIFY2(run.err.contains("FileUTF8.WriteToFile err"), run.err.constData());
        QCOMPARE(filesIn(QFileInfo(path).path()), before);
    }

    // Keyloft starts on a data folder it may not write and stays up; the map it opens is left
    // as it was.
    void startsOnReadOnlyDataFolder()
    {
        m_home->installMessageFiles();
        QVERIFY(App::IniWrite(QStringLiteral("LanguageId"), QStringLiteral("english")));
        QVERIFY(App::IniWrite(QStringLiteral("compliance"), QStringLiteral("-1")));
        const QString map = m_home->file(QStringLiteral("maps/kept.keyloft"));
        writeMap(map, { newShortcut({ { "title", QStringLiteral("kept") } }) });
        const QByteArray before = readBytes(map);
        readOnly(QFileInfo(App::SettingsFilePath()).path());

        QProcess keyloft;
        keyloft.setChildProcessModifier(unprivileged());
        keyloft.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        keyloft.start(binPath(QStringLiteral("keyloft")), { map });
        QVERIFY(keyloft.waitForStarted(10000));
        QTest::qWait(2000); // Keyloft may not end within this time
        QCOMPARE(keyloft.state(), QProcess::Running);
        keyloft.kill();
        keyloft.waitForFinished(10000);
        QCOMPARE(readBytes(map), before);
    }

private:
    // Read-only for everyone; when the tests run as root, the home becomes the child's.
    void readOnly(const QString &path) const
    {
        if (geteuid() == 0) {
            QDirIterator it(m_home->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            QVERIFY(chown(qPrintable(m_home->path()), Nobody, Nobody) == 0);
            while (it.hasNext())
                QVERIFY(lchown(qPrintable(it.next()), Nobody, Nobody) == 0);
        }
        QFile::setPermissions(path,
                              QFileInfo(path).isDir() ? QFile::ReadOwner | QFile::ExeOwner
                                      | QFile::ReadOther | QFile::ExeOther
                                                      : QFile::ReadOwner | QFile::ReadOther);
    }

    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
