// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <sys/types.h>

// The local channel through which a second start hands its request to the running Keyloft:
// a socket only the user can reach, carrying length-prefixed messages of capped size.
namespace InstanceChannel {

// A larger announced length ends the connection.
inline constexpr int MaxMessage = 64 * 1024;
// The length before each message: four bytes, most significant first.
inline constexpr int HeaderSize = sizeof(quint32);

// The socket file in the user's runtime folder; empty when there is no private one.
QString socketPath();
// Held while a start decides whether it is the first.
QString lockPath();

// The message with its length before it.
QByteArray frame(const QByteArray &aMessage);

enum class Take { Incomplete, Taken, TooLarge };
// Takes the first whole message off the front of aBuffer.
Take takeMessage(QByteArray &aBuffer, QByteArray *aMessage);

// True when the process at the other end of the connected socket runs as aUid.
bool peerIsUser(qintptr aSocketDescriptor, uid_t aUid);

} // namespace InstanceChannel
