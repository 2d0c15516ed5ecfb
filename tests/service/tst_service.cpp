// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestService.h"
#include "documents/cJson.h"
#include "online/cHttp.h"
#include "online/cTxWEB.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// 1,048,576 bytes. A body of exactly this size is accepted and one byte more is refused.
constexpr qsizetype MiB = 1024 * 1024;
// The smallest procedure request, used to check that the service is still answering.
const QByteArray Ping = "{\"proc\":\"ping\"}";

// The answer body is base64 of JSON text; it is decoded before being parsed.
TJson decodedAnswer(const QByteArray &body)
{
    return TJson(QString::fromUtf8(QByteArray::fromBase64(body)));
}

// The JSON goes through TxWeb::EncodeParam and is then percent-encoded as the form field "param".
QByteArray formBody(const QByteArray &json)
{
    return "param=" + QUrl::toPercentEncoding(QString::fromLatin1(TxWeb::EncodeParam(json)));
}

// A request to the procedure endpoint whose body comes in chunks of 64 KiB.
QByteArray chunkedPost(const QByteArray &contentType, const QByteArray &body)
{
    // Connection: close makes the service end the connection after answering, which is what
    // exchange() reads up to.
    QByteArray request = "POST /1x/1/php/software-toolbox.php HTTP/1.1\r\nConnection: close\r\n"
                         "Transfer-Encoding: chunked\r\nContent-Type: "
        + contentType + "\r\n\r\n";
    // Chunks are 65,536 bytes and the last may be shorter. For example, MiB + 1 bytes gives 16
    // full chunks and one of 1 byte. Each size is written in hex, so a full chunk is announced as
    // "10000".
    for (qsizetype at = 0; at < body.size(); at += 64 * 1024) {
        const QByteArray piece = body.mid(at, 64 * 1024);
        request += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    // The zero-size chunk ends the body; an empty body gives only this line.
    return request + "0\r\n\r\n";
}

} // namespace

