// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cInstanceServer.h"

#include "core/cTx.h"
#include "platform/cInstanceChannel.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

TInstanceServer::TInstanceServer()
    : QLocalServer(QCoreApplication::instance())
{ }

bool TInstanceServer::listenAt(const QString &aPath)
{
    setSocketOptions(QLocalServer::UserAccessOption);
    if (!listen(aPath))
        return false;
    // 0600: Qt's user-only option sets the owner's execute bit too.
    QFile::setPermissions(aPath, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

TInstanceServer *TInstanceServer::claimed()
{
    QCoreApplication *application = QCoreApplication::instance();
    return application
        ? application->findChild<TInstanceServer *>(QString(), Qt::FindDirectChildrenOnly)
        : nullptr;
}

void TInstanceServer::incomingConnection(quintptr aSocketDescriptor)
{
    if (!InstanceChannel::peerIsUser(qintptr(aSocketDescriptor), ::getuid())) {
        ::close(int(aSocketDescriptor));
        Tx::logadd(QStringLiteral("[cInstanceServer] refused a connection of another user"));
        return;
    }
    QLocalServer::incomingConnection(aSocketDescriptor);
}
