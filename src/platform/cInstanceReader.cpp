// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cInstanceReader.h"

#include "core/cTx.h"
#include "platform/cInstanceChannel.h"

#include <QLocalSocket>

TInstanceReader::TInstanceReader(QLocalSocket *aSocket,
                                 std::function<void(const QByteArray &)> aOnMessage,
                                 QObject *aParent)
    : QObject(aParent)
    , FSocket(aSocket)
    , FOnMessage(std::move(aOnMessage))
{
    FSocket->setParent(this);
    FSilence.setSingleShot(true);
    FSilence.setInterval(SilenceMs);
    connect(&FSilence, &QTimer::timeout, FSocket, &QLocalSocket::abort);
    connect(FSocket, &QLocalSocket::readyRead, this, &TInstanceReader::readAvailable);
    connect(FSocket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    FSilence.start();
    readAvailable();
    if (FSocket->state() == QLocalSocket::UnconnectedState)
        deleteLater();
}

void TInstanceReader::readAvailable()
{
    FSilence.start();
    // Never more than one message and its header is held.
    constexpr qint64 Room = InstanceChannel::MaxMessage + InstanceChannel::HeaderSize;
    while (FSocket->bytesAvailable() > 0) {
        FBuffer += FSocket->read(Room - FBuffer.size());
        QByteArray message;
        InstanceChannel::Take taken;
        while ((taken = InstanceChannel::takeMessage(FBuffer, &message))
               == InstanceChannel::Take::Taken)
            FOnMessage(message);
        if (taken == InstanceChannel::Take::TooLarge) {
            Tx::logadd(QStringLiteral("[cInstanceReader] a message over the size cap: closed"));
            FSocket->abort();
            return;
        }
    }
}
