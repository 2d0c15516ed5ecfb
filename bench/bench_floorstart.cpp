// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up floor: a bare window showing the shortcuts of a plain JSON file as plain tiles,
// where Keyloft's window of that place and size shows its first ones. It runs until it is
// ended; bench/startup.sh watches the screen for its first tile.
// Usage: bench_floorstart [--title-area] FILE LEFT TOP WIDTH HEIGHT
//   --title-area: prints where the first tile's title lies on the screen ("x y w h") and exits.
#include "floortile.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    const bool titleArea = arguments.removeOne(QStringLiteral("--title-area"));
    if (arguments.size() != 5) {
        std::fputs("usage: bench_floorstart [--title-area] FILE LEFT TOP WIDTH HEIGHT\n", stderr);
        return 2;
    }
    const QRect geometry(arguments.at(1).toInt(), arguments.at(2).toInt(), arguments.at(3).toInt(),
                         arguments.at(4).toInt());
    const QList<FloorShortcut> shortcuts = FloorTile::read(arguments.at(0));
    if (titleArea) {
        const QRect area = FloorTile::firstTitleArea(shortcuts, geometry.size(),
                                                     FloorWindow::viewSize(geometry.size()))
                               .translated(geometry.topLeft());
        std::printf("%d %d %d %d\n", area.x(), area.y(), area.width(), area.height());
        return area.isEmpty() ? 1 : 0;
    }

    FloorWindow window(geometry);
    window.rebuild(shortcuts);
    window.show();
    return application.exec();
}
