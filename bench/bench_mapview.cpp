// The map view of 200, 2,000 and 10,000 shortcuts in a 1600 x 1000 window, timed from the start
// of the work until the window's look has settled (old view deleted), next to a floor: a plain
// Qt window that shows as many painted tiles the simplest way.
//   refresh: TFmainform::refresh, which waits for its timer, reads the map file and rebuilds
//            the view; the floor reads its own file (plain JSON) and rebuilds at once.
//   view:    the rebuild alone, from a map and a list of shortcuts already read.
// Run: build-release/bench/bench_mapview   (PAIRS, default 11, pairs per case)
#include "benchdisplay.h"
#include "benchmap.h"
#include "floortile.h"
#include "paintclock.h"
#include "paired.h"

#include "common/TestMainWindowHome.h"
#include "documents/cMap.h"
#include "mainwindow/cMapView.h"
#include "mainwindow/mainform.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <cstdio>
#include <memory>

namespace {

constexpr QSize WindowSize(1600, 1000);

// The same n shortcuts as a Keyloft map and as the floor's file; returns their paths.
std::pair<QString, QString> writeMaps(const TestHome &home, int n)
{
    QStringList records;
    QList<FloorShortcut> shortcuts;
    for (int i = 0; i < n; ++i) {
        records.append(BenchMap::record(i));
        shortcuts.append(BenchMap::shortcut(i));
    }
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
        return widget->parentWidget() == window->ViewContent();
    };
    const auto inFloorView = [&](const QWidget *widget) {
        return widget->parentWidget() == floor.content();
    };
    // The old view goes through deferred delete: its teardown is part of the rebuild.
    const auto oldViewGone = [&] {
        return [old = QPointer<TMapView>(window->View())] { return old.isNull(); };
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

        const QList<FloorShortcut> shortcuts = FloorTile::read(floorPath);
        Paired::run(
            "view " + count,
            [&] { return floorClock.time([&] { floor.rebuild(shortcuts); }, inFloorView); },
            [&] {
                auto map = std::make_unique<TMap>(mapPath);
                return keyloftClock.time([&] { window->MapShow(std::move(map)); }, inKeyloftView,
                                         oldViewGone());
            });
    }
    return 0;
}