// The local publisher service: what it answers, what it serves and what it refuses.
class TestKeyloftService : public QObject
{
    Q_OBJECT

private slots:
    // Besides the service's settings and one file to serve, a secret is written outside the
    // content folder with a link to it inside.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_content = m_home->file(QStringLiteral("content"));
        QVERIFY(writeBytes(m_content + QStringLiteral("/settings.json"),
                           "{\"resources_version\":\"4\",\"linuxsetupurl\":\"{BASE}setup.deb\"}"));
        QVERIFY(writeBytes(m_content + QStringLiteral("/files/pack.zip"), "PK-data"));
        QVERIFY(writeBytes(m_home->file(QStringLiteral("secret.txt")), "secret"));
        QFile::link(m_home->file(QStringLiteral("secret.txt")),
                    m_content + QStringLiteral("/link.txt"));
        // The service serves only the content folder, so the home holding it also holds the secret
        // outside it.
        m_service = std::make_unique<::TestService>(m_content);
        QVERIFY(m_service->isRunning());
    }
    void cleanup()
    {
        // The service stops before its folder is removed.
        m_service.reset();
        m_home.reset();
    }

    void procedures_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("err");
        // err is compared as text: "0" on success, "5" for an unknown procedure, "10" for a body
        // that is not JSON.
        QTest::newRow("ping") << QByteArray("{\"proc\":\"ping\",\"os\":\"OS-LINUX\"}")
                              << QStringLiteral("0");
        QTest::newRow("unknown") << QByteArray("{\"proc\":\"launch\"}") << QStringLiteral("5");
        QTest::newRow("not json") << QByteArray("ping") << QStringLiteral("10");
    }
    void procedures()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, err);
        // The same options ping() passes, with a 5-second time-out.
        const auto result = THttp::post(QUrl(endpoint()), formBody(request), { 5000, 1 << 20 });
        QVERIFY(result.completed);
        QCOMPARE(result.status, 200);
        const TJson answer = decodedAnswer(result.body);
        QCOMPARE(answer.DataGet(QStringLiteral("err")), err);
        if (err == QStringLiteral("0")) {
            const TJson settings(answer.DataGet(QStringLiteral("settings")));
            QCOMPARE(settings.DataGet(QStringLiteral("resources_version")), QStringLiteral("4"));
            // The placeholder has become the service's own base URL.
            QCOMPARE(settings.DataGet(QStringLiteral("linuxsetupurl")),
                     m_service->baseUrl() + QStringLiteral("setup.deb"));
        } else {
            // Every error also carries a non-empty text.
            QVERIFY(!answer.DataGet(QStringLiteral("errtext")).isEmpty());
        }
    }

    void oversizedRequestRefused()
    {
        // A 1100 KiB value, 1,126,400 bytes, already over 1 MiB before encoding makes it larger
        // still.
        const QByteArray big = "{\"proc\":\"ping\",\"x\":\"" + QByteArray(1100 * 1024, 'x') + "\"}";
        const auto result = THttp::post(QUrl(endpoint()), formBody(big), { 5000, 1 << 20 });
        QVERIFY(result.completed);
        // 413: the body is refused as too large.
        QCOMPARE(result.status, 413);
    }

    // Bodies are measured as they arrive, chunked or not, and so are heads: an oversized one is
    // refused without being kept, and the service goes on answering.
    void requestSizes_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        const QByteArray octets = "application/octet-stream";
        QTest::newRow("chunked ping")
            << chunkedPost("application/x-www-form-urlencoded", formBody(Ping))
            << QByteArray("200");
        QTest::newRow("chunked body of 1 MiB")
            << chunkedPost(octets, QByteArray(MiB, 'x')) << QByteArray("200");
        QTest::newRow("chunked body over 1 MiB")
            << chunkedPost(octets, QByteArray(MiB + 1, 'x')) << QByteArray("413");
        QTest::newRow("chunked body of 32 MiB")
            << chunkedPost(octets, QByteArray(32 * MiB, 'x')) << QByteArray("413");
        // The header line alone is 32 MiB and never ends the head; the expected answer is 431.
        const QByteArray longHead =
            "GET /1x/files/pack.zip HTTP/1.1\r\nX-Long: " + QByteArray(32 * MiB, 'x') + "\r\n\r\n";
        QTest::newRow("header line of 32 MiB") << longHead << QByteArray("431");
    }
    void requestSizes()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        // A first answer settles what the service allocates once.
        QCOMPARE(ping(5000).status, 200);
        // VmHWM only rises, so growth measures the largest memory in use during the exchange.
        const qint64 peakBefore = servicePeakKiB();
        QVERIFY(peakBefore > 0);
        const QByteArray answer = exchange(request);
        // Only the first 200 bytes of the answer are printed on failure.
        QVERIFY2(answer.startsWith("HTTP/1.1 " + status), answer.left(200).constData());
        const qint64 growthKiB = servicePeakKiB() - peakBefore;
        // Growth must stay under 16,384 KiB (16 MiB), half of the 32 MiB requests, so none of them
        // was held whole.
        QVERIFY2(growthKiB < 16 * 1024, QByteArray::number(growthKiB).constData());
        QCOMPARE(ping(5000).status, 200);
    }

    // More slow clients than a small pool has workers, each kind holding one its own way: none
    // keeps a normal request waiting, and each is dropped once its time-out has passed.
    void slowClientsDoNotStarveOthers()
    {
        // Eight of each kind, 24 connections in all. Silent ones send nothing, slowHeads never end
        // their head, and slowBodies announce 100 body bytes but receive one a second.
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        std::vector<std::unique_ptr<QTcpSocket>> slowHeads;
        std::vector<std::unique_ptr<QTcpSocket>> slowBodies;
        for (int i = 0; i < 8; ++i) {
            silent.push_back(connection({}));
            slowHeads.push_back(connection("GET /1x/files/pack.zip HTTP/1.1\r\n"));
            slowBodies.push_back(connection(
                "POST /1x/1/php/software-toolbox.php HTTP/1.1\r\nContent-Length: 100\r\n\r\n"));
        }
        // A complete request whose answer is read only at the end.
        const auto idle = connection("GET /1x/files/pack.zip HTTP/1.1\r\n\r\n");
        int dawdles = 0;
        QTimer dawdle;
        // Each tick sends one more header line or body byte, so the slow clients keep sending but
        // never finish.
        connect(&dawdle, &QTimer::timeout, this, [&] {
            ++dawdles;
            for (const auto &socket : slowHeads)
                socket->write("X-Dawdle: 1\r\n");
            for (const auto &socket : slowBodies)
                socket->write("x");
        });
        dawdle.start(1000);
        // Each slow client has held its worker its own way for a while.
        QTRY_VERIFY(dawdles > 0);

        // With a pool that small this ping gets only 1.5 seconds, so it passes only if the held
        // connections do not block it.
        const auto result = ping(1500);
        QVERIFY2(result.completed, qPrintable(result.error));
        QCOMPARE(result.status, 200);

        const auto allDropped = [&] {
            for (const auto *group : { &silent, &slowHeads, &slowBodies })
                for (const auto &socket : *group)
                    if (socket->state() != QAbstractSocket::UnconnectedState)
                        return false;
            return idle->state() == QAbstractSocket::UnconnectedState;
        };
        // Within 6 seconds every connection has been dropped, idle's included.
        QTRY_VERIFY_WITH_TIMEOUT(allDropped(), 6000);
        // Silent clients get no answer at all, while those that began a request get 408.
        for (const auto &socket : silent)
            QVERIFY(socket->readAll().isEmpty());
        for (const auto *group : { &slowHeads, &slowBodies })
            for (const auto &socket : *group)
                QVERIFY(socket->readAll().startsWith("HTTP/1.1 408"));
        // idle was answered with the file before it was dropped.
        QVERIFY(idle->readAll().endsWith("PK-data"));
    }

    // A kept-alive connection carries as many requests as the service announces, then closes.
    void keepAliveEndsAtItsLimit()
    {
        // Nothing is sent at first; each request goes out in the loop.
        const auto socket = connection({});
        QByteArray received;
        // Answers build up in received, since each readAll returns only new bytes.
        const auto answered = [&](qsizetype count) {
            received += socket->readAll();
            return received.count("PK-data") == count;
        };
        // limit starts at 1 so the loop runs once. The first answer's Keep-Alive max then sets it;
        // for max=5 it runs five times.
        int limit = 1;
        for (int answers = 1; answers <= limit; ++answers) {
            socket->write("GET /1x/files/pack.zip HTTP/1.1\r\n\r\n");
            QTRY_VERIFY_WITH_TIMEOUT(answered(answers), 2000);
            if (answers == 1) {
                const QRegularExpressionMatch match =
                    QRegularExpression(QStringLiteral("Keep-Alive: timeout=\\d+, max=(\\d+)"))
                        .match(QString::fromLatin1(received));
                QVERIFY(match.hasMatch());
                limit = match.captured(1).toInt();
                // The announced limit must allow reuse, but not more than 100 requests.
                QVERIFY(limit > 1 && limit <= 100);
            }
        }
        // Only the last answer has to say it closes.
        QVERIFY(received.mid(received.lastIndexOf("HTTP/1.1 200")).contains("Connection: close"));
        QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, 1000);
        // Exactly limit answers came over the one connection.
        QCOMPARE(received.count("HTTP/1.1 200"), limit);
    }

    // Missing files, folders, escapes and links that leave the folder all get a plain 404, not
    // some other code.
    void files_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("served") << QStringLiteral("files/pack.zip") << 200;
        QTest::newRow("missing") << QStringLiteral("files/none.zip") << 404;
        QTest::newRow("folder") << QStringLiteral("files") << 404;
        QTest::newRow("dot dot") << QStringLiteral("files/../../secret.txt") << 404;
        QTest::newRow("encoded dot dot") << QStringLiteral("%2e%2e/secret.txt") << 404;
        QTest::newRow("link leaving the folder") << QStringLiteral("link.txt") << 404;
    }
    void files()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        const auto result = THttp::get(QUrl(m_service->baseUrl() + path), {}, QString());
        QVERIFY(result.completed);
        QCOMPARE(result.status, status);
        if (status == 200)
            QCOMPARE(result.body, QByteArray("PK-data"));
        // Even an error page must not hold the secret's contents.
        QVERIFY(!result.body.contains("secret"));
    }

    // The pages the messages of each language name are served, and laid out for Keyloft to
    // open without a service; so are the pages they link to.
    void helpPages_data()
    {
        QTest::addColumn<QString>("language");
        // The number of a line in the language's messages file that names a help page.
        QTest::addColumn<int>("message");
        QTest::addColumn<QStringList>("linked");
        for (const QString &language : { QStringLiteral("english"), QStringLiteral("french") }) {
            QTest::addRow("%s shortcut editor", qPrintable(language))
                << language << 131 << QStringList();
            QTest::addRow("%s map settings", qPrintable(language))
                << language << 134 << QStringList { QStringLiteral("parameters.html") };
            QTest::addRow("%s about", qPrintable(language))
                << language << 300
                << QStringList { QStringLiteral("shortcut-editor.html"),
                                 QStringLiteral("map-settings.html"),
                                 QStringLiteral("parameters.html") };
        }
    }
    void helpPages()
    {
        QFETCH(QString, language);
        QFETCH(int, message);
        QFETCH(QStringList, linked);
        const QString messages =
            QString::fromUtf8(readBytes(QStringLiteral(KEYLOFT_SOURCE_DIR "/resources/messages/")
                                        + language + QStringLiteral(".keyloft-gui")));
        // The line must read "N=help/<folder>/<name>.html" followed by \r, with N the message
        // number; MultilineOption lets ^ and $ match at each line.
        const QRegularExpression line(
            QStringLiteral("^%1=(help/\\w+/[\\w-]+\\.html)\r$").arg(message),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(messages);
        QVERIFY(match.hasMatch());
        ::TestService service;
        const QUrl page(service.baseUrl() + match.captured(1));
        const auto result = THttp::get(page, {}, QString());
        QCOMPARE(result.status, 200);
        QVERIFY(result.body.startsWith("<!DOCTYPE html>"));
        // The page served and the built page on disk must be the same bytes.
        QCOMPARE(readBytes(builtPage(match.captured(1))), result.body);
        QStringList links;
        // Every href of the page is collected in order, and the list must equal linked exactly.
        const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        for (const auto &found : link.globalMatch(QString::fromUtf8(result.body)))
            links.append(found.captured(1));
        QCOMPARE(links, linked);
        for (const QString &target : std::as_const(links)) {
            // Each link is resolved against the page's own URL and fetched from the service.
            const auto linkedPage = THttp::get(page.resolved(QUrl(target)), {}, QString());
            QCOMPARE(linkedPage.status, 200);
            QVERIFY(linkedPage.body.startsWith("<!DOCTYPE html>"));
            // The linked page is also looked up next to the built page.
            QVERIFY(!builtPage(QFileInfo(match.captured(1)).path() + QLatin1Char('/') + target)
                         .isEmpty());
        }
    }

private:
    QString endpoint() const
    {
        // The procedure endpoint under the service's base URL.
        return m_service->baseUrl() + QStringLiteral("1/php/software-toolbox.php");
    }

    THttp::Result ping(int timeoutMs) const
    {
        // The ping request, with the caller's time-out.
        return THttp::post(QUrl(endpoint()), formBody(Ping), { timeoutMs, 1 << 20 });
    }

    // A connection to the service that has begun to send start.
    std::unique_ptr<QTcpSocket> connection(const QByteArray &start) const
    {
        // Nothing waits for the connection or for the write; an empty start sends nothing.
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, quint16(m_service->port()));
        socket->write(start);
        return socket;
    }

    // What the service answers to request, up to its closing the connection.
    QByteArray exchange(const QByteArray &request) const
    {
        // Reads in steps of up to 100 ms, for no more than 5 seconds, until the service closes the
        // connection.
        const auto socket = connection(request);
        QByteArray received;
        QElapsedTimer timer;
        timer.start();
        while (socket->state() != QAbstractSocket::UnconnectedState && timer.elapsed() < 5000) {
            socket->waitForReadyRead(100);
            received += socket->readAll();
        }
        // A last read picks up bytes that came with the close.
        return received + socket->readAll();
    }

    // The service's peak resident memory, from the kernel.
    qint64 servicePeakKiB() const
    {
        // The service's own /proc status file. -1 is returned when it cannot be read, or when it
        // has no VmHWM line.
        QFile status(QStringLiteral("/proc/%1/status").arg(m_service->processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB"))
                .match(QString::fromLatin1(status.readAll()));
        // The value is in KiB, as the kernel reports it.
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }

    std::unique_ptr<TestHome> m_home;
    // Started in init over m_content, and stopped in cleanup before the home is removed.
    std::unique_ptr<::TestService> m_service;
    // The served folder inside the test home.
    QString m_content;
};

// The test process needs no GUI; it talks to the service only over HTTP and TCP.
QTEST_GUILESS_MAIN(TestKeyloftService)
#include "tst_service.moc"
