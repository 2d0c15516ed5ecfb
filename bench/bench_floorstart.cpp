// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up floor: a bare window that builds plain tiles for the shortcuts of a plain JSON
// file and then shows, where Keyloft's window of that place and size shows its first ones. It
// runs until it is ended; bench/startup.sh watches the screen for its first tile.
// Usage: bench_floorstart [--title-area | --listen SOCKET] FILE LEFT TOP WIDTH HEIGHT
//   --title-area:    prints where the first tile's title lies on the screen ("x y w h") and
//                    exits.
//   --listen SOCKET: the summon floor. When a window of this program listens at SOCKET, asks
//                    it over QLocalSocket to come to the front and ends; else opens the window,
//                    which comes to the front whenever a later start asks it.
#include "floortile.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>

namespace {

// True when a window listening at path took the request.
bool summonRunning(const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("activate");
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(2000))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

void listenForSummons(QLocalServer *server, const QString &path, QWidget *window)
{
    QLocalServer::removeServer(path);
    if (!server->listen(path))
        qFatal("bench_floorstart: cannot listen at %s", qPrintable(path));
    QObject::connect(server, &QLocalServer::newConnection, window, [server, window] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, window, [socket, window] {
                socket->readAll();
                window->show();
                window->raise();
                window->activateWindow();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    const bool titleArea = arguments.removeOne(QStringLiteral("--title-area"));
    QString summonPath;
    if (arguments.size() == 7 && arguments.first() == QStringLiteral("--listen")) {
        summonPath = arguments.at(1);
        arguments = arguments.mid(2);
    }
    if (arguments.size() != 5) {
        std::fputs("usage: bench_floorstart [--title-area | --listen SOCKET] FILE LEFT TOP WIDTH "
                   "HEIGHT\n",
                   stderr);
        return 2;
    }
    if (!summonPath.isEmpty() && summonRunning(summonPath))
        return 0;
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
    QLocalServer server;
    if (!summonPath.isEmpty())
        listenForSummons(&server, summonPath, &window);
    window.show();
    return application.exec();
}
