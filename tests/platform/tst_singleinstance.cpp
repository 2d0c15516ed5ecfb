// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RecordingOpener.h"
#include "common/ScopedEnv.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "core/cAppLastFiles.h"
#include "platform/cExternalEventCallback.h"
#include "platform/cInstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QUrl>
#include <QtTest>

#include <memory>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Upper bound, in milliseconds, for each wait in these tests: a child ending, the socket
// appearing, or a setting or log line showing up.
constexpr int ProcessMs = 30000;
// Another user, as the tests run as root.
constexpr uid_t Nobody = 65534;

// Reads KEYLOFT_BIN_DIR from the environment on each call; when it is unset, the result is just
// "/keyloft".
QString keyloft() { return qEnvironmentVariable("KEYLOFT_BIN_DIR") + QStringLiteral("/keyloft"); }

// What a second start leaves behind once it has ended: its exit code and what it wrote to standard
// error.
struct Outcome
{
    // Stays -1 when run() had to kill the process or the process did not end normally.
    int exitCode = -1;
    // Standard error split on newlines with empty pieces dropped, so a silent process gives an
    // empty list and a single message gives one line.
    QStringList errorLines;
};

// A socket file with nobody behind it, as a Keyloft that crashed leaves it.
bool plantStaleSocket(const QString &path)
{
    // A stream socket that is bound but never listens, so the file it creates accepts no
    // connection.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The path and its terminating zero must fit sun_path; the address was zero-initialised, so
    // copying fewer bytes than its size leaves the terminator in place.
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    // The bind creates the socket file. Closing without listen leaves that file on disk with
    // nothing behind it.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    // Success needs both the bind and the file actually being there.
    return bound && QFileInfo::exists(path);
}

// Connects to the socket as user 65534 and sends the bytes, in a child process. 0 when the
// child got through to the server; the server may have hung up at once.
int sendAsNobody(const QString &path, const QByteArray &bytes)
{
    // The address is built and length-checked before the fork, so the child only has to use it.
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return -1;
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    // Only the child changes identity; the test process keeps root for the chmod calls that
    // follow.
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe after fork.
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            ::_exit(3);
        ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        // Until the server hangs up, so that an accepted message would be read.
        const timeval patience { 10, 0 };
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        char answer = 0;
        ::recv(fd, &answer, 1, 0);
        ::_exit(0);
    }
    // The parent returns the child's exit code: 2 when the identity change failed, 3 when socket
    // or connect failed, 0 after sending. It returns -1 when the fork or the wait failed, or when
    // the child ended by a signal.
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    // For example, a server that refuses the peer after accepting it still gives 0 here, because
    // connect itself succeeded.
    return WEXITSTATUS(status);
}

} // namespace

