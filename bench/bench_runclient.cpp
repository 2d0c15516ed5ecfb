// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of `keyloft --run`: a plain Qt client that sends the bytes of a file to a local
// socket and ends once they are written. bench_instance hands it what `keyloft --run` would send.
// Usage: bench_runclient SOCKET FILE
#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: bench_runclient SOCKET FILE\n", stderr);
        return 2;
    }
    QFile file(arguments.at(2));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QLocalSocket socket;
    socket.connectToServer(arguments.at(1));
    if (!socket.waitForConnected(1000))
        return 1;
    socket.write(file.readAll());
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(2000))
            return 1;
    }
    socket.disconnectFromServer();
    return 0;
}
