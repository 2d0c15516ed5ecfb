// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>

class QLocalSocket;

// Reads one connection of the single-instance channel as its bytes arrive and hands on each
// whole message. It goes, with its socket, when the peer is gone, after a message over the
// cap, or after a silence.
class TInstanceReader : public QObject
{
    Q_OBJECT

public:
    static constexpr int SilenceMs = 5000;

    // Takes over aSocket, which may already hold what the peer sent.
    TInstanceReader(QLocalSocket *aSocket, std::function<void(const QByteArray &)> aOnMessage,
                    QObject *aParent);

private:
    void readAvailable();

    QLocalSocket *FSocket;
    std::function<void(const QByteArray &)> FOnMessage;
    QByteArray FBuffer;
    QTimer FSilence;
};
