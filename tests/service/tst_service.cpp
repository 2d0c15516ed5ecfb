#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestService.h"
#include "documents/cJson.h"
#include "online/cHttp.h"
#include "online/cTxWEB.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

TJson decodedAnswer(const QByteArray &body)
{
    return TJson(QString::fromUtf8(QByteArray::fromBase64(body)));
}

QByteArray formBody(const QByteArray &json)
{
    return "param=" + QUrl::toPercentEncoding(QString::fromLatin1(TxWeb::EncodeParam(json)));
}

} // namespace

// The local publisher service: what it answers, what it serves and what it refuses.
class TestKeyloftService : public QObject
{
    Q_OBJECT

private slots:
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
        m_service = std::make_unique<::TestService>(m_content);
        QVERIFY(m_service->isRunning());
    }
    void cleanup()
    {
        m_service.reset();
        m_home.reset();
    }

    void procedures_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("err");
        QTest::newRow("ping") << QByteArray("{\"proc\":\"ping\",\"os\":\"OS-LINUX\"}")
                              << QStringLiteral("0");
        QTest::newRow("unknown") << QByteArray("{\"proc\":\"launch\"}") << QStringLiteral("5");
        QTest::newRow("not json") << QByteArray("ping") << QStringLiteral("10");
    }
    void procedures()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, err);
        const auto result = THttp::post(QUrl(endpoint()), formBody(request), { 5000, 1 << 20 });
        QVERIFY(result.completed);
        QCOMPARE(result.status, 200);
        const TJson answer = decodedAnswer(result.body);
        QCOMPARE(answer.DataGet(QStringLiteral("err")), err);
        if (err == QStringLiteral("0")) {
            const TJson settings(answer.DataGet(QStringLiteral("settings")));
            QCOMPARE(settings.DataGet(QStringLiteral("resources_version")), QStringLiteral("4"));
            QCOMPARE(settings.DataGet(QStringLiteral("linuxsetupurl")),
                     m_service->baseUrl() + QStringLiteral("setup.deb"));
        } else {
            QVERIFY(!answer.DataGet(QStringLiteral("errtext")).isEmpty());
        }
    }

    void oversizedRequestRefused()
    {
        const QByteArray big = "{\"proc\":\"ping\",\"x\":\"" + QByteArray(1100 * 1024, 'x') + "\"}";
        const auto result = THttp::post(QUrl(endpoint()), formBody(big), { 5000, 1 << 20 });
        QVERIFY(result.completed);
        QCOMPARE(result.status, 413);
    }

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
        QVERIFY(!result.body.contains("secret"));
    }

    // The help address of each language's shortcut editor leads to a page.
    void helpPages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << QStringLiteral("english");
        QTest::newRow("french") << QStringLiteral("french");
    }
    void helpPages()
    {
        QFETCH(QString, language);
        const QString messages =
            QString::fromUtf8(readBytes(QStringLiteral(KEYLOFT_SOURCE_DIR "/resources/messages/")
                                        + language + QStringLiteral(".keyloft-gui")));
        const QRegularExpression line(QStringLiteral("^131=http://127\\.0\\.0\\.1:8470/1x/(\\S+)"),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(messages);
        QVERIFY(match.hasMatch());
        ::TestService service;
        const auto result = THttp::get(QUrl(service.baseUrl() + match.captured(1)), {}, QString());
        QCOMPARE(result.status, 200);
        QVERIFY(result.body.startsWith("<!DOCTYPE html>"));
    }

private:
    QString endpoint() const
    {
        return m_service->baseUrl() + QStringLiteral("1/php/software-toolbox.php");
    }

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<::TestService> m_service;
    QString m_content;
};

QTEST_GUILESS_MAIN(TestKeyloftService)
#include "tst_service.moc"
