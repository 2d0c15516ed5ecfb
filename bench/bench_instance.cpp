// SPDX-License-Identifier: GPL-3.0-or-later
// A second start while Keyloft runs on a map of 200 shortcuts, as a program of its own, on an
// Xvfb of the benchmark's own, in a home of its own and without a service:
//   summon: a second `keyloft`, from its process start until the running window, covered by
//           a black window, has come to the front and its first tile's title shows on the X
//           server; the floor is a plain Qt window of as many plain tiles (bench_floorstart
//           --listen) that a second start of its own summons over QLocalSocket.
//   run:    `keyloft --run MAP TITLE`, from its process start to the opener started
//           (bench_stamp, KEYLOFT_OPENER, writes when it started); the floor is a plain client
//           (bench_runclient) that sends the running Keyloft the same messages.
// Each case prints its verdict against its goal.
// Run: build-release/bench/bench_instance   (PAIRS, default 11, pairs per case)
#include "benchdisplay.h"
#include "benchmap.h"
#include "floortile.h"
#include "paintclock.h"
#include "paired.h"

#include "common/TestMainWindowHome.h"
#include "core/cAppSettings.h"
#include "platform/cExternalEventCallback.h"
#include "platform/cInstanceChannel.h"
#include "platform/cSingleInstance.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib's macros (None, Bool) would break the Qt headers.
#include "screenwatch.h"

