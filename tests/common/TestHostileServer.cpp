// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestHostileServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray pingAnswer(const QByteArray &settings)
{
    QJsonObject record;
    record.insert(QStringLiteral("err"), QStringLiteral("0"));
    record.insert(QStringLiteral("settings"), QString::fromUtf8(settings));
    return QJsonDocument(record).toJson(QJsonDocument::Compact).toBase64();
}

QByteArray response(const QByteArray &statusLine, const QByteArray &body)
{
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// Answers one request on the socket, as the behaviour says.
void answer(QTcpSocket *socket, TestHostileServer::Behaviour behaviour, const QByteArray &good)
{
    switch (behaviour) {
    case TestHostileServer::Serve:
        socket->write(response("200 OK", good));
        socket->disconnectFromHost();
        return;
    case TestHostileServer::Stall:
        return;
    case TestHostileServer::Trickle: {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        timer->start(100);
        return;
    }
    case TestHostileServer::CloseMidAnswer:
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
        socket->disconnectFromHost();
        return;
    case TestHostileServer::Oversized:
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: "
                      + QByteArray::number(200LL * 1024 * 1024 + 1) + "\r\n\r\n0123456789");
        socket->disconnectFromHost();
        return;
    case TestHostileServer::Endless: {
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        const QByteArray chunk(64 * 1024, 'e');
        const auto more = [socket, chunk] {
            if (socket->bytesToWrite() < 4 * chunk.size())
                socket->write(chunk);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
        return;
    }
    case TestHostileServer::NotFound:
        socket->write(response("404 Not Found", QByteArray()));
        socket->disconnectFromHost();
        return;
    case TestHostileServer::ServerError:
        socket->write(response("500 Internal Server Error", QByteArray()));
        socket->disconnectFromHost();
        return;
    case TestHostileServer::Redirect:
        socket->write("HTTP/1.1 302 Found\r\nLocation: /1x/elsewhere\r\nContent-Length: 0\r\n"
                      "Connection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    case TestHostileServer::NoLength:
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + good);
        socket->disconnectFromHost();
        return;
    case TestHostileServer::Garbage:
        socket->write(response("200 OK", QByteArray("\x01\x02 nothing \xff\xfe of use", 18)));
        socket->disconnectFromHost();
        return;
    }
}

} // namespace

TestHostileServer::TestHostileServer(Behaviour ping, Behaviour pack, const QByteArray &packBytes,
                                     const QByteArray &settings)
    : m_ping(ping)
    , m_pack(pack)
    , m_packBytes(packBytes)
    , m_settings(settings)
{
    start();
    m_listening.acquire();
}

TestHostileServer::~TestHostileServer()
{
    quit();
    wait();
}

QString TestHostileServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/1x/").arg(m_port.load());
}

void TestHostileServer::run()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost)) {
        m_listening.release();
        return;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            socket->setParent(&server);
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                *request += socket->readAll();
                const qsizetype end = request->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const bool isPing = request->startsWith("POST");
                // The whole body first, as a server reads it.
                const QByteArray header = request->left(end).toLower();
                const qsizetype length = header.indexOf("content-length:");
                const int expected = length < 0
                    ? 0
                    : header.mid(length + 15, header.indexOf('\r', length) - length - 15)
                          .trimmed()
                          .toInt();
                if (request->size() < end + 4 + expected)
                    return;
                socket->disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
                if (isPing) {
                    ++m_pings;
                    QByteArray settings = m_settings;
                    settings.replace("{BASE}", baseUrl().toUtf8());
                    answer(socket, m_ping, pingAnswer(settings));
                } else {
                    ++m_packRequests;
                    answer(socket, m_pack, m_packBytes);
                }
            });
        }
    });
    m_port = server.serverPort();
    m_listening.release();
    exec();
}
