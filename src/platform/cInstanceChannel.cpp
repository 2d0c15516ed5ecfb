// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cInstanceChannel.h"

#include <QDir>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace InstanceChannel {

QString socketPath()
{
    // Qt makes a private folder when XDG_RUNTIME_DIR is unset, and refuses one owned by
    // someone else.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    // XDG_RUNTIME_DIR may end with "/".
    return QDir(folder).filePath(QStringLiteral("keyloft-") + QString::number(::getuid())
                                 + QStringLiteral(".socket"));
}

QString lockPath()
{
    const QString socket = socketPath();
    return socket.isEmpty() ? QString() : socket + QStringLiteral(".lock");
}

QByteArray frame(const QByteArray &aMessage)
{
    QByteArray framed(HeaderSize, Qt::Uninitialized);
    qToBigEndian(quint32(aMessage.size()), framed.data());
    return framed + aMessage;
}

Take takeMessage(QByteArray &aBuffer, QByteArray *aMessage)
{
    if (aBuffer.size() < HeaderSize)
        return Take::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(aBuffer.constData());
    if (length > quint32(MaxMessage))
        return Take::TooLarge;
    if (aBuffer.size() < HeaderSize + qsizetype(length))
        return Take::Incomplete;
    *aMessage = aBuffer.mid(HeaderSize, length);
    aBuffer.remove(0, HeaderSize + length);
    return Take::Taken;
}

bool peerIsUser(qintptr aSocketDescriptor, uid_t aUid)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(aSocketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof credentials)
        return false;
    return credentials.uid == aUid;
}

} // namespace InstanceChannel
