// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

#include <chrono>

// One client connection as httplib reads and writes it, with the bounds httplib lacks: a
// request must arrive by its deadline and within its size, so that a slow or endless client
// holds a worker thread only for a while and costs the process little memory.
class TConnection : public httplib::Stream
{
public:
    using Clock = std::chrono::steady_clock;

    // Why the connection cannot carry on with its request.
    enum class Refusal { None, Slow, LargeHead, LargeBody };

    TConnection(socket_t socket, std::chrono::milliseconds readTimeout,
                std::chrono::milliseconds writeTimeout);

    // Whether a request starts within timeout.
    bool waitForRequest(std::chrono::milliseconds timeout);
    // The next request's head must arrive by deadline and within headLimit bytes.
    void beginRequest(Clock::time_point deadline, size_t headLimit);
    // Its body, by the same deadline, within bodyLimit bytes as sent.
    void beginBody(size_t bodyLimit);
    Refusal refusal() const { return m_refusal; }
    // Ends sending and drops what the client still sends for a moment: closing on unread
    // bytes would reset the connection and could lose the answer.
    void linger();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_socket; }

private:
    bool waitFor(short events, std::chrono::milliseconds timeout) const;
    // The wait for more of a request: its read time-out, cut short by its deadline.
    std::chrono::milliseconds readWait() const;

    socket_t m_socket;
    std::chrono::milliseconds m_readTimeout;
    std::chrono::milliseconds m_writeTimeout;
    Clock::time_point m_deadline;
    size_t m_limit = 0;
    size_t m_used = 0;
    bool m_inBody = false;
    Refusal m_refusal = Refusal::None;
    char m_buffer[16 * 1024];
    size_t m_begin = 0;
    size_t m_end = 0;
};