// Keyloft started twice, as the desktop does for a map, a link or a key bound to it: the
// second start hands its request over to the first and ends. What the first did shows in
// its settings (the recent maps its real load writes) and its log.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test: a fresh home with message files and two settings, written before any
    // Keyloft process is started.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_home->installMessageFiles();
        App::IniWrite(QStringLiteral("LanguageId"), QStringLiteral("english"));
        App::IniWrite(QStringLiteral("compliance"), QStringLiteral("-1"));
        // The real folder, as the second start's working folder reads it.
        m_maps = QDir(m_home->path()).canonicalPath() + QStringLiteral("/maps");
        // The maps folder is the working folder of every started process (see start and run), so
        // bare file names in the tests resolve in it.
        QDir().mkpath(m_maps);
        // The space in "my map" checks that paths and URLs with an escaped space are handed over
        // whole.
        QVERIFY(QFile::copy(QStringLiteral(KEYLOFT_TEST_DATA "/maps/valid.keyloft"),
                            m_maps + QStringLiteral("/my map.keyloft")));
    }
    // Kills every process start() began, the listening first Keyloft included, and waits for each.
    // The next test's first start then finds no server still answering.
    void cleanup()
    {
        for (QProcess *process : std::as_const(m_running)) {
            process->kill();
            process->waitForFinished(ProcessMs);
        }
        qDeleteAll(m_running);
        m_running.clear();
        // The home goes last, after its processes have ended, since they write their settings and
        // log into it.
        m_home.reset();
    }

    // Each row gives the second start's argument and the file name expected at the head of the
    // recent maps.
    void handsOverAMap_data()
    {
        QTest::addColumn<QString>("argument"); // in the maps folder; "url" for a file:// URL
        QTest::addColumn<QString>("opened");
        const QString map = QStringLiteral("my map.keyloft");
        QTest::newRow("relative path") << map << map;
        QTest::newRow("file URL") << QStringLiteral("url") << map;
        // The recent map is the link's own name, not its target "my map.keyloft".
        QTest::newRow("symbolic link")
            << QStringLiteral("link.keyloft") << QStringLiteral("link.keyloft");
    }
    // The link is made in every row, but only the "symbolic link" row names it.
    void handsOverAMap()
    {
        QFETCH(QString, argument);
        QFETCH(QString, opened);
        const QString map = m_maps + QStringLiteral("/my map.keyloft");
        QVERIFY(QFile::link(map, m_maps + QStringLiteral("/link.keyloft")));
        if (argument == QStringLiteral("url"))
            argument = QUrl::fromLocalFile(map).toString(QUrl::FullyEncoded);
        // The second start may begin only once the first one listens.
        startFirst();
        const Outcome second = run({ argument });
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.errorLines, QStringList());
        // The first Keyloft loads the map asynchronously, so the check is repeated until its
        // settings show the path or the time runs out.
        QTRY_COMPARE_WITH_TIMEOUT(App::LastFilesFirst(), m_maps + QLatin1Char('/') + opened,
                                  ProcessMs);
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("brought to the front")), ProcessMs);
    }

    // The link is logged as given, with its percent escapes kept.
    void handsOverALinkOrNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("logged");
        QTest::newRow("keyloft link")
            << QStringList { QStringLiteral("keyloft://map/open?id=3&name=a%20b") }
            << QStringLiteral("deepLink keyloft://map/open?id=3&name=a%20b");
        QTest::newRow("nothing: to the front") << QStringList() << QString();
    }
    // Either argument list, even an empty one, brings the running window forward.
    void handsOverALinkOrNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, logged);
        startFirst();
        QCOMPARE(run(arguments).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("brought to the front")), ProcessMs);
        // With no argument nothing at all is handed over, so no external-event line may appear.
        if (logged.isEmpty())
            QVERIFY(!logHas(QStringLiteral("[cApplicationExternalEventLinux]")));
        else
            QVERIFY(logHas(logged));
        // Neither a link nor an empty start opens a map.
        QCOMPARE(App::LastFilesFirst(), QString());
    }

    // Refused by the second start itself, or ignored: the first sees nothing of it, as the
    // request handed over after it shows.
    void refusesOrIgnores_data()
    {
        // File arguments that cannot be opened end with exit code 2 and one line on standard
        // error. Links that are not keyloft ones end with 0 and say nothing.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("saysWhy");
        QTest::newRow("missing file") << QStringLiteral("gone.keyloft") << 2 << true;
        QTest::newRow("file URL to no file")
            << QStringLiteral("file:///nowhere/gone.keyloft") << 2 << true;
        QTest::newRow("folder") << QStringLiteral(".") << 2 << true;
        QTest::newRow("dangling link") << QStringLiteral("dangling.keyloft") << 2 << true;
        QTest::newRow("web link") << QStringLiteral("https://example.com/my.keyloft") << 0 << false;
        QTest::newRow("other scheme") << QStringLiteral("mailto:someone@example.com") << 0 << false;
        // The scheme is matched case by case, so "Keyloft" and "KEYLOFT" are ignored like any
        // other scheme.
        QTest::newRow("capitalised scheme") << QStringLiteral("Keyloft://map") << 0 << false;
        QTest::newRow("upper-case scheme") << QStringLiteral("KEYLOFT://map") << 0 << false;
    }
    void refusesOrIgnores()
    {
        QFETCH(QString, argument);
        QFETCH(int, exitCode);
        QFETCH(bool, saysWhy);
        // The target none.keyloft is never created, so the link dangles.
        QVERIFY(QFile::link(m_maps + QStringLiteral("/none.keyloft"),
                            m_maps + QStringLiteral("/dangling.keyloft")));
        startFirst();
        const Outcome second = run({ argument });
        QCOMPARE(second.exitCode, exitCode);
        QCOMPARE(second.errorLines.size(), saysWhy ? 1 : 0);

        // A deep link sent afterwards gives the first Keyloft a known message to wait for. Finding
        // exactly one external-event line then proves the first argument delivered nothing.
        QCOMPARE(run({ QStringLiteral("keyloft://after") }).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("deepLink keyloft://after")), ProcessMs);
        QCOMPARE(logText().count(QStringLiteral("[cApplicationExternalEventLinux]")), 1);
        QCOMPARE(App::LastFilesFirst(), QString());
    }

    // keyloft --run MAP TITLE runs that shortcut as a click would: in the running Keyloft
    // with its map open, after opening its map there, or in a Keyloft it starts. After "--" a
    // title may begin with "-", even one that is an option of Keyloft's or of Qt's.
    void runsAShortcut_data()
    {
        QTest::addColumn<QString>("firstOpens"); // "none": no Keyloft runs before
        QTest::addColumn<QStringList>("title"); // the arguments after the map
        // The address that the shortcut should open, as RecordingOpener records it.
        QTest::addColumn<QByteArray>("opened");
        const QStringList ship { QStringLiteral("Ship it") };
        const QByteArray shipped("https://example.org/ship");
        const QStringList version { QStringLiteral("--"), QStringLiteral("-v") };
        const QStringList reverse { QStringLiteral("--"), QStringLiteral("-reverse") };
        const QByteArray dashed("https://example.org/dash");
        QTest::newRow("its map open") << QStringLiteral("runs.keyloft") << ship << shipped;
        QTest::newRow("another map open") << QStringLiteral("my map.keyloft") << ship << shipped;
        QTest::newRow("no Keyloft running") << QStringLiteral("none") << ship << shipped;
        // "--" ends option parsing, so "-v" reaches the second start as a title rather than as an
        // option.
        QTest::newRow("title -v after --") << QStringLiteral("runs.keyloft") << version << dashed;
        QTest::newRow("title -reverse after --, no Keyloft running")
            << QStringLiteral("none") << reverse << QByteArray("https://example.org/reverse");
    }
    void runsAShortcut()
    {
        QFETCH(QString, firstOpens);
        QFETCH(QStringList, title);
        QFETCH(QByteArray, opened);
        // Each row reads the address that was opened from the file named by opener.Opened().
        const RecordingOpener opener(*m_home);
        const QString map = writeRunMap();
        const QStringList command =
            QStringList { QStringLiteral("--run"), QStringLiteral("runs.keyloft") } + title;
        // With nothing running, the --run start itself becomes the Keyloft and must still be
        // running after it has opened the address.
        if (firstOpens == QStringLiteral("none")) {
            QProcess *first = start(command);
            QTRY_COMPARE_WITH_TIMEOUT(readBytes(opener.Opened()), opened, ProcessMs);
            QCOMPARE(first->state(), QProcess::Running);
            return;
        }
        // Waiting for the first map to be recorded as recent makes sure the first Keyloft has
        // loaded it before the run is handed over.
        startFirst({ m_maps + QLatin1Char('/') + firstOpens });
        QTRY_COMPARE_WITH_TIMEOUT(App::LastFilesFirst(), m_maps + QLatin1Char('/') + firstOpens,
                                  ProcessMs);
        const Outcome second = run(command);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.errorLines, QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(readBytes(opener.Opened()), opened, ProcessMs);
        // In every remaining row, runs.keyloft ends up as the most recent map, whether it was
        // already open or was opened for the run.
        QCOMPARE(App::LastFilesFirst(), map);
    }

    // The window stays where it is for a run that asks nothing, and comes forward for one
    // that asks before it runs.
    void aRunThatAsksComesForward()
    {
        const RecordingOpener opener(*m_home);
        const QString map = writeRunMap();
        startFirst({ map });
        QTRY_COMPARE_WITH_TIMEOUT(App::LastFilesFirst(), map, ProcessMs);
        // The map is given here as an absolute path, not a name in the working folder.
        QCOMPARE(run({ QStringLiteral("--run"), map, QStringLiteral("Ship it") }).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(opener.Opened()), ProcessMs);
        // The run has already opened its address, so the log's lack of the line shows the window
        // stayed where it was.
        QVERIFY(!logHas(QStringLiteral("brought to the front")));
        // Removing the record lets the end of the test show that the asking run has opened nothing
        // yet.
        QVERIFY(QFile::remove(opener.Opened()));

        const Outcome asking = run({ QStringLiteral("--run"), map, QStringLiteral("Ask first") });
        // On failure, the second start's error lines are printed.
        QVERIFY2(asking.exitCode == 0, qPrintable(asking.errorLines.join(u'\n')));
        // Nothing ever answers the question, so the window comes forward while the address stays
        // unopened.
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("brought to the front")), ProcessMs);
        QVERIFY(!QFileInfo::exists(opener.Opened()));
    }

    // A run without a launch token is handed over, or refused, before the second start looks
    // for a display: it needs none.
    void runsWithoutADisplay_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("exitCode");
        // "Ship" names no shortcut in the run map, so that row is refused with exit code 2.
        QTest::newRow("handed over") << QStringLiteral("Ship it") << 0;
        QTest::newRow("refused") << QStringLiteral("Ship") << 2;
    }
    void runsWithoutADisplay()
    {
        QFETCH(QString, title);
        QFETCH(int, exitCode);
        const RecordingOpener opener(*m_home);
        const QString map = writeRunMap();
        startFirst({ map });
        QTRY_COMPARE_WITH_TIMEOUT(App::LastFilesFirst(), map, ProcessMs);
        // Forces the X11 platform with empty display variables, so a second start that looked for
        // a display would fail to find one.
        const ScopedEnv x11("QT_QPA_PLATFORM", "xcb");
        const ScopedEnv noDisplay("DISPLAY", QByteArray());
        const ScopedEnv noWayland("WAYLAND_DISPLAY", QByteArray());
        const Outcome second = run({ QStringLiteral("--run"), map, title });
        QCOMPARE(second.exitCode, exitCode);
        // A refusal is one error line; a hand-over is silent.
        QCOMPARE(second.errorLines.size(), exitCode == 0 ? 0 : 1);
        if (exitCode == 0)
            QTRY_COMPARE_WITH_TIMEOUT(readBytes(opener.Opened()),
                                      QByteArray("https://example.org/ship"), ProcessMs);
    }

    // Refused by the second start, one line saying why: nothing is handed over, nothing runs.
    void refusesARun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QString map = QStringLiteral("runs.keyloft");
        // No record in the run map has the title "Ship".
        QTest::newRow("title of no shortcut")
            << QStringList { QStringLiteral("--run"), map, QStringLiteral("Ship") };
        // Records 0 and 2 share the title "Twice", so the title names no single shortcut.
        QTest::newRow("title of two shortcuts")
            << QStringList { QStringLiteral("--run"), map, QStringLiteral("Twice") };
        QTest::newRow("no such map")
            << QStringList { QStringLiteral("--run"), QStringLiteral("gone.keyloft"),
                             QStringLiteral("Ship it") };
        // "junk" exists but holds text, not a map.
        QTest::newRow("no map") << QStringList { QStringLiteral("--run"), QStringLiteral("junk"),
                                                 QStringLiteral("Ship it") };
        // --run with a map but no title.
        QTest::newRow("no title") << QStringList { QStringLiteral("--run"), map };
        for (const char *special : { "pipe.keyloft", "zero.keyloft", "huge.keyloft" })
            QTest::newRow(special)
                << QStringList { QStringLiteral("--run"), QString::fromLatin1(special),
                                 QStringLiteral("Ship it") };
    }
    void refusesARun()
    {
        QFETCH(QStringList, arguments);
        const RecordingOpener opener(*m_home);
        writeRunMap();
        // Every special file lives in the maps folder, next to the real run map.
        QVERIFY(writeBytes(m_maps + QStringLiteral("/junk"), "not a map"));
        // Never read as maps: a pipe, a device and a file over the size cap.
        QCOMPARE(
            ::mkfifo(QFile::encodeName(m_maps + QStringLiteral("/pipe.keyloft")).constData(), 0600),
            0);
        // Reading through this link would never reach an end of file.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_maps + QStringLiteral("/zero.keyloft")));
        QFile huge(m_maps + QStringLiteral("/huge.keyloft"));
        // Resizing makes a file of 257 << 20 = 269,484,032 bytes, that is 257 MiB, without writing
        // its contents.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(257) << 20));
        huge.close();
        startFirst();
        const Outcome second = run(arguments);
        // A refused run ends like a refused file: exit code 2 and one line.
        QCOMPARE(second.exitCode, 2);
        QCOMPARE(second.errorLines.size(), 1);

        // As in refusesOrIgnores, a later link shows the refused run handed nothing over.
        QCOMPARE(run({ QStringLiteral("keyloft://after") }).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("deepLink keyloft://after")), ProcessMs);
        QCOMPARE(logText().count(QStringLiteral("[cApplicationExternalEventLinux]")), 1);
        // The missing record file proves no shortcut ran.
        QVERIFY(!QFileInfo::exists(opener.Opened()));
    }

    void replacesAStaleSocket()
    {
        // The socket path is planted before any Keyloft starts, so the first start finds a file
        // that no one answers on.
        const QString path = InstanceChannel::socketPath();
        QVERIFY(plantStaleSocket(path));
        auto *first = start({});
        // A connection that succeeds shows a live listener has replaced the dead file.
        QTRY_VERIFY_WITH_TIMEOUT(answers(path), ProcessMs);
        QCOMPARE(first->state(), QProcess::Running);
        // The new listener takes hand-overs like any other.
        QCOMPARE(run({ m_maps + QStringLiteral("/my map.keyloft") }).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(App::LastFilesFirst(), m_maps + QStringLiteral("/my map.keyloft"),
                                  ProcessMs);
    }

    // A folder in the socket's place: an empty one goes, one with something in it is named
    // and the start ends. Never does a Keyloft run beside another.
    void aFolderInTheSocketsPlace_data()
    {
        QTest::addColumn<bool>("empty");
        // Set on a row, the runtime folder ends in "/", which the refusal line must not double.
        QTest::addColumn<bool>("slash"); // XDG_RUNTIME_DIR ends with "/"
        QTest::newRow("empty") << true << false;
        QTest::newRow("not empty") << false << false;
        QTest::newRow("not empty, runtime folder ending with /") << false << true;
    }
    void aFolderInTheSocketsPlace()
    {
        QFETCH(bool, empty);
        QFETCH(bool, slash);
        // The socket path is read only after the runtime variable has been changed.
        const ScopedEnv runtime("XDG_RUNTIME_DIR", qgetenv("XDG_RUNTIME_DIR") + (slash ? "/" : ""));
        const QString path = InstanceChannel::socketPath();
        QVERIFY(QDir().mkpath(path));
        // A file inside makes the folder non-empty.
        if (!empty)
            QVERIFY(writeBytes(path + QStringLiteral("/kept"), "mine"));
        if (!empty) {
            // This start has no Keyloft to hand over to. It must still end, with exit code 1
            // rather than the 2 of a refused argument.
            const Outcome refused = run({});
            QCOMPARE(refused.exitCode, 1);
            QCOMPARE(refused.errorLines.size(), 1);
            QVERIFY(refused.errorLines.first().contains(path));
            QVERIFY2(!refused.errorLines.first().contains(QStringLiteral("//")),
                     qPrintable(refused.errorLines.first()));
            // The folder's content is left exactly as it was.
            QCOMPARE(readBytes(path + QStringLiteral("/kept")), QByteArray("mine"));
            return;
        }
        // An empty folder is replaced, and the start goes on to listen there.
        start({});
        QTRY_VERIFY_WITH_TIMEOUT(answers(path), ProcessMs);
        QCOMPARE(run({ m_maps + QStringLiteral("/my map.keyloft") }).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(App::LastFilesFirst(), m_maps + QStringLiteral("/my map.keyloft"),
                                  ProcessMs);
    }

    // Another user who reaches the socket (here it is opened to all) is cut off before anything
    // is read: nothing is delivered and the running Keyloft goes on.
    void refusesAnotherUser()
    {
        // Changing to another user needs root, so without it the test is skipped.
        if (::geteuid() != 0)
            QSKIP("acting as another user takes root");
        startFirst();
        const QString path = InstanceChannel::socketPath();
        // The socket begins owner-only, and the test waits for that before widening it.
        QTRY_COMPARE_WITH_TIMEOUT(fileMode(path), 0600, ProcessMs);
        // A framed open request, built as a second start would build it, so only the peer's
        // identity can explain a refusal.
        const QByteArray message = InstanceChannel::frame(
            TExternalEventCallback(nullptr, QStringLiteral("openFile"),
                                   m_maps + QStringLiteral("/my map.keyloft"), QString())
                .getJsonStringEncode64()
                .toLatin1());
        // The home and the socket's folder become passable for others (0711) and the socket
        // writable by all (0666). The server's own check is then the only thing that stops the
        // other user.
        const QStringList folders { m_home->path(), QFileInfo(path).path() };
        for (const QString &folder : folders)
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0711) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        const int sent = sendAsNobody(path, message);
        // A later start takes only a private runtime folder.
        for (const QString &folder : folders)
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        // 0 means the connection was accepted before the server cut it off.
        QCOMPARE(sent, 0);

        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("refused a connection of another user")),
                                 ProcessMs);
        QCOMPARE(run({ QStringLiteral("keyloft://after") }).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("deepLink keyloft://after")), ProcessMs);
        // The single external-event line is the later link's, so the openFile request never
        // arrived.
        QCOMPARE(logText().count(QStringLiteral("[cApplicationExternalEventLinux]")), 1);
        QCOMPARE(App::LastFilesFirst(), QString());
        // The first process started in this test is the listener, and it is still running.
        QCOMPARE(m_running.first()->state(), QProcess::Running);
    }

    void twoStartedTogetherEndAsOne()
    {
        // Both start at once without waiting for either, so the two race for the socket.
        QProcess *a = start({});
        QProcess *b = start({});
        QTRY_VERIFY_WITH_TIMEOUT(
            a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning, ProcessMs);
        // Whichever ends first must have ended cleanly with 0, having handed over to the other.
        // The other then comes forward and keeps running.
        QProcess *ended = a->state() == QProcess::NotRunning ? a : b;
        QProcess *kept = ended == a ? b : a;
        QCOMPARE(ended->exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("brought to the front")), ProcessMs);
        QCOMPARE(kept->state(), QProcess::Running);
    }

    // A peer that announces more than the cap is cut off; the running Keyloft goes on.
    void cutsOffAnOversizedMessage()
    {
        startFirst();
        // A raw peer speaks the framed protocol directly, without going through a second start.
        QLocalSocket peer;
        peer.connectToServer(InstanceChannel::socketPath());
        QVERIFY(peer.waitForConnected(ProcessMs));
        // The frame announces one byte more than InstanceChannel::MaxMessage.
        peer.write(InstanceChannel::frame(QByteArray(InstanceChannel::MaxMessage + 1, 'A')));
        // The server hangs up rather than waiting for the rest of the message.
        QVERIFY(peer.waitForDisconnected(ProcessMs));
        QCOMPARE(run({ QStringLiteral("keyloft://after") }).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("deepLink keyloft://after")), ProcessMs);
        // The log names why the peer was cut off.
        QVERIFY(logHas(QStringLiteral("over the size cap")));
    }

