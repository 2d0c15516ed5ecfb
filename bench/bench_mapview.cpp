// SPDX-License-Identifier: GPL-3.0-or-later
// The map view of 200 to 50,000 shortcuts in a 1600 x 1000 window, timed from the start of the
// work until the window's look has settled (the widgets the view retired deleted), next to a
// floor: a plain Qt window, already shown, that shows as many painted tiles the simplest way.
//   refresh: (2,000) TFmainform::refresh, which waits for its timer and shows the open map
//            again (its file read again only when something else wrote it); the floor reads
//            its own file (plain JSON) and rebuilds at once.
//   save:    (200, 10,000, 50,000) one shortcut's title changed and saved as the shortcut
//            editor saves it, until the tile shows it; the floor writes its file and rebuilds.
// Each case prints its verdict against its goal.
// Run: build-release/bench/bench_mapview   (PAIRS, default 11, pairs per case)
#include "benchmap.h"
#include "floortile.h"
#include "paintclock.h"
#include "paired.h"
#include "windowbench.h"

#include "common/TestMapWindow.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"

#include <QApplication>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr QSize WindowSize(1600, 1000);

// The same n shortcuts as a Keyloft map and as the floor's file; returns their paths.
std::pair<QString, QString> writeMaps(const TestHome &home, int n)
{
    const auto [records, shortcuts] = BenchMap::plain(n);
    const QString stem = home.file(QStringLiteral("bench") + QString::number(n));
    const QString mapPath = stem + QStringLiteral(".keyloft");
    BenchMap::write(mapPath, records);
    const QString floorPath = stem + QStringLiteral(".json");
    if (!FloorTile::write(floorPath, shortcuts))
        qFatal("cannot write %s", qPrintable(floorPath));
    return { mapPath, floorPath };
}

// The map sizes and what is measured on each.
const struct
{
    int count;
    const char *name;
    // Measured where there is a goal.
    Paired::Goal refresh;
    Paired::Goal save;
} sizes[] = {
    { 200, "200", {}, Paired::Goal::times(1.3) },
    { 2000, "2,000", Paired::Goal::times(1.15), {} },
    { 10000, "10,000", {}, Paired::Goal::within(100) },
    { 50000, "50,000", {}, Paired::Goal::within(300) },
};

// Keyloft's window and the floor's, side by side, each with its clock.
class Windows
{
public:
    explicit Windows(TFmainform *window)
        : m_window(window)
        , m_floor(BenchMap::floorGeometry(WindowSize))
        , m_keyloftClock(window)
        , m_floorClock(&m_floor)
    {
        m_floor.show();
    }

    void show(const QString &mapPath, const QString &floorPath)
    {
        m_window->MapShow(std::make_unique<TMap>(mapPath));
        m_floor.rebuild(FloorTile::read(floorPath));
    }

    void refresh(const QByteArray &name, const QString &floorPath, const Paired::Goal &goal)
    {
        Paired::run(
            name,
            [&] {
                return m_floorClock.time([&] { m_floor.rebuild(FloorTile::read(floorPath)); },
                                         inFloorView());
            },
            [&] {
                return m_keyloftClock.time([&] { m_window->refresh(); }, inKeyloftView(),
                                           oldViewGone());
            },
            goal);
    }

    // The second shortcut, in the first column: each save gives it another title. Where the
    // goal is a multiple of the floor, the floor writes its file and rebuilds, as Keyloft's
    // save refreshes its view; where it is a time, the floor is only a reference and writes
    // its file and repaints the one tile (a rebuild of 50,000 plain tiles in a shown window
    // takes minutes).
    void save(const QByteArray &name, const QString &floorPath, const Paired::Goal &goal)
    {
        QList<FloorShortcut> shortcuts = FloorTile::read(floorPath);
        const bool rebuild = goal.kind == Paired::Goal::Kind::Times;
        int saves = 0;
        Paired::run(
            name,
            [&] {
                shortcuts[1].title = QStringLiteral("Saved ") + QString::number(++saves);
                FloorTile *tile = rebuild ? nullptr : floorTile(1);
                return m_floorClock.time(
                    [&] {
                        if (!FloorTile::write(floorPath, shortcuts))
                            qFatal("cannot write %s", qPrintable(floorPath));
                        if (rebuild)
                            m_floor.rebuild(shortcuts);
                        else
                            tile->retitle(shortcuts.at(1).title);
                    },
                    inFloorView());
            },
            [&] { return keyloftSave(QStringLiteral("Saved ") + QString::number(++saves)); }, goal);
    }

private:
    // The floor's tile of shortcut id: the content holds the tiles in the shortcuts' order.
    FloorTile *floorTile(int id) const
    {
        return static_cast<FloorTile *>(m_floor.content()->children().at(id));
    }

    // What the editor's save does: the record into the open map, saved, and the view's
    // refresh asked for as the editor closes; until the tile shows the title.
    double keyloftSave(const QString &title)
    {
        TJson record(m_window->MapCur()->DataGet(QStringLiteral("1")));
        record.DataSet(QStringLiteral("title"), title);
        const auto showsTitle = [&](const QWidget *widget) {
            const auto *tile = qobject_cast<const TShortcut *>(widget);
            return tile && tile->Title() == title;
        };
        return m_keyloftClock.time(
            [&] {
                m_window->MapCur()->UpdateShortcut(record.JSonString());
                App::MapViewRefresh();
            },
            showsTitle, oldViewGone());
    }

    std::function<bool(const QWidget *)> inKeyloftView() const
    {
        return
            [this](const QWidget *widget) { return m_window->ViewContent()->isAncestorOf(widget); };
    }
    std::function<bool(const QWidget *)> inFloorView() const
    {
        return
            [this](const QWidget *widget) { return widget->parentWidget() == m_floor.content(); };
    }
    // What the view retires goes through deferred delete: its teardown is part of the rebuild.
    std::function<bool()> oldViewGone() const
    {
        return [old = TestMapWindow::builtView(m_window)] { return old.isNull(); };
    }

    TFmainform *m_window;
    FloorWindow m_floor;
    PaintClock m_keyloftClock;
    PaintClock m_floorClock;
};

} // namespace

int main(int argc, char *argv[])
{
    const WindowBench bench(argc, argv, WindowSize);

    const std::unique_ptr<TFmainform> window = BenchMap::openWindow(WindowSize, QString());
    if (!window)
        return 1;
    Windows windows(window.get());
    std::printf("%s; window %d x %d\n", bench.display.description().constData(), WindowSize.width(),
                WindowSize.height());
    for (const auto &size : sizes) {
        const auto [mapPath, floorPath] = writeMaps(bench.home, size.count);
        windows.show(mapPath, floorPath);
        if (size.refresh.isSet())
            windows.refresh(QByteArray("map view refresh, ") + size.name, floorPath, size.refresh);
        if (size.save.isSet())
            windows.save(QByteArray("save one shortcut, ") + size.name, floorPath, size.save);
    }
    return 0;
}
