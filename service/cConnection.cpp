// SPDX-License-Identifier: GPL-3.0-or-later
#include "cConnection.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using namespace std::chrono_literals;

// How long a refused client may go on sending before its connection closes anyway, and how
// long it may pause in between.
constexpr auto LingerTime = 1s;
// Each wait in linger lasts at most this, so a client that goes quiet ends the linger early.
constexpr auto LingerPause = 100ms;

using AddressOf = int (*)(int, sockaddr *, socklen_t *);

// Fills ip and port only when both the address query and the numeric lookup succeed; otherwise
// they are left as they were.
void describe(socket_t socket, AddressOf addressOf, std::string &ip, int &port)
{
    sockaddr_storage address {};
    socklen_t length = sizeof(address);
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (addressOf(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || getnameinfo(reinterpret_cast<sockaddr *>(&address), length, host, sizeof(host), service,
                       sizeof(service), NI_NUMERICHOST | NI_NUMERICSERV)
            != 0)
        return;
    ip = host;
    port = std::atoi(service);
}

} // namespace

TConnection::TConnection(socket_t socket, std::chrono::milliseconds readTimeout,
                         std::chrono::milliseconds writeTimeout)
    : m_socket(socket)
    , m_readTimeout(readTimeout)
    , m_writeTimeout(writeTimeout)
{ }

bool TConnection::waitForRequest(std::chrono::milliseconds timeout)
{
    // Bytes already buffered from an earlier recv count as a started request without polling.
    return m_begin < m_end || waitFor(POLLIN, timeout);
}

// Counting restarts from zero, and with m_inBody false a reached limit is reported as LargeHead.
void TConnection::beginRequest(Clock::time_point deadline, size_t headLimit)
{
    m_deadline = deadline;
    m_limit = headLimit;
    m_used = 0;
    m_inBody = false;
}

// The deadline is left as beginRequest set it, so head and body share one deadline.
void TConnection::beginBody(size_t bodyLimit)
{
    m_limit = bodyLimit;
    m_used = 0;
    m_inBody = true;
}

void TConnection::linger()
{
    ::shutdown(m_socket, SHUT_WR);
    const Clock::time_point until = Clock::now() + LingerTime;
    // Stops when the time is up, when a pause passes with nothing to read, or when recv returns 0
    // (the client closed) or an error.
    while (Clock::now() < until && waitFor(POLLIN, LingerPause)
           && ::recv(m_socket, m_buffer, sizeof(m_buffer), 0) > 0) { }
}

bool TConnection::is_readable() const { return m_begin < m_end || waitFor(POLLIN, readWait()); }

bool TConnection::is_writable() const { return waitFor(POLLOUT, m_writeTimeout); }

ssize_t TConnection::read(char *ptr, size_t size)
{
    // Once refused, every later read fails, so httplib cannot carry on with the request.
    if (m_refusal != Refusal::None)
        return -1;
    // Reaching the limit refuses only when more is asked for: with a headLimit of 8192 and 8192
    // bytes used, the next read refuses.
    if (m_used == m_limit) {
        m_refusal = m_inBody ? Refusal::LargeBody : Refusal::LargeHead;
        return -1;
    }
    if (m_begin == m_end) {
        if (Clock::now() >= m_deadline || !waitFor(POLLIN, readWait())) {
            m_refusal = Refusal::Slow;
            return -1;
        }
        const ssize_t received = ::recv(m_socket, m_buffer, sizeof(m_buffer), 0);
        // A closed connection (0) or an error (-1) is passed on without setting a refusal.
        if (received <= 0)
            return received;
        m_begin = 0;
        m_end = size_t(received);
    }
    // Bounded by the caller's size, the buffered bytes and the limit left: asking for 4096 with
    // 100 buffered and 50 left under the limit copies 50.
    const size_t count = std::min({ size, m_end - m_begin, m_limit - m_used });
    std::memcpy(ptr, m_buffer + m_begin, count);
    m_begin += count;
    m_used += count;
    return ssize_t(count);
}

ssize_t TConnection::write(const char *ptr, size_t size)
{
    if (!is_writable())
        return -1;
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE.
    return ::send(m_socket, ptr, size, MSG_NOSIGNAL);
}

void TConnection::get_remote_ip_and_port(std::string &ip, int &port) const
{
    describe(m_socket, ::getpeername, ip, port);
}

void TConnection::get_local_ip_and_port(std::string &ip, int &port) const
{
    describe(m_socket, ::getsockname, ip, port);
}

bool TConnection::waitFor(short events, std::chrono::milliseconds timeout) const
{
    pollfd descriptor { m_socket, events, 0 };
    int ready;
    do {
        // An interrupted poll starts again with the full timeout.
        ready = ::poll(&descriptor, 1, int(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

std::chrono::milliseconds TConnection::readWait() const
{
    // Rounding up makes 0.4 ms left a wait of 1 ms rather than none; past the deadline the clamp
    // gives 0, and 2500 ms left with a 1000 ms read timeout gives 1000.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now());
    return std::clamp(left, 0ms, m_readTimeout);
}
