// SPDX-License-Identifier: GPL-3.0-or-later
#include "cHttpServer.h"

#include "cConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <limits>

namespace {

// Request line and header lines together.
constexpr size_t HeadMaxLength = 64 * 1024;
// Chunk sizes and line ends on top of the body of a chunked request.
constexpr size_t ChunkFraming = 64 * 1024;

// httplib answers a request on the worker thread that read it, so the answer can see how the
// reading went.
thread_local const TConnection *t_connection = nullptr;

std::chrono::milliseconds asDuration(time_t sec, time_t usec)
{
    return std::chrono::seconds(sec)
        + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(usec));
}

// The status for a request the connection stopped reading; 0 when it read it all.
int refusalStatus(TConnection::Refusal refusal)
{
    switch (refusal) {
    case TConnection::Refusal::None:
        return 0;
    case TConnection::Refusal::Slow:
        return 408;
    case TConnection::Refusal::LargeHead:
        return 431;
    case TConnection::Refusal::LargeBody:
        return 413;
    }
    return 0;
}

} // namespace

THttpServer::THttpServer()
{
    set_post_routing_handler([](const httplib::Request &, httplib::Response &response) {
        const int status = refusalStatus(t_connection->refusal());
        if (status == 0)
            return;
        // What is left of the request is never read: the connection cannot carry another.
        response.status = status;
        response.headers.erase("Keep-Alive");
        response.headers.erase("Connection");
        response.set_header("Connection", "close");
    });
}

THttpServer &THttpServer::setRequestTimeout(std::chrono::milliseconds timeout)
{
    m_requestTimeout = timeout;
    return *this;
}

bool THttpServer::run()
{
    // httplib listens with a backlog of 5: the rest of a burst of clients would wait for their
    // connection attempts to be retried, seconds later.
    ::listen(svr_sock_, SOMAXCONN);
    return listen_after_bind();
}

bool THttpServer::process_and_close_socket(socket_t sock)
{
    TConnection connection(sock, asDuration(read_timeout_sec_, read_timeout_usec_),
                           asDuration(write_timeout_sec_, write_timeout_usec_));
    t_connection = &connection;
    const bool served = serve(connection);
    t_connection = nullptr;
    if (connection.refusal() != TConnection::Refusal::None)
        connection.linger();
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

bool THttpServer::serve(TConnection &connection)
{
    const size_t bodyLimit = payload_max_length_ > std::numeric_limits<size_t>::max() - ChunkFraming
        ? std::numeric_limits<size_t>::max()
        : payload_max_length_ + ChunkFraming;
    // A new connection has the read time-out to begin its first request, the keep-alive
    // time-out for each further one.
    std::chrono::milliseconds wait = asDuration(read_timeout_sec_, read_timeout_usec_);
    bool served = false;
    for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        if (!connection.waitForRequest(wait))
            break;
        connection.beginRequest(TConnection::Clock::now() + m_requestTimeout, HeadMaxLength);
        bool closed = false;
        served = process_request(connection, left == 1, closed,
                                 [&](httplib::Request &) { connection.beginBody(bodyLimit); });
        if (!served || closed || connection.refusal() != TConnection::Refusal::None)
            break;
        wait = std::chrono::seconds(keep_alive_timeout_sec_);
    }
    return served;
}
