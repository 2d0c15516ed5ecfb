// SPDX-License-Identifier: GPL-3.0-or-later
// The map view of 200, 2,000 and 10,000 shortcuts in a 1600 x 1000 window, timed from the start
// of the work until the window's look has settled (the widgets the view retired deleted), next
// to a floor: a plain Qt window that shows as many painted tiles the simplest way.
//   refresh: TFmainform::refresh, which waits for its timer and shows the open map again (its
//            file read again only when something else wrote it); the floor reads its own file
//            (plain JSON) and rebuilds at once.
//   rebuild: the same without the timer's wait, from the moment it ends.
//   view:    the view built anew, from a map and a list of shortcuts already read.
//   open:    (10,000) as at start-up: the map file read and its view built; the floor reads
//            its file and rebuilds.
//   save:    (10,000) one shortcut's title changed and saved as the shortcut editor saves it,
//            until the tile shows it; the floor writes its file and rebuilds.
// Run: build-release/bench/bench_mapview   (PAIRS, default 11, pairs per case)
#include "benchdisplay.h"
#include "benchmap.h"
#include "floortile.h"
#include "paintclock.h"
#include "paired.h"

#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>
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

} // namespace

int main(int argc, char *argv[])
{
    const BenchDisplay display(WindowSize);
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("keyloft.debug=false"));
    const TestMainWindowHome home;

    const std::unique_ptr<TFmainform> window = BenchMap::openWindow(WindowSize, QString());
    if (!window)
        return 1;
    FloorWindow floor(BenchMap::floorGeometry(WindowSize));
    floor.show();
    PaintClock keyloftClock(window.get());
    PaintClock floorClock(&floor);
    const auto inKeyloftView = [&](const QWidget *widget) {
        return window->ViewContent()->isAncestorOf(widget);
    };
    const auto inFloorView = [&](const QWidget *widget) {
        return widget->parentWidget() == floor.content();
    };
    // What the view retires goes through deferred delete: its teardown is part of the rebuild.
    const auto oldViewGone = [&] {
        return [old = TestMapWindow::builtView(window.get())] { return old.isNull(); };
    };

    std::printf("%s; window %d x %d\n", display.description().constData(), WindowSize.width(),
                WindowSize.height());
    for (const int n : { 200, 2000, 10000 }) {
        const auto [mapPath, floorPath] = writeMaps(home, n);
        const QByteArray count = QByteArray::number(n);
        window->MapShow(std::make_unique<TMap>(mapPath));
        Paired::run(
            "refresh " + count,
            [&] {
                return floorClock.time([&] { floor.rebuild(FloorTile::read(floorPath)); },
                                       inFloorView);
            },
            [&] {
                return keyloftClock.time([&] { window->refresh(); }, inKeyloftView, oldViewGone());
            });

        Paired::run(
            "rebuild " + count,
            [&] {
                return floorClock.time([&] { floor.rebuild(FloorTile::read(floorPath)); },
                                       inFloorView);
            },
            [&] {
                return keyloftClock.time([&] { window->refreshNow(); }, inKeyloftView,
                                         oldViewGone());
            });

        QList<FloorShortcut> shortcuts = FloorTile::read(floorPath);
        Paired::run(
            "view " + count,
            [&] { return floorClock.time([&] { floor.rebuild(shortcuts); }, inFloorView); },
            [&] {
                auto map = std::make_unique<TMap>(mapPath);
                return keyloftClock.time([&] { window->MapShow(std::move(map)); }, inKeyloftView,
                                         oldViewGone());
            });
        if (n != 10000)
            continue;

        Paired::run(
            "open " + count,
            [&] {
                return floorClock.time([&] { floor.rebuild(FloorTile::read(floorPath)); },
                                       inFloorView);
            },
            [&] {
                return keyloftClock.time([&] { window->MapShow(std::make_unique<TMap>(mapPath)); },
                                         inKeyloftView, oldViewGone());
            });

        // The second shortcut, in the first column: each save gives it another title.
        int saves = 0;
        Paired::run(
            "save " + count,
            [&] {
                shortcuts[1].title = QStringLiteral("Saved ") + QString::number(++saves);
                return floorClock.time(
                    [&] {
                        if (!FloorTile::write(floorPath, shortcuts))
                            qFatal("cannot write %s", qPrintable(floorPath));
                        floor.rebuild(shortcuts);
                    },
                    inFloorView);
            },
            [&] {
                const QString title = QStringLiteral("Saved ") + QString::number(++saves);
                TJson record(window->MapCur()->DataGet(QStringLiteral("1")));
                record.DataSet(QStringLiteral("title"), title);
                const auto showsTitle = [&](const QWidget *widget) {
                    const auto *tile = qobject_cast<const TShortcut *>(widget);
                    return tile && tile->Title() == title;
                };
                // What the editor's save does: the record into the open map, saved, and the
                // view's refresh asked for as the editor closes.
                return keyloftClock.time(
                    [&] {
                        window->MapCur()->UpdateShortcut(record.JSonString());
                        App::MapViewRefresh();
                    },
                    showsTitle, oldViewGone());
            });
    }
    return 0;
}
