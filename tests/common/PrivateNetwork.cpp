// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PrivateNetwork.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool writeProcFile(const char *path, const QByteArray &text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QString lastError(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ")
        + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString enterPrivateNetwork()
{
    const QByteArray uid = QByteArray::number(getuid());
    const QByteArray gid = QByteArray::number(getgid());
    // A user namespace of our own grants the right to make the network namespace; the same
    // ids inside keep the files ours.
    // Where user namespaces are shut off, root can still make the network namespace alone.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        if (!writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1")
            || !writeProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1"))
            return QStringLiteral("cannot map the user's ids");
    } else if (unshare(CLONE_NEWNET) != 0) {
        return lastError("unshare (user namespaces, or root, needed)");
    }
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq loopback {};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = probe >= 0 && ioctl(probe, SIOCGIFFLAGS, &loopback) == 0;
    if (up) {
        loopback.ifr_flags |= IFF_UP;
        up = ioctl(probe, SIOCSIFFLAGS, &loopback) == 0;
    }
    const QString error = up ? QString() : lastError("loopback up");
    if (probe >= 0)
        close(probe);
    return error;
}
