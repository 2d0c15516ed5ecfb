// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestXServer.h"

#include <QDeadlineTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

TestXServer::TestXServer(const QSize &screen)
{
    const QByteArray geometry =
        QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height()) + "x24";
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
        // A test killed on its timeout must not leave its server behind.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                 geometry.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (m_pid < 0) {
        ::close(pipeFds[0]);
        return;
    }

    // Xvfb writes its display number once it takes clients; end of file means it failed.
    QByteArray number;
    const QDeadlineTimer deadline(10000);
    pollfd ready { pipeFds[0], POLLIN, 0 };
    char c = 0;
    while (::poll(&ready, 1, deadline.remainingTime()) > 0 && ::read(pipeFds[0], &c, 1) == 1
           && c != '\n')
        number += c;
    ::close(pipeFds[0]);
    if (c == '\n' && !number.isEmpty())
        m_display = QLatin1Char(':') + QString::fromLatin1(number);
}

TestXServer::~TestXServer()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
}
