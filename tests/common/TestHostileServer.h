// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>

class QTcpServer;

// A service that misbehaves, on a loopback port and a thread of its own, so that it keeps
// misbehaving while the test's thread waits for it. The ping is answered with the settings
// given, by default ones that announce a newer pack (resources_version "2"); the ping and
// every other request can each be made to fail in one way.
class TestHostileServer : public QThread
{
    Q_OBJECT

public:
    enum Behaviour {
        Serve, // as a good service does
        Stall, // takes the request, never answers
        Trickle, // a header, then one byte every 100 ms
        CloseMidAnswer, // promises 1000 bytes, sends 10, hangs up
        Oversized, // promises 200 MiB and one byte, sends 10, hangs up
        Endless, // bytes as fast as they go, without end
        NotFound, // 404
        ServerError, // 500
        Redirect, // 302 to the good answer's place
        Garbage, // 200 with bytes that mean nothing
        NoLength, // 200 without a length: the bytes, then the end of the connection
    };

    // packBytes is what any file served serves; settings, the ping's settings record.
    TestHostileServer(
        Behaviour ping, Behaviour pack, const QByteArray &packBytes,
        const QByteArray &settings = QByteArrayLiteral("{\"resources_version\":\"2\"}"));
    ~TestHostileServer() override;

    // http://127.0.0.1:PORT/1x/, once listening; {BASE} in the settings stands for it.
    QString baseUrl() const;
    // Requests seen so far, of each kind.
    int pings() const { return m_pings; }
    int packRequests() const { return m_packRequests; }

protected:
    void run() override;

private:
    const Behaviour m_ping;
    const Behaviour m_pack;
    const QByteArray m_packBytes;
    const QByteArray m_settings;
    QSemaphore m_listening;
    std::atomic<int> m_port { 0 };
    std::atomic<int> m_pings { 0 };
    std::atomic<int> m_packRequests { 0 };
};
