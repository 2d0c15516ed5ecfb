// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MsgBoxRecorder.h"
#include "common/ScopedEnv.h"
#include "common/ScopedHook.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestService.h"
#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "documents/cJson.h"
#include "localization/cLanguages.h"
#include "online/cTxWEB.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// The three texts the resource file written in init gives entries 140, 141 and 142, so box texts
// can be compared as plain strings.
const QString transportText = QStringLiteral("The service cannot be reached.");
const QString failedText = QStringLiteral("The request failed.");
const QString noStatusText = QStringLiteral("The answer has no status.");

// The settings the test service serves; pingSucceeds expects {BASE} to read as the service's base
// address in the stored settings.
const QString settingsJson = QStringLiteral(
    "{\"resources_version\":\"7\",\"linuxsetupurl\":\"{BASE}keyloft-setup.AppImage\"}");

// The log, newest first, without the time stamps.
QStringList logLines()
{
    // Flushes first so the file holds all entries logged so far, splits it on CRLF and keeps each
    // line from its third tab-separated field on.
    QString text;
    Tx::logFlush();
    FileUTF8::loadFromFile(Tx::logFilePath(), text);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString &line : lines)
        line = line.section(QLatin1Char('\t'), 2).trimmed();
    return lines;
}

// What Sync logs when the transport failed, and nothing else.
void checkTransportLog(const QString &mentioned)
{
    // Six entries are expected: an empty one, the error class, a line naming the detail, the proc
    // and a separator; the sixth is not compared.
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), QString());
    QVERIFY(lines.at(1).startsWith(QStringLiteral("[cTxWeb] Sync - Error ClassName : ")));
    // The prefix is 34 characters long, so a longer line means a class name follows it.
    QVERIFY(lines.at(1).size() > 34);
    QVERIFY(lines.at(2).startsWith(QStringLiteral("[cTxWeb] Sync - ")));
    // An empty mentioned is contained in any line, so callers without a detail to look for pass
    // QString().
    QVERIFY2(lines.at(2).contains(mentioned), qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), QStringLiteral("[cTxWeb] Sync - error :  proc : ping"));
    QCOMPARE(lines.at(4), QStringLiteral("***"));
}

// A loopback port nobody listens on.
quint16 closedPort()
{
    // Binds a free loopback port and closes it again, so nothing listens there; 0 means listening
    // failed, which callers reject with QVERIFY.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Sets the variable TxWeb takes its base address from; it stays set for the rest of the process
// until changed.
void pointServiceAt(const QString &baseUrl) { qputenv("KEYLOFT_SERVICE_URL", baseUrl.toUtf8()); }

} // namespace

