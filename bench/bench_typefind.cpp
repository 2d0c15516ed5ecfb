// SPDX-License-Identifier: GPL-3.0-or-later
// Type to find on a map of 2,000 shortcuts in a 1600 x 1000 window: one key press timed from its
// start until the window's look has settled, next to a floor: a plain Qt window of as many
// painted tiles that, at each press, sets every tile shown or hidden by whether its title holds
// what was typed, the simplest way.
//   repaint:   no key, the view only repainted whole: what a press that shows the tiles
//              again costs at the least on this display
//   type:      "7" typed on the whole view (542 of the 2,000 titles hold a 7)
//   backspace: the "7" taken back: every tile shows again
// Each typing case prints its verdict against its goal: within a frame (16 ms).
// Run: build-release/bench/bench_typefind   (PAIRS, default 11, pairs per case)
#include "benchmap.h"
#include "floortile.h"
#include "paintclock.h"
#include "paired.h"
#include "windowbench.h"

#include "mainwindow/mainform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr QSize WindowSize(1600, 1000);
constexpr int Shortcuts = 2000;
// Long enough for what a press set going to have painted.
constexpr int SettleMs = 150;
// The goal of a typed key: painted within a frame at 60 Hz.
constexpr double FrameMs = 16;

// The floor's typing: the text grows or shrinks, then every tile is shown or hidden.
class FloorFind : public QObject
{
public:
    // content holds only the floor's tiles.
    FloorFind(QWidget *window, const QWidget *content)
        : m_content(content)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace)
            m_text.chop(1);
        else
            m_text += key->text();
        for (QObject *child : m_content->children()) {
            auto *tile = static_cast<FloorTile *>(child);
            tile->setVisible(tile->shortcut().title.contains(m_text, Qt::CaseInsensitive));
        }
        return true;
    }

private:
    const QWidget *m_content;
    QString m_text;
};

} // namespace

int main(int argc, char *argv[])
{
    const WindowBench bench(argc, argv, WindowSize);

    const auto [records, shortcuts] = BenchMap::plain(Shortcuts);
    const QString mapPath = bench.home.file(QStringLiteral("bench.keyloft"));
    BenchMap::write(mapPath, records);
    const std::unique_ptr<TFmainform> window = BenchMap::openWindow(WindowSize, mapPath);
    if (!window)
        return 1;
    FloorWindow floor(BenchMap::floorGeometry(WindowSize));
    floor.rebuild(shortcuts);
    floor.show();
    const FloorFind floorFind(&floor, floor.content());
    runFor(SettleMs);

    PaintClock keyloftClock(window.get());
    PaintClock floorClock(&floor);
    const auto inKeyloftView = [&](const QWidget *widget) {
        return window->ViewContent()->isAncestorOf(widget);
    };
    const auto inFloorView = [&](const QWidget *widget) {
        return widget == floor.content() || floor.content()->isAncestorOf(widget);
    };
    // Each press goes where Qt delivers it: the window has no focused control.
    const auto press = [](QWidget *target, Qt::Key key) {
        QTest::keyClick(target, key);
        runFor(SettleMs);
    };
    const auto timedPress = [](PaintClock &clock, QWidget *target, Qt::Key key,
                               const std::function<bool(const QWidget *)> &shows) {
        return clock.time([&] { QTest::keyClick(target, key); }, shows);
    };

    std::printf("%s; window %d x %d, %d shortcuts\n", bench.display.description().constData(),
                WindowSize.width(), WindowSize.height(), Shortcuts);
    Paired::run(
        "type to find, 2,000: whole view repainted",
        [&] {
            return floorClock.time([&] { floor.findChild<QScrollArea *>()->widget()->update(); },
                                   inFloorView);
        },
        [&] { return keyloftClock.time([&] { window->ViewContent()->update(); }, inKeyloftView); });
    Paired::run(
        "type to find, 2,000: a letter",
        [&] {
            const double ms = timedPress(floorClock, &floor, Qt::Key_7, inFloorView);
            press(&floor, Qt::Key_Backspace);
            return ms;
        },
        [&] {
            const double ms = timedPress(keyloftClock, window.get(), Qt::Key_7, inKeyloftView);
            press(window.get(), Qt::Key_Backspace);
            return ms;
        },
        Paired::Goal::within(FrameMs));
    Paired::run(
        "type to find, 2,000: Backspace to all",
        [&] {
            press(&floor, Qt::Key_7);
            return timedPress(floorClock, &floor, Qt::Key_Backspace, inFloorView);
        },
        [&] {
            press(window.get(), Qt::Key_7);
            return timedPress(keyloftClock, window.get(), Qt::Key_Backspace, inKeyloftView);
        },
        Paired::Goal::within(FrameMs));
    return 0;
}
