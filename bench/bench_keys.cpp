// SPDX-License-Identifier: GPL-3.0-or-later
// Key press to effect on maps of 200 to 50,000 shortcuts, through an X server of the
// benchmark's own: an XTest key press reaches Keyloft's window, whose shortcut for that key (the
// map's last two) starts an opener or sets the clipboard. The floor is a plain Qt window of as
// many plain tiles whose QShortcut for the key does the same.
//   opener:    (2,000) from the press to the opener's start, as the opener itself
//              (bench_stamp, KEYLOFT_OPENER) writes it.
//   clipboard: (200, 10,000, 50,000) from the press to the X server's notice that the
//              clipboard has a new owner.
// Each case prints its verdict against its goal.
// Run: build-release/bench/bench_keys   (PAIRS, default 11, pairs per case)
#include "benchdisplay.h"
#include "benchmap.h"
#include "floortile.h"
#include "paintclock.h"
#include "paired.h"

#include "common/TestMainWindowHome.h"
#include "common/TestXInput.h"
#include "mainwindow/mainform.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QShortcut>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>

#include <poll.h>

namespace {

constexpr QSize WindowSize(860, 790);
const QString ClipboardText = QStringLiteral("Best regards");
const QStringList OpenerKeys = { QStringLiteral("Control_L"), QStringLiteral("Shift_L"),
                                 QStringLiteral("o") };
const QStringList ClipboardKeys = { QStringLiteral("Control_L"), QStringLiteral("Shift_L"),
                                    QStringLiteral("c") };

// The clock bench_stamp reads.
qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Notes when the X server gives the clipboard a new owner, on a connection and a thread of its
// own: the time is taken when the server says so, whatever the interface thread is doing.
class ClipboardWatch
{
public:
    ClipboardWatch()
        : m_display(XOpenDisplay(nullptr))
    {
        int error = 0;
        if (!m_display || !XFixesQueryExtension(m_display, &m_eventBase, &error))
            return;
        XFixesSelectSelectionInput(m_display, DefaultRootWindow(m_display),
                                   XInternAtom(m_display, "CLIPBOARD", False),
                                   XFixesSetSelectionOwnerNotifyMask);
        XFlush(m_display);
        m_thread = std::thread([this] { run(); });
    }
    ~ClipboardWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool isValid() const { return m_thread.joinable(); }
    void reset() { m_setAt = 0; }
    // Monotonic nanoseconds of the first change since reset; 0 before it.
    qint64 setAt() const { return m_setAt; }

private:
    void run()
    {
        pollfd connection { ConnectionNumber(m_display), POLLIN, 0 };
        while (!m_stop) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                qint64 unset = 0;
                if (event.type == m_eventBase + XFixesSelectionNotify)
                    m_setAt.compare_exchange_strong(unset, monotonicNs());
            }
            poll(&connection, 1, 50);
        }
    }

    Display *m_display;
    int m_eventBase = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<qint64> m_setAt { 0 };
    std::thread m_thread;
};

// Brings a window to the front with the keyboard, and lets what that repaints settle.
void activate(QWidget &window)
{
    window.raise();
    window.activateWindow();
    if (!runUntil([&] { return QApplication::activeWindow() == &window; }, 10000))
        qFatal("the window did not become active");
    runFor(100);
}

// Presses the keys and returns the milliseconds until effectAt, which returns the monotonic
// nanoseconds of the effect, or 0 while it has not happened.
double pressUntil(const TestXInput &input, const QStringList &keys,
                  const std::function<qint64()> &effectAt)
{
    const qint64 pressed = monotonicNs();
    if (!input.press(keys))
        qFatal("a key is on no key of the layout");
    if (!runUntil([&] { return effectAt() != 0; }, 10000))
        qFatal("the key press had no effect within 10 s");
    return double(effectAt() - pressed) / 1e6;
}