class TestTxWeb : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        // The box list is cleared before the recorder is made, so it holds only this test's boxes.
        m_boxes.clear();
        m_recorder = std::make_unique<MsgBoxRecorder>(&m_boxes);
        // The resource file gives entries 140, 141 and 142 the three texts above, and
        // LanguageManagement must load it with result 0.
        QVERIFY(writeBytes(
            Tx::getPath(Tx::getPath_::getPath_resources) + QStringLiteral("english.keyloft-gui"),
            (QStringLiteral("3=english\r\n140=") + transportText + QStringLiteral("\r\n141=")
             + failedText + QStringLiteral("\r\n142=") + noStatusText)
                .toUtf8()));
        QCOMPARE(Tx::LanguageManagement(), 0);
        // Service settings and reachability outlive a test, so both are reset here and again in
        // cleanup.
        TxWeb::ServiceSettingsClear();
        TxWeb::setServiceReachable(false);
    }
    void cleanup()
    {
        TxWeb::ServiceSettingsClear();
        TxWeb::setServiceReachable(false);
        // The language table is emptied and the recorder dropped before the home that holds the
        // resource file.
        App::LanguageTable().clear();
        m_recorder.reset();
        m_home.reset();
    }

    void pingSucceeds()
    {
        TestService service(content());
        QVERIFY(service.isRunning());
        service.makeCurrent();

        TJson request;
        request.DataSet(QStringLiteral("proc"), QStringLiteral("other"));
        request.DataSet(QStringLiteral("user"), QStringLiteral("someone"));
        // Sync writes into the request it gets: proc becomes the proc called, os is added, and
        // other fields stay, as checked below.
        const std::unique_ptr<TJson> answer = TxWeb::Sync(TxWeb::Procs::ping, &request, true);

        QVERIFY(answer);
        QCOMPARE(answer->DataGet(QStringLiteral("err")), QStringLiteral("0"));
        // The answer carries no settings field; the settings are kept apart, in ServiceSettings.
        QVERIFY(!answer->DataGetJSonValue(QStringLiteral("settings")));
        QCOMPARE(request.DataGet(QStringLiteral("proc")), QStringLiteral("ping"));
        QCOMPARE(request.DataGet(QStringLiteral("os")), QStringLiteral("OS-LINUX"));
        QCOMPARE(request.DataGet(QStringLiteral("user")), QStringLiteral("someone"));

        const TJson *settings = TxWeb::ServiceSettings();
        QVERIFY(settings);
        QCOMPARE(settings->DataGet(QStringLiteral("resources_version")), QStringLiteral("7"));
        QCOMPARE(settings->DataGet(QStringLiteral("linuxsetupurl")),
                 service.baseUrl() + QStringLiteral("keyloft-setup.AppImage"));
        // A good ping marks the service reachable, shows no box and writes no log file at all.
        QVERIFY(TxWeb::ServiceReachable());
        QVERIFY(m_boxes.isEmpty());
        Tx::logFlush();
        QVERIFY(!QFile::exists(Tx::logFilePath()));
    }

    void serviceAddress_data()
    {
        QTest::addColumn<bool>("fromSetting");
        QTest::addColumn<bool>("trailingSlash");
        QTest::newRow("environment") << false << true;
        QTest::newRow("environment without slash") << false << false;
        QTest::newRow("setting without slash") << true << false;
    }
    void serviceAddress()
    {
        QFETCH(bool, fromSetting);
        QFETCH(bool, trailingSlash);
        TestService service(content());
        QVERIFY(service.isRunning());
        // chopped(1) drops the trailing slash, so the rows check that BaseUrl adds it back, from
        // the variable as from the setting.
        const QString base = trailingSlash ? service.baseUrl() : service.baseUrl().chopped(1);
        if (fromSetting) {
            // With the variable unset, the ini setting is the only address left to read.
            qunsetenv("KEYLOFT_SERVICE_URL");
            App::IniWrite(QStringLiteral("serviceurl"), base);
        } else {
            pointServiceAt(base);
        }

        QCOMPARE(TxWeb::BaseUrl(), service.baseUrl());
        const std::unique_ptr<TJson> answer = TxWeb::Sync(TxWeb::Procs::ping, nullptr, true);
        QVERIFY(answer);
        QCOMPARE(answer->DataGet(QStringLiteral("err")), QStringLiteral("0"));
    }

    // No address anywhere, or the variable set empty over a setting: there is no service.
    void noService_data()
    {
        QTest::addColumn<QByteArray>("variable"); // null: not set
        QTest::addColumn<QString>("setting");
        QTest::newRow("nothing") << QByteArray() << QString();
        QTest::newRow("variable empty over a setting")
            << QByteArray("") << QStringLiteral("http://127.0.0.1:8470/1x/");
        QTest::newRow("variable blank") << QByteArray("  ") << QString();
    }
    void noService()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QString, setting);
        // The variable holds the row's value while address lives; an empty value hides the setting
        // written below.
        const ScopedEnv address("KEYLOFT_SERVICE_URL", variable);
        App::IniWrite(QStringLiteral("serviceurl"), setting);
        // With no usable address, BaseUrl is empty and the service counts as not configured.
        QCOMPARE(TxWeb::BaseUrl(), QString());
        QVERIFY(!TxWeb::ServiceConfigured());
    }

    void answerStatus_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("backerr");
        QTest::addColumn<QString>("msgid");
        QTest::addColumn<QString>("box");

        // The box for an error the service reports: message 141, then its errtext in bold after
        // two breaks.
        const QString boom = failedText + QStringLiteral("<br><br><b>Boom</b>");
        const QByteArray err12 = "{\"err\":\"12\",\"errtext\":\"Boom\"}";
        // A missing, empty or -1 err, like bodies that are not Base64 JSON, comes back as err 2
        // with message 142 and its box.
        QTest::newRow("err missing")
            << QByteArray("{\"name\":\"x\"}").toBase64() << QStringLiteral("2") << QString()
            << QStringLiteral("142") << noStatusText;
        QTest::newRow("err empty") << QByteArray("{\"err\":\"\"}").toBase64() << QStringLiteral("2")
                                   << QString() << QStringLiteral("142") << noStatusText;
        QTest::newRow("err -1") << QByteArray("{\"err\":\"-1\",\"errtext\":\"Boom\"}").toBase64()
                                << QStringLiteral("2") << QString() << QStringLiteral("142")
                                << noStatusText;
        // A non-numeric err comes back as 0, with no message id and no box.
        QTest::newRow("err not a number")
            << QByteArray("{\"err\":\"abc\"}").toBase64() << QStringLiteral("0") << QString()
            << QString() << QString();
        // Service error 12 comes back as err 4, keeping the service's own code under backerr.
        QTest::newRow("err 12") << err12.toBase64() << QStringLiteral("4") << QStringLiteral("12")
                                << QStringLiteral("141") << boom;
        // The 200-byte pad spreads the answer over several CRLF-broken 76-character lines, and
        // mid(1) drops err12's opening brace so its fields continue the object.
        QTest::newRow("err 12 in MIME lines")
            << TxWeb::EncodeParam("{\"detail\":\"" + QByteArray(200, 'd') + "\"," + err12.mid(1))
            << QStringLiteral("4") << QStringLiteral("12") << QStringLiteral("141") << boom;
        QTest::newRow("malformed Base64") << QByteArray("!!not*Base64") << QStringLiteral("2")
                                          << QString() << QStringLiteral("142") << noStatusText;
        QTest::newRow("empty body") << QByteArray() << QStringLiteral("2") << QString()
                                    << QStringLiteral("142") << noStatusText;
        QTest::newRow("not JSON") << QByteArray("hello").toBase64() << QStringLiteral("2")
                                  << QString() << QStringLiteral("142") << noStatusText;
        // The JSON loses its last three bytes, so its closing quote and brace are gone.
        QTest::newRow("truncated JSON") << err12.chopped(3).toBase64() << QStringLiteral("2")
                                        << QString() << QStringLiteral("142") << noStatusText;
    }

    void answerStatus()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, err);
        QFETCH(QString, backerr);
        QFETCH(QString, msgid);
        QFETCH(QString, box);
        const QString folder = content();
        // The row's body replaces the service's answer to ping.
        QVERIFY(writeBytes(folder + QStringLiteral("/answers/ping.txt"), body));
        TestService service(folder);
        QVERIFY(service.isRunning());
        service.makeCurrent();

        // Each row runs without and then with feedback; a box appears only with feedback and only
        // for rows that name one.
        for (const bool feedback : { false, true }) {
            m_boxes.clear();
            // Settings are cleared each round, so the check below shows this answer set them.
            TxWeb::ServiceSettingsClear();
            const std::unique_ptr<TJson> answer =
                TxWeb::Sync(TxWeb::Procs::ping, nullptr, feedback);
            QVERIFY(answer);
            QCOMPARE(answer->DataGet(QStringLiteral("err")), err);
            QCOMPARE(answer->DataGet(QStringLiteral("backerr")), backerr);
            QCOMPARE(answer->DataGet(QStringLiteral("errmsgid")), msgid);
            QCOMPARE(m_boxes, feedback && !box.isEmpty() ? QStringList { box } : QStringList());
            // Any answer with status 200 replaces the settings, here with an empty record.
            QVERIFY(TxWeb::ServiceSettings());
            QCOMPARE(TxWeb::ServiceSettings()->Count(), 0);
            QVERIFY(TxWeb::ServiceReachable());
        }
    }

    // An answer beyond the settings' 1 MiB is cut there, never read whole: as no answer.
    void oversizedAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The second row is valid JSON with err 0 that would succeed if it were read whole.
        QTest::newRow("several MB of garbage") << QByteArray(4 * 1024 * 1024, '#');
        QTest::newRow("several MB of answer")
            << ("{\"pad\":\"" + QByteArray(3 * 1024 * 1024, 'x') + "\",\"err\":\"0\"}").toBase64();
    }
    void oversizedAnswer()
    {
        QFETCH(QByteArray, body);
        const QString folder = content();
        QVERIFY(writeBytes(folder + QStringLiteral("/answers/ping.txt"), body));
        TestService service(folder);
        QVERIFY(service.isRunning());
        service.makeCurrent();
        // Cleared so that the null check below shows the cut answer stored no settings.
        TxWeb::ServiceSettingsClear();

        const std::unique_ptr<TJson> answer = TxWeb::Sync(TxWeb::Procs::ping, nullptr, true);
        QVERIFY(answer);
        // The cut answer counts as a transport failure: err 1 and message 140, with no box
        // although feedback is on.
        QCOMPARE(answer->DataGet(QStringLiteral("err")), QStringLiteral("1"));
        QCOMPARE(answer->DataGet(QStringLiteral("errmsgid")), QStringLiteral("140"));
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(!TxWeb::ServiceSettings());
        checkTransportLog(QStringLiteral("size limit"));
    }

    void wrongStatusCode()
    {
        TestService service(content());
        QVERIFY(service.isRunning());
        service.makeCurrent();
        // A good sync first stores settings with resources_version 7, checked after the failing
        // calls.
        QVERIFY(TxWeb::Sync(TxWeb::Procs::ping, nullptr, false));

        for (const bool feedback : { false, true }) {
            m_boxes.clear();
            TxWeb::TransportError error;
            // SyncLocal gets its own address, a page the service lacks, so the service answers
            // 404.
            const std::unique_ptr<TJson> answer =
                TxWeb::SyncLocal(TxWeb::Procs::ping, nullptr, feedback,
                                 service.baseUrl() + QStringLiteral("nowhere.php"), &error);
            QVERIFY(answer);
            QCOMPARE(answer->DataGet(QStringLiteral("err")), QStringLiteral("3"));
            QCOMPARE(answer->DataGet(QStringLiteral("errmsgid")), QStringLiteral("141"));
            QCOMPARE(m_boxes,
                     feedback ? QStringList { failedText
                                              + QStringLiteral("<br><br><b>404 : Not Found</b>") }
                              : QStringList());
        }

        const QStringList lines = logLines();
        // Each call logs two entries, the JSON one being newer, so two calls fill the first four;
        // the fifth is not compared.
        QCOMPARE(lines.size(), 5);
        for (int i = 0; i < 4; i += 2) {
            QCOMPARE(lines.at(i),
                     QStringLiteral("[cTxWeb] Sync - StatusCode is wrong - JSON : {}"));
            QCOMPARE(lines.at(i + 1), QStringLiteral("[cTxWeb] Sync - StatusCode is wrong : 404"));
        }
        // The service did answer, and its settings stay those of the last good answer.
        QVERIFY(TxWeb::ServiceReachable());
        QCOMPARE(TJson::DataGet(TxWeb::ServiceSettings(), QStringLiteral("resources_version")),
                 QStringLiteral("7"));
    }

    void connectionRefused()
    {
        TestService service(content());
        QVERIFY(service.isRunning());
        service.makeCurrent();
        // A good sync first, so that the refused one has a reachable flag to clear and settings to
        // keep.
        QVERIFY(TxWeb::Sync(TxWeb::Procs::ping, nullptr, false));
        QVERIFY(TxWeb::ServiceReachable());

        const quint16 port = closedPort();
        QVERIFY(port);
        // Nothing listens on that port, so the connection is refused at once.
        pointServiceAt(QStringLiteral("http://127.0.0.1:%1/1x/").arg(port));
        const std::unique_ptr<TJson> answer = TxWeb::Sync(TxWeb::Procs::ping, nullptr, true);

        QVERIFY(answer);
        QCOMPARE(answer->DataGet(QStringLiteral("err")), QStringLiteral("1"));
        QCOMPARE(answer->DataGet(QStringLiteral("errmsgid")), QStringLiteral("140"));
        // The refusal clears the reachable flag, while the settings keep the values of the last
        // good answer.
        QVERIFY(!TxWeb::ServiceReachable());
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(TJson::DataGet(TxWeb::ServiceSettings(), QStringLiteral("resources_version")),
                 QStringLiteral("7"));
        checkTransportLog(QString());
    }

    void silentServiceTimesOut()
    {
        // The server listens but never accepts or answers, so Sync can only end by its timeout.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        pointServiceAt(QStringLiteral("http://127.0.0.1:%1/1x/").arg(silent.serverPort()));
        // Set beforehand so that the check below shows the timeout cleared it.
        TxWeb::setServiceReachable(true);

        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<TJson> answer = TxWeb::Sync(TxWeb::Procs::ping, nullptr, true);
        const qint64 elapsed = timer.elapsed();

        // Unlike a refused connection, a timeout gives no answer object at all.
        QVERIFY(!answer);
        // At least 4500 ms shows Sync waited for its timeout; under 20000 ms shows it did not
        // hang.
        QVERIFY2(elapsed >= 4500 && elapsed < 20000, qPrintable(QString::number(elapsed)));
        QVERIFY(!TxWeb::ServiceReachable());
        QVERIFY(m_boxes.isEmpty());
        checkTransportLog(QString());
    }

    // Plain http must not leave the machine: refused before any traffic, like a dead line.
    void insecureServiceRefused()
    {
        // Plain http to a host off the machine.
        pointServiceAt(QStringLiteral("http://example.org/1x/"));
        TxWeb::setServiceReachable(true);

        const std::unique_ptr<TJson> answer = TxWeb::Sync(TxWeb::Procs::ping, nullptr, true);

        QVERIFY(answer);
        QCOMPARE(answer->DataGet(QStringLiteral("err")), QStringLiteral("1"));
        QCOMPARE(answer->DataGet(QStringLiteral("errmsgid")), QStringLiteral("140"));
        QVERIFY(!TxWeb::ServiceReachable());
        QVERIFY(m_boxes.isEmpty());
        // The logged address shows Sync adds 1/php/software-toolbox.php to the base address.
        checkTransportLog(QStringLiteral("http://example.org/1x/1/php/software-toolbox.php"));
    }

    void urlAllowed_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        // Over https any host is allowed, private addresses included.
        QTest::newRow("https") << QStringLiteral("https://example.org/1x/") << true;
        QTest::newRow("https to a private address") << QStringLiteral("https://10.0.0.1/") << true;
        // Plain http is allowed only for loopback: any 127 address, localhost in any case, and
        // [::1].
        QTest::newRow("http 127.0.0.1") << QStringLiteral("http://127.0.0.1:8470/1x/") << true;
        QTest::newRow("http 127.5.6.7") << QStringLiteral("http://127.5.6.7/") << true;
        QTest::newRow("http localhost") << QStringLiteral("http://localhost:80/") << true;
        QTest::newRow("http LOCALHOST") << QStringLiteral("HTTP://LOCALHOST/") << true;
        QTest::newRow("http [::1]") << QStringLiteral("http://[::1]:8470/1x/") << true;
        // Other hosts are refused over http, private addresses as well.
        QTest::newRow("http example.org") << QStringLiteral("http://example.org/") << false;
        QTest::newRow("http 10.0.0.1") << QStringLiteral("http://10.0.0.1/") << false;
        // Loopback text that only starts a longer host name, or that is the user part before @,
        // does not make the host loopback.
        QTest::newRow("loopback as a name prefix")
            << QStringLiteral("http://127.0.0.1.evil.com/") << false;
        QTest::newRow("localhost as a name prefix")
            << QStringLiteral("http://localhost.evil.com/") << false;
        QTest::newRow("loopback as user name")
            << QStringLiteral("http://127.0.0.1@evil.com/") << false;
        QTest::newRow("loopback as user and port")
            << QStringLiteral("http://127.0.0.1:80@evil.com/") << false;
        // 256 is out of range for an octet, so the host is not a 127 address.
        QTest::newRow("octet out of range") << QStringLiteral("http://127.0.0.256/") << false;
        QTest::newRow("backslash trick") << QStringLiteral("http://127.0.0.1\\@evil.com/") << false;
        // Other schemes are refused, and so are addresses with no host, text that is no address,
        // and the empty string.
        QTest::newRow("other scheme") << QStringLiteral("ftp://127.0.0.1/") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("no host") << QStringLiteral("http:///1x/") << false;
        QTest::newRow("garbage") << QStringLiteral("not an address") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void urlAllowed()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(TxWeb::UrlAllowed(url), allowed);
    }

    // An address written oddly is judged and requested as the same address: the request
    // goes where the check looked.
    void oddAddressRequestedAsJudged()
    {
        TestService service(content());
        QVERIFY(service.isRunning());
        // The loopback host is written in an odd form that UrlAllowed still accepts; the request
        // must then reach the same service on that port.
        const QString odd = QStringLiteral("http://127.0.0b1:%1/1x/").arg(service.port());
        QVERIFY(TxWeb::UrlAllowed(odd));
        pointServiceAt(odd);
        const std::unique_ptr<TJson> answer = TxWeb::Sync(TxWeb::Procs::ping, nullptr, false);
        QVERIFY(answer);
        QCOMPARE(answer->DataGet(QStringLiteral("err")), QStringLiteral("0"));
    }

    void encodeParam_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("lines");
        // Each 76-character line carries 57 bytes: 58 bytes need 2 lines, and 1000 need 18, as 17
        // lines hold 969 and the last the other 31; empty input still splits into one empty piece.
        QTest::newRow("empty") << 0 << 1;
        QTest::newRow("one byte") << 1 << 1;
        QTest::newRow("one full line") << 57 << 1;
        QTest::newRow("one byte more") << 58 << 2;
        QTest::newRow("two full lines") << 114 << 2;
        QTest::newRow("long") << 1000 << 18;
    }
    void encodeParam()
    {
        QFETCH(int, size);
        QFETCH(int, lines);
        // Bytes from a fixed formula, starting at 251, so the round trip also covers bytes above
        // ASCII.
        QByteArray json(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            json[i] = char(i * 37 + 251);

        const QByteArray param = TxWeb::EncodeParam(json);
        const QList<QByteArray> pieces = param.split('\n');
        QCOMPARE(pieces.size(), lines);
        QByteArray joined;
        for (int i = 0; i < pieces.size(); ++i) {
            const bool last = i == pieces.size() - 1;
            // Every piece but the last ends with the CR of its CRLF and is exactly 76 characters
            // without it.
            const QByteArray line = last ? pieces.at(i) : pieces.at(i).chopped(1);
            if (!last) {
                QVERIFY(pieces.at(i).endsWith('\r'));
                QCOMPARE(line.size(), 76);
            }
            QVERIFY(line.size() <= 76);
            QVERIFY(!line.contains('\r'));
            joined += line;
        }
        // Decoding that aborts on any error shows the joined lines are valid Base64 and give back
        // the input.
        const auto decoded =
            QByteArray::fromBase64Encoding(joined, QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(decoded);
        QCOMPARE(*decoded, json);
    }

    // Several MIME lines, with "+" and "/" that a form body must escape, and non-ASCII text.
    void longRequest()
    {
        TestService service(content());
        QVERIFY(service.isRunning());
        service.makeCurrent();

        TJson request;
        // Forty fields mixing symbols with non-ASCII text make the JSON long enough for many
        // lines.
        for (int i = 0; i < 40; ++i) {
            request.DataSet(QStringLiteral("extra%1").arg(i),
                            QString(3, QLatin1Char('?')) + QStringLiteral(">>>~~~ é€ ")
                                + QString(20, QLatin1Char('a' + i % 26)));
        }
        const std::unique_ptr<TJson> answer = TxWeb::Sync(TxWeb::Procs::ping, &request, true);

        // Encoded again from the same request after Sync, to check the body had more than 2000
        // characters, over 26 lines of 76, and held + and /; the request only succeeds if the form
        // body carried them through.
        const QByteArray param = TxWeb::EncodeParam(request.JSonString().toUtf8());
        QVERIFY(param.size() > 2000);
        QVERIFY(param.contains('+') && param.contains('/'));
        QVERIFY(answer);
        QCOMPARE(answer->DataGet(QStringLiteral("err")), QStringLiteral("0"));
        QVERIFY(m_boxes.isEmpty());
    }

    // A caller on a worker thread gets its box on the interface thread.
    void syncFromWorker()
    {
        const QString folder = content();
        QVERIFY(writeBytes(folder + QStringLiteral("/answers/ping.txt"),
                           QByteArray("{\"err\":\"12\",\"errtext\":\"Boom\"}").toBase64()));
        TestService service(folder);
        QVERIFY(service.isRunning());
        service.makeCurrent();

        const QThread *mainThread = QThread::currentThread();
        const QThread *boxThread = nullptr;
        std::unique_ptr<TJson> answer;
        {
            // While capture lives, every box goes to this handler, which notes the thread it runs
            // on.
            const ScopedHook<Tx::MsgBoxHandler> capture(Tx::setMsgBoxHandler,
                                                        [&](const QString &text) {
                                                            boxThread = QThread::currentThread();
                                                            m_boxes.append(text);
                                                        });
            // Sync runs on a worker thread with feedback on, against an answer with err 12, so it
            // must show one box.
            std::unique_ptr<QThread> worker(QThread::create(
                [&answer] { answer = TxWeb::Sync(TxWeb::Procs::ping, nullptr, true); }));
            worker->start();
            // The wait spins the main thread's event loop, which lets the box be delivered there;
            // it gives up after 20 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 20000);
        }

        QVERIFY(answer);
        QCOMPARE(answer->DataGet(QStringLiteral("err")), QStringLiteral("4"));
        QCOMPARE(m_boxes, QStringList { failedText + QStringLiteral("<br><br><b>Boom</b>") });
        // The box ran on the main thread although Sync ran on the worker.
        QCOMPARE(boxThread, mainThread);
        QVERIFY(TxWeb::ServiceReachable());
    }

    void download_data()
    {
        // Whether the service counts as reachable, the file to fetch, whether the address is plain
        // http off the machine, the expected result, and whether the target must keep its old
        // bytes.
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("insecure");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("untouched");
        QTest::newRow("served") << true << QStringLiteral("pack.bin") << false << true << false;
        QTest::newRow("service not reachable")
            << false << QStringLiteral("pack.bin") << false << false << true;
        QTest::newRow("plain http off the machine")
            << true << QStringLiteral("pack.bin") << true << false << true;
        // A file the service lacks makes Download fail; the target is not compared in that row.
        QTest::newRow("missing on the service")
            << true << QStringLiteral("none.bin") << false << false << false;
    }
    void download()
    {
        QFETCH(bool, reachable);
        QFETCH(QString, name);
        QFETCH(bool, insecure);
        QFETCH(bool, ok);
        QFETCH(bool, untouched);
        const QString folder = content();
        // Binary, longer than one receive buffer, and shorter than the file it replaces.
        QByteArray served;
        for (int i = 0; i < 300000; ++i)
            served += char(i % 251);
        QVERIFY(writeBytes(folder + QStringLiteral("/pack.bin"), served));
        // The old target is 400000 bytes, longer than the served file, so the exact comparison
        // shows it was replaced, not written over from its start.
        const QByteArray old = QByteArray(400000, 'o');
        const QString target = m_home->file(QStringLiteral("target.bin"));
        QVERIFY(writeBytes(target, old));
        TestService service(folder);
        QVERIFY(service.isRunning());
        // With the flag cleared, Download fails and the target keeps its old bytes.
        TxWeb::setServiceReachable(reachable);

        // Insecure rows use a plain http address off the machine, which is refused the same way.
        const QString base =
            insecure ? QStringLiteral("http://example.org/1x/") : service.baseUrl();
        QCOMPARE(TxWeb::Download(base + name, target), ok);
        if (ok)
            QCOMPARE(readBytes(target), served);
        if (untouched)
            QCOMPARE(readBytes(target), old);
    }

    void downloadIntoMissingFolder()
    {
        const QString folder = content();
        QVERIFY(writeBytes(folder + QStringLiteral("/pack.bin"), "data"));
        TestService service(folder);
        QVERIFY(service.isRunning());
        TxWeb::setServiceReachable(true);

        // The target's folder does not exist, so Download fails and its newest log entry carries
        // the Download prefix.
        QVERIFY(!TxWeb::Download(service.baseUrl() + QStringLiteral("pack.bin"),
                                 m_home->file(QStringLiteral("no/such/folder/pack.bin"))));
        QVERIFY(logLines().first().startsWith(QStringLiteral("[cTxWeb] Download - ")));
    }

private:
    // A content folder in the home with the service settings.
    QString content() const
    {
        // A folder in the home with settings.json written into it; callers add answers or files
        // before a TestService serves it.
        const QString folder = m_home->file(QStringLiteral("content"));
        writeBytes(folder + QStringLiteral("/settings.json"), settingsJson.toUtf8());
        return folder;
    }

    std::unique_ptr<TestHome> m_home;
    // The text of each box shown since the last clear, in order, as the recorder adds it.
    QStringList m_boxes;
    std::unique_ptr<MsgBoxRecorder> m_recorder;
};

QTEST_GUILESS_MAIN(TestTxWeb)
#include "tst_txweb.moc"
