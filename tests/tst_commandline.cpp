// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedEnv.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/ToolRun.h"

#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The map every row may name, and one that is not there.
const QString MapMark = QStringLiteral("MAP");
const QString MissingMark = QStringLiteral("MISSING");
const QByteArray Version = QByteArrayLiteral(KEYLOFT_VERSION);

// Standard output on a device that takes nothing: every write fails.
void outputToFullDevice()
{
    const int full = ::open("/dev/full", O_WRONLY);
    if (full >= 0)
        ::dup2(full, STDOUT_FILENO);
}

} // namespace

// The three programs as a shell starts them: what they print, where, and their exit status.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void programs_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display"); // false: a display that cannot be reached
        QTest::addColumn<bool>("fullOutput"); // standard output is /dev/full
        QTest::addColumn<int>("exitCode");
        // For an exit status of 0 the whole output, or (ending without a line feed) a part of
        // it; otherwise a part of the one line on standard error.
        QTest::addColumn<QByteArray>("says");

        const QString keyloft = QStringLiteral("keyloft");
        const QString map = QStringLiteral("keyloft-map");
        const QString service = QStringLiteral("keyloft-service");
        const QByteArray help = "keyloft --run MAP TITLE";
        const auto row = [](const char *name, const QString &program, const QStringList &arguments,
                            int exitCode, const QByteArray &says, bool display = true,
                            bool fullOutput = false) {
            QTest::newRow(name) << program << arguments << display << fullOutput << exitCode
                                << says;
        };
        row("keyloft --help", keyloft, { QStringLiteral("--help") }, 0, help);
        row("keyloft -h", keyloft, { QStringLiteral("-h") }, 0, help);
        row("keyloft --help, no display", keyloft, { QStringLiteral("--help") }, 0, help, false);
        row("keyloft --version", keyloft, { QStringLiteral("--version") }, 0,
            "keyloft " + Version + '\n');
        row("keyloft -v", keyloft, { QStringLiteral("-v") }, 0, "keyloft " + Version + '\n');
        row("keyloft --version, no display", keyloft, { QStringLiteral("--version") }, 0,
            "keyloft " + Version + '\n', false);
        row("keyloft --version after Qt's option", keyloft,
            { QStringLiteral("-platform"), QStringLiteral("offscreen"),
              QStringLiteral("--version") },
            0, "keyloft " + Version + '\n');
        row("keyloft --help, output full", keyloft, { QStringLiteral("--help") }, 1,
            "standard output", true, true);
        row("keyloft --version, output full", keyloft, { QStringLiteral("--version") }, 1,
            "standard output", true, true);

        row("keyloft, unknown option", keyloft, { QStringLiteral("--bogus") }, 2, "bogus");
        row("keyloft, unknown short option", keyloft, { QStringLiteral("-x") }, 2, "'x'");
        row("keyloft, unknown option after Qt's option", keyloft,
            { QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--bogus") },
            2, "bogus");
        row("keyloft, unknown option with a map", keyloft, { MapMark, QStringLiteral("--bogus") },
            2, "bogus");
        row("keyloft, a value given to --run", keyloft,
            { QStringLiteral("--run=") + MapMark, QStringLiteral("Title") }, 2, "--run");
        row("keyloft, two maps", keyloft, { MapMark, MapMark }, 2, "one map");
        row("keyloft --run without a title", keyloft, { QStringLiteral("--run"), MapMark }, 2,
            "--run MAP TITLE");
        row("keyloft --run, three operands", keyloft,
            { QStringLiteral("--run"), MapMark, QStringLiteral("a"), QStringLiteral("b") }, 2,
            "--run MAP TITLE");
        // Refused by this start itself: no Keyloft runs, and none starts.
        row("keyloft, missing map", keyloft, { MissingMark }, 2, "no such file");
        row("keyloft, missing map after --", keyloft, { QStringLiteral("--"), MissingMark }, 2,
            "no such file");
        row("keyloft, file URL to no file", keyloft,
            { QStringLiteral("file:///nowhere/gone.keyloft") }, 2,
            "no such file: /nowhere/gone.keyloft");
        row("keyloft --run, missing map", keyloft,
            { QStringLiteral("--run"), MissingMark, QStringLiteral("Title") }, 2, "no such file");

        row("keyloft-map --help", map, { QStringLiteral("--help") }, 0, "show FILE");
        row("keyloft-map -h", map, { QStringLiteral("-h") }, 0, "show FILE");
        row("keyloft-map --version", map, { QStringLiteral("--version") }, 0,
            "keyloft-map " + Version + '\n');
        row("keyloft-map --help, output full", map, { QStringLiteral("--help") }, 1,
            "standard output", true, true);
        row("keyloft-map show, output full", map, { QStringLiteral("show"), MapMark }, 1,
            "standard output", true, true);
        row("keyloft-map list, output full", map, { QStringLiteral("list"), MapMark }, 1,
            "standard output", true, true);
        row("keyloft-map export, output full", map,
            { QStringLiteral("export"), MapMark, QStringLiteral("0") }, 1, "standard output", true,
            true);
        row("keyloft-map, unknown option", map,
            { QStringLiteral("--bogus"), QStringLiteral("show"), MapMark }, 2, "bogus");
        row("keyloft-map, map at the root", map,
            { QStringLiteral("show"), QStringLiteral("/keyloft-test-none.keyloft") }, 1,
            ": /keyloft-test-none.keyloft: no such file");
        row("keyloft-map, doubled slash given", map,
            { QStringLiteral("show"), QStringLiteral("/nowhere//gone.keyloft") }, 1,
            ": /nowhere/gone.keyloft: no such file");

        row("keyloft-service --version", service, { QStringLiteral("--version") }, 0,
            "keyloft-service " + Version + '\n');
        row("keyloft-service --help", service, { QStringLiteral("--help") }, 0,
            "--announce-version");
    }
    void programs()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(bool, fullOutput);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, says);
        const TestHome home;
        const QString map = home.file(QStringLiteral("my map.keyloft"));
        QVERIFY(QFile::copy(QStringLiteral(KEYLOFT_TEST_DATA "/maps/valid.keyloft"), map));
        arguments.replaceInStrings(MapMark, map);
        arguments.replaceInStrings(MissingMark, home.file(QStringLiteral("gone.keyloft")));
        // Qt ends a program that cannot reach its display before it reads its arguments.
        const ScopedEnv platform("QT_QPA_PLATFORM", display ? "offscreen" : "xcb");
        const ScopedEnv x11("DISPLAY", display ? qgetenv("DISPLAY") : ":65000");
        const ScopedEnv wayland("WAYLAND_DISPLAY",
                                display ? qgetenv("WAYLAND_DISPLAY") : QByteArray());

        const ToolRun run = runProgram(binPath(program), arguments, {},
                                       fullOutput ? outputToFullDevice : std::function<void()>());
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 0) {
            QCOMPARE(run.err, QByteArray());
            if (says.endsWith('\n'))
                QCOMPARE(run.out, says);
            else
                QVERIFY2(run.out.contains(says), run.out.constData());
        } else {
            QVERIFY2(refusalFault(run).isEmpty(), qPrintable(refusalFault(run)));
            QVERIFY2(run.err.contains(says), run.err.constData());
            QVERIFY2(!run.err.contains("//"), run.err.constData());
        }
        // Nothing started: no Keyloft prepared its data folder.
        QVERIFY(!QFileInfo::exists(home.file(QStringLiteral(".local/share/Keyloft/temp"))));
        QCOMPARE(readBytes(map),
                 readBytes(QStringLiteral(KEYLOFT_TEST_DATA "/maps/valid.keyloft")));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