// A map of n shortcuts whose last two start the opener on stamp and set the clipboard, as
// Keyloft records and as the floor's.
std::pair<QStringList, QList<FloorShortcut>> keyMap(int n, const QString &stamp)
{
    auto [records, shortcuts] = BenchMap::plain(n - 2);
    const RecordPairs nothingAfter = { { "afteractionnothing", QStringLiteral("-1") } };
    records.append(BenchMap::record(n - 2,
                                    RecordPairs { { "shortcut", QStringLiteral("CTRL-MAJ-O") },
                                                  { "opendo", QStringLiteral("-1") },
                                                  { "open", stamp } }
                                        + nothingAfter));
    records.append(BenchMap::record(n - 1,
                                    RecordPairs { { "shortcut", QStringLiteral("CTRL-MAJ-C") },
                                                  { "clipboardpastedo", QStringLiteral("-1") },
                                                  { "clipboardpastetext", ClipboardText } }
                                        + nothingAfter));
    shortcuts.append(BenchMap::shortcut(n - 2));
    shortcuts.append(BenchMap::shortcut(n - 1));
    return { records, shortcuts };
}

// The map sizes and what is measured on each.
const struct
{
    int count;
    const char *name;
    // Measured where there is a goal.
    Paired::Goal opener;
    Paired::Goal clipboard;
} sizes[] = {
    { 200, "200", {}, Paired::Goal::plus(0.5) },
    { 2000, "2,000", Paired::Goal::plus(1), {} },
    { 10000, "10,000", {}, Paired::Goal::plus(0.5) },
    { 50000, "50,000", {}, Paired::Goal::plus(0.5) },
};

} // namespace

int main(int argc, char *argv[])
{
    XInitThreads();
    const BenchDisplay display(WindowSize);
    if (!display.isX()) {
        std::fputs("bench_keys needs Xvfb: run scripts/setup-deps.sh\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("keyloft.debug=false"));
    const TestMainWindowHome home;
    const QString stamper = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_stamp");
    qputenv("KEYLOFT_OPENER", stamper.toLocal8Bit());
    const QString stamp = home.file(QStringLiteral("opened"));

    const TestXInput input;
    ClipboardWatch clipboard;
    if (!input.isValid() || !clipboard.isValid()) {
        std::fputs("no XTest or XFixes on the X server\n", stderr);
        return 1;
    }
    const auto stamped = [&]() -> qint64 {
        QFile file(stamp);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    };
    const auto opener = [&](QWidget &window) {
        activate(window);
        QFile::remove(stamp);
        return pressUntil(input, OpenerKeys, stamped);
    };
    const auto clipboardSet = [&](QWidget &window) {
        activate(window);
        clipboard.reset();
        return pressUntil(input, ClipboardKeys, [&] { return clipboard.setAt(); });
    };

    std::printf("%s\n", display.description().constData());
    for (const auto &size : sizes) {
        const auto [records, shortcuts] = keyMap(size.count, stamp);
        const QString mapPath = home.file(QStringLiteral("keys.keyloft"));
        BenchMap::write(mapPath, records);

        const std::unique_ptr<TFmainform> window = BenchMap::openWindow(WindowSize, mapPath);
        if (!window)
            return 1;
        FloorWindow floor(BenchMap::floorGeometry(WindowSize));
        floor.rebuild(shortcuts);
        const auto *startOpener =
            new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+O")), &floor);
        QObject::connect(startOpener, &QShortcut::activated, &floor,
                         [&] { QProcess::startDetached(stamper, { stamp }); });
        const auto *copy = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")), &floor);
        QObject::connect(copy, &QShortcut::activated, &floor,
                         [] { QGuiApplication::clipboard()->setText(ClipboardText); });
        floor.show();

        if (size.opener.isSet())
            Paired::run(
                QByteArray("key to opener, ") + size.name, [&] { return opener(floor); },
                [&] { return opener(*window); }, size.opener);
        if (size.clipboard.isSet())
            Paired::run(
                QByteArray("key to clipboard, ") + size.name, [&] { return clipboardSet(floor); },
                [&] { return clipboardSet(*window); }, size.clipboard);
    }
    return 0;
}