namespace {

constexpr QSize WindowSize(860, 790);
const QString RunTitle = QStringLiteral("Run from the command line");
// Nothing listens there: no request leaves the machine.
const QByteArray NoService = "http://127.0.0.1:9/1x/";
// A tile takes one click a second: a quicker second one is taken for a double click.
constexpr int ClickGuardMs = 1100;

QByteArray inBin(const char *program)
{
    return QFile::encodeName(QStringLiteral(KEYLOFT_BIN_DIR "/") + QLatin1String(program));
}
QByteArray inBench(const char *program)
{
    return QFile::encodeName(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                             + QLatin1String(program));
}

// The clock bench_stamp reads.
qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The bytes `keyloft --run` sends when no desktop handed it an activation token.
QByteArray runMessages(const QString &mapPath)
{
    const TExternalEventCallback records[] = {
        { nullptr, SingleInstance::RunTokenEvent, QString(), QString() },
        { nullptr, SingleInstance::RunEvent, QFileInfo(mapPath).absoluteFilePath(), RunTitle },
    };
    QByteArray bytes;
    for (const TExternalEventCallback &record : records)
        bytes += InstanceChannel::frame(record.getJsonStringEncode64().toLatin1());
    return bytes;
}

// Starts the program, waits (without the event loop: nothing of this process needs to paint)
// until done() returns the monotonic nanoseconds of the effect, and until the program has
// ended well; returns the milliseconds from its start to the effect.
double timeStart(const QList<QByteArray> &arguments, const std::function<qint64()> &done)
{
    std::vector<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    const qint64 started = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        qFatal("bench_instance: cannot start %s", argv[0]);
    qint64 at = 0;
    while ((at = done()) == 0) {
        if (monotonicNs() - started > 10'000'000'000)
            qFatal("bench_instance: no effect of %s within 10 s", argv[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("bench_instance: %s failed", argv[0]);
    return double(at - started) / 1e6;
}

// What runs: Keyloft on its map, and the floor's window at its right.
struct Setup
{
    QRect keyloftGeometry;
    QRect floorGeometry;
    QString mapPath;
    QString stamp;
    // The messages `keyloft --run` sends, for the plain client.
    QString messages;
    QString floorSocket;
    // Where both windows show their first tile's title, in a window's coordinates.
    QRect title;
    QList<QByteArray> floorArguments;
};

// The map (its last shortcut starts the opener), the floor's file of the same shortcuts and
// Keyloft's settings, which open the map at start-up.
Setup prepare(const TestHome &home)
{
    Setup setup;
    setup.keyloftGeometry = QRect(QPoint(10, 10), WindowSize);
    setup.floorGeometry = BenchMap::floorGeometry(WindowSize);
    setup.mapPath = home.file(QStringLiteral("run.keyloft"));
    setup.stamp = home.file(QStringLiteral("opened"));
    setup.messages = home.file(QStringLiteral("messages"));
    setup.floorSocket = home.file(QStringLiteral("floor.socket"));
    auto [records, shortcuts] = BenchMap::plain(200);
    records.last() =
        BenchMap::record(199,
                         RecordPairs { { "title", RunTitle },
                                       { "opendo", QStringLiteral("-1") },
                                       { "open", setup.stamp },
                                       { "afteractionnothing", QStringLiteral("-1") } });
    shortcuts.last().title = RunTitle;
    BenchMap::write(setup.mapPath, records);
    const QString floorFile = home.file(QStringLiteral("floor.json"));
    QFile messages(setup.messages);
    if (!FloorTile::write(floorFile, shortcuts) || !messages.open(QIODevice::WriteOnly)
        || messages.write(runMessages(setup.mapPath)) < 0)
        qFatal("bench_instance: cannot write its files");
    setup.title =
        FloorTile::firstTitleArea(shortcuts, WindowSize, FloorWindow::viewSize(WindowSize));
    App::IniWrite(App::Setting::Left, QString::number(setup.keyloftGeometry.left()));
    App::IniWrite(App::Setting::Top, QString::number(setup.keyloftGeometry.top()));
    App::IniWrite(App::Setting::Width, QString::number(WindowSize.width()));
    App::IniWrite(App::Setting::Height, QString::number(WindowSize.height()));
    App::IniWrite(App::Setting::BootOption, QStringLiteral("2"));
    App::IniWrite(App::Setting::BootFullFilePath, setup.mapPath);
    const QRect &floor = setup.floorGeometry;
    setup.floorArguments = {
        inBench("bench_floorstart"),          "--listen",
        QFile::encodeName(setup.floorSocket), QFile::encodeName(floorFile),
        QByteArray::number(floor.left()),     QByteArray::number(floor.top()),
        QByteArray::number(floor.width()),    QByteArray::number(floor.height())
    };
    return setup;
}

void start(QProcess *process, const QList<QByteArray> &arguments)
{
    QStringList rest;
    for (const QByteArray &argument : arguments.mid(1))
        rest.append(QFile::decodeName(argument));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QFile::decodeName(arguments.first()), rest);
    if (!process->waitForStarted())
        qFatal("bench_instance: cannot start %s", arguments.first().constData());
}

// Both windows under a black cover, which a window coming to the front hides; each second start
// timed until its window's first title shows.
void summon(const Setup &setup)
{
    QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    QPalette black = cover.palette();
    black.setColor(QPalette::Window, Qt::black);
    cover.setPalette(black);
    cover.setAutoFillBackground(true);
    cover.setGeometry(setup.keyloftGeometry.united(setup.floorGeometry));
    cover.show();
    Display *x = XOpenDisplay(nullptr);
    const auto summoned = [&](const QList<QByteArray> &arguments, const QRect &window) {
        const QRect area = setup.title.translated(window.topLeft());
        const auto text = [&] {
            return ScreenWatch::brightPixels(x, area.x(), area.y(), area.width(), area.height());
        };
        cover.raise();
        if (!runUntil([&] { return text() == 0; }, 10000))
            qFatal("bench_instance: the cover does not hide the window");
        return timeStart(arguments, [&]() -> qint64 {
            return text() >= ScreenWatch::TextPixels ? monotonicNs() : 0;
        });
    };
    Paired::run(
        "summon: second start to the window repainted",
        [&] { return summoned(setup.floorArguments, setup.floorGeometry); },
        [&] { return summoned({ inBin("keyloft") }, setup.keyloftGeometry); },
        Paired::Goal::times(1.2));
    XCloseDisplay(x);
}

void run(const Setup &setup)
{
    const auto stamped = [&] {
        QFile file(setup.stamp);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : qint64(0);
    };
    const auto started = [&](const QList<QByteArray> &arguments) {
        runFor(ClickGuardMs);
        QFile::remove(setup.stamp);
        return timeStart(arguments, stamped);
    };
    Paired::run(
        "keyloft --run to opener started",
        [&] {
            return started({ inBench("bench_runclient"),
                             QFile::encodeName(InstanceChannel::socketPath()),
                             QFile::encodeName(setup.messages) });
        },
        [&] {
            return started(
                { inBin("keyloft"), "--run", QFile::encodeName(setup.mapPath), RunTitle.toUtf8() });
        },
        Paired::Goal::plus(10));
}

} // namespace

int main(int argc, char *argv[])
{
    const BenchDisplay display(WindowSize);
    if (!display.isX()) {
        std::fputs("bench_instance needs Xvfb: run scripts/setup-deps.sh\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("keyloft.debug=false"));
    // Its settings, message files and runtime folder are Keyloft's too.
    const TestMainWindowHome home;
    qputenv("KEYLOFT_OPENER", inBench("bench_stamp"));
    qputenv("KEYLOFT_SERVICE_URL", NoService);
    const Setup setup = prepare(home);

    QProcess keyloft;
    QProcess floor;
    start(&keyloft, { inBin("keyloft") });
    start(&floor, setup.floorArguments);
    const QString socket = InstanceChannel::socketPath();
    if (!runUntil(
            [&] { return QFileInfo::exists(socket) && QFileInfo::exists(setup.floorSocket); }))
        qFatal("bench_instance: keyloft or the floor does not listen");
    // Both windows show their maps before the first measure.
    runFor(2000);
    std::printf("%s; keyloft running with a map of 200 shortcuts\n",
                display.description().constData());
    summon(setup);
    run(setup);
    keyloft.terminate();
    floor.terminate();
    keyloft.waitForFinished();
    floor.waitForFinished();
    return 0;
}
