// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

#include <chrono>

class TConnection;

// httplib's server with the bounds it lacks: a deadline for each request, a size limit on its
// head and on a chunked body (httplib checks only a declared length), and
// refusals answered as such (408, 413, 431) before the connection closes.
class THttpServer : public httplib::Server
{
public:
    THttpServer();

    // How long a request's head and body may take to arrive once it has begun.
    THttpServer &setRequestTimeout(std::chrono::milliseconds timeout);
    // Serves on the bound socket until stopped.
    bool run();

private:
    bool process_and_close_socket(socket_t sock) override;
    bool serve(TConnection &connection);

    std::chrono::milliseconds m_requestTimeout { std::chrono::seconds(5) };
};
