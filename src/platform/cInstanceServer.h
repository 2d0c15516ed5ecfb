// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>

// The running Keyloft's end of the single-instance channel. Connections from processes of
// other users are closed before anything is read; the others wait in the pending queue until
// the window's event source takes them.
class TInstanceServer : public QLocalServer
{
    Q_OBJECT

public:
    // The server lives as long as the application object, from before the window on.
    TInstanceServer();

    // Listens at aPath, the socket file readable and writable by the user alone.
    bool listenAt(const QString &aPath);
    // The server this process claimed, if it did.
    static TInstanceServer *claimed();

protected:
    void incomingConnection(quintptr aSocketDescriptor) override;
};