private:
    // The process belongs to m_running until cleanup deletes it. Nothing here waits for it to
    // start.
    QProcess *start(const QStringList &arguments)
    {
        auto *process = new QProcess;
        m_running.append(process);
        process->setWorkingDirectory(m_maps);
        process->start(keyloft(), arguments);
        return process;
    }
    // A map whose shortcut "Ship it" opens an address, "Ask first" too after a question, "-v"
    // and "-reverse" other addresses, and two shortcuts of one title.
    QString writeRunMap() const
    {
        // The file is rewritten on each call, so every test using it starts from these records.
        const QString path = m_maps + QStringLiteral("/runs.keyloft");
        const QString on = QStringLiteral("-1");
        // Records hold text fields; "on" is the value given to each flag that is set.
        writeMap(
            path,
            { recordOf({ { "id", QStringLiteral("0") }, { "title", QStringLiteral("Twice") } }),
              recordOf({ { "id", QStringLiteral("1") },
                         { "title", QStringLiteral("Ship it") },
                         { "opendo", on },
                         { "open", QStringLiteral("https://example.org/ship") } }),
              recordOf({ { "id", QStringLiteral("2") }, { "title", QStringLiteral("Twice") } }),
              recordOf({ { "id", QStringLiteral("3") },
                         { "title", QStringLiteral("Ask first") },
                         { "confirmationdialog", on },
                         { "opendo", on },
                         { "open", QStringLiteral("https://example.org/asked") } }),
              recordOf({ { "id", QStringLiteral("4") },
                         { "title", QStringLiteral("-v") },
                         { "opendo", on },
                         { "open", QStringLiteral("https://example.org/dash") } }),
              recordOf({ { "id", QStringLiteral("5") },
                         { "title", QStringLiteral("-reverse") },
                         { "opendo", on },
                         { "open", QStringLiteral("https://example.org/reverse") } }) });
        return path;
    }
    // The first Keyloft, listening.
    void startFirst(const QStringList &arguments = {})
    {
        // The socket file appearing is taken as the sign that the first Keyloft is listening.
        QProcess *first = start(arguments);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(InstanceChannel::socketPath()), ProcessMs);
        QCOMPARE(first->state(), QProcess::Running);
    }
    // Blocks until the process ends. If it does not end within ProcessMs, it is killed and the
    // default Outcome is returned: -1 with no lines.
    Outcome run(const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(m_maps);
        process.start(keyloft(), arguments);
        if (!process.waitForFinished(ProcessMs)) {
            process.kill();
            process.waitForFinished(ProcessMs);
            return {};
        }
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        // A crash gives -1 whatever code the process reported.
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                 errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts) };
    }
    // A stale socket file refuses the connection, so this is true only when a listener is there.
    // Each try is capped at one second.
    static bool answers(const QString &path)
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        return probe.waitForConnected(1000);
    }
    QString logText() const
    {
        // The log is read fresh on each call, so repeated checks see lines that arrived since the
        // last read.
        return QString::fromUtf8(
            readBytes(m_home->file(QStringLiteral(".local/share/Keyloft/Keyloft.log"))));
    }
    bool logHas(const QString &text) const { return logText().contains(text); }

    // Never the user's display, however the test is started.
    const ScopedEnv m_offscreen { "QT_QPA_PLATFORM", "offscreen" };
    // Made fresh in init and dropped in cleanup.
    std::unique_ptr<TestHome> m_home;
    // The canonical path of the maps folder, so that paths compared with the recent maps match
    // what a started process resolves.
    QString m_maps;
    // Every process start() began, killed and deleted in cleanup.
    QList<QProcess *> m_running;
};

// The test process itself shows no window; each Keyloft runs as a child process.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
