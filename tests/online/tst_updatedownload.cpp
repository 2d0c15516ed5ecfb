// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestHostileServer.h"
#include "common/TestService.h"
#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "online/cTxWEB.h"
#include "online/cUpdateDownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

using Outcome = TUpdateDownload::Outcome;
// Registers Outcome with Qt's meta-type system. QFETCH can then carry it as a data column, and
// finished's spied argument can be read back with value<Outcome>().
Q_DECLARE_METATYPE(Outcome)

namespace {

// This is the upper bound a transfer test waits for the finished signal. QTRY_COMPARE_WITH_TIMEOUT
// polls the event loop, so a passing row returns as soon as the signal arrives rather than after
// the full 20 s.
constexpr int TransferWaitMs = 20000;

// Fills the package deterministically, so a truncated or shifted copy compares unequal. Byte i is
// (7·i + i/4096) & 0xff. For example, i = 4097 gives 28679 + 1 = 28680, and 28680 − 112·256 = 8.
QByteArray packageBytes(qint64 size)
{
    // Qt::Uninitialized skips zero-filling because the loop below writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4096) & 0xff);
    return bytes;
}

// Returns the lowercase hex SHA-256 of the bytes, the form settingsFor writes into the announced
// digest field.
QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Builds the settings answer: a version, a package address made of the literal {BASE} text
// followed by the file name, and the digest. An empty digest still leaves the digest field
// present, only blank.
QByteArray settingsFor(const QString &fileName, const QString &digest)
{
    return QStringLiteral("{\"version_linux64\":\"1.0.2\",\"linuxsetupurl\":\"{BASE}%1\","
                          "\"linuxsetupsha256\":\"%2\"}")
        .arg(fileName, digest)
        .toUtf8();
}

QString logText()
{
    QString text;
    // Flushes pending log output first, so the file read next holds every line written up to this
    // call.
    Tx::logFlush();
    FileUTF8::loadFromFile(Tx::logFilePath(), text);
    return text;
}

// The temporary folder's files, without the ones every start leaves.
QStringList tempFiles()
{
    // Hidden files are included and the list is sorted by name, so comparing it against an
    // expected list does not depend on directory order.
    return QDir(App::TempPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestUpdateDownload : public QObject
{
    Q_OBJECT

private slots:
    // Each test function and data row gets a fresh home, so files left in its temporary or content
    // folder cannot reach the next row.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup()
    {
        // Drops the settings fetched through the last ping and marks the service unreachable. A
        // later row must then ping its own server before start() can find a package address.
        TxWeb::ServiceSettingsClear();
        TxWeb::setServiceReachable(false);
        m_home.reset();
    }

    // Against the real service: the package is fetched whole and kept only when it is the
    // one announced.
    void fromTheService_data()
    {
        QTest::addColumn<QString>("served"); // the file in the content folder
        QTest::addColumn<QString>("announced"); // the file the settings name
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("leftOver");
        QTest::addColumn<bool>("digest"); // the settings announce the package's digest
        QTest::addColumn<Outcome>("outcome");
        const QString name = QStringLiteral("keyloft-setup.AppImage");
        // Serves the same name that is announced, with a correct digest and no earlier file: the
        // only plainly successful row.
        QTest::newRow("3 MB package")
            << name << name << QStringList() << false << true << Outcome::Ready;
        // A different, larger file already sits at the target. Ready together with the byte
        // comparison proves it was replaced, not kept or appended to.
        QTest::newRow("left-over package replaced")
            << name << name << QStringList() << true << true << Outcome::Ready;
        // Starts the service with an extra digest option. The run must end in DigestMismatch even
        // though the settings carry the package's real hash.
        QTest::newRow("wrong digest")
            << name << name
            << QStringList { QStringLiteral("--setup-sha256"), QString(64, QLatin1Char('0')) }
            << true << true << Outcome::DigestMismatch;
        // With the digest field blank, the package is refused as a mismatch rather than kept
        // unchecked.
        QTest::newRow("no digest announced")
            << name << name << QStringList() << false << false << Outcome::DigestMismatch;
        // The settings name a file the content folder does not hold. The server answers with an
        // error before any body, so nothing starts.
        QTest::newRow("404") << name << QStringLiteral("gone.AppImage") << QStringList() << false
                             << true << Outcome::NotStarted;
    }
    void fromTheService()
    {
        QFETCH(QString, served);
        QFETCH(QString, announced);
        QFETCH(QStringList, options);
        QFETCH(bool, leftOver);
        QFETCH(bool, digest);
        QFETCH(Outcome, outcome);
        // 3 · 1024 · 1024 = 3145728 bytes, the total that started and the last progress signal
        // must both report.
        const QByteArray package = packageBytes(3 * 1024 * 1024);
        const QString content = m_home->file(QStringLiteral("content"));
        QVERIFY(writeBytes(content + QLatin1Char('/') + served, package));
        QVERIFY(writeBytes(content + QStringLiteral("/settings.json"),
                           settingsFor(announced, digest ? sha256(package) : QString())));
        // Where a finished package must end up: the temporary folder joined with the announced
        // name.
        const QString target = Tx::checkPath(App::TempPath()) + announced;
        if (leftOver)
            QVERIFY(writeBytes(target, packageBytes(4 * 1024 * 1024 + 17).toBase64()));

        TestService service(content, options);
        QVERIFY(service.isRunning());
        service.makeCurrent();
        // The ping has to succeed before start(). It loads the settings the download reads its
        // address and digest from.
        QVERIFY(TxWeb::Sync(TxWeb::Procs::ping, nullptr, false));

        TUpdateDownload download;
        QSignalSpy started(&download, &TUpdateDownload::started);
        QSignalSpy progress(&download, &TUpdateDownload::progress);
        QSignalSpy finished(&download, &TUpdateDownload::finished);
        download.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, TransferWaitMs);
        QCOMPARE(finished.at(0).at(0).value<Outcome>(), outcome);

        // On success, the path, the content and both signal payloads are checked. Failure rows
        // instead check the file is gone and an exception line was logged.
        if (outcome == Outcome::Ready) {
            QCOMPARE(download.PackagePath(), target);
            QCOMPARE(readBytes(target), package);
            QCOMPARE(started.count(), 1);
            QCOMPARE(started.at(0).at(0).toLongLong(), package.size());
            QVERIFY(progress.count() >= 1);
            QCOMPARE(progress.last().at(0).toLongLong(), package.size());
        } else {
            // Nothing that could be opened by mistake stays behind.
            QVERIFY(!QFile::exists(target));
            QVERIFY2(logText().contains(QStringLiteral("[DownloadSetup] Exception : ")),
                     qPrintable(logText()));
        }
        // In every row the working ".part" file is gone once finished has fired.
        QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
        QTest::qWait(50); // no second end may come within this time
        QCOMPARE(finished.count(), 1);
    }

    // The package's file is made new, its owner's alone: a link planted at its name is
    // replaced, never written through.
    void packageFileIsNewAndPrivate()
    {
        const QByteArray package = packageBytes(5000);
        // Both the settings and the package are served normally, so only the planted link can
        // change the result.
        TestHostileServer server(TestHostileServer::Serve, TestHostileServer::Serve, package,
                                 settingsFor(QStringLiteral("setup.bin"), sha256(package)));
        // Points the client at the local server through the environment; the ping then fetches its
        // settings.
        qputenv("KEYLOFT_SERVICE_URL", server.baseUrl().toUtf8());
        QVERIFY(TxWeb::Sync(TxWeb::Procs::ping, nullptr, false));
        const QString victim = m_home->file(QStringLiteral("victim"));
        QVERIFY(writeBytes(victim, "mine"));
        const QString target = Tx::checkPath(App::TempPath()) + QStringLiteral("setup.bin");
        QVERIFY(QDir().mkpath(App::TempPath()));
        // Plants a symbolic link at the working file's name, pointing at a file outside the
        // temporary folder.
        QVERIFY(QFile::link(victim, target + QStringLiteral(".part")));

        TUpdateDownload download;
        QSignalSpy finished(&download, &TUpdateDownload::finished);
        download.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, TransferWaitMs);
        QCOMPARE(finished.at(0).at(0).value<Outcome>(), Outcome::Ready);
        // The victim keeps its four bytes, so the download did not write through the link.
        QCOMPARE(readBytes(victim), QByteArray("mine"));
        QCOMPARE(readBytes(target), package);
        QVERIFY(!QFileInfo(target).isSymLink());
        // 0600 means read and write for the owner only, no access for group or others.
        QCOMPARE(fileMode(target), 0600);
    }

    void fromAServerThatMisbehaves_data()
    {
        QTest::addColumn<TestHostileServer::Behaviour>("behaviour");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("requests");
        QTest::newRow("no length announced")
            << TestHostileServer::NoLength << Outcome::NotStarted << 1;
        QTest::newRow("beyond the size cap announced")
            << TestHostileServer::Oversized << Outcome::NotStarted << 1;
        // A connection cut partway through the body counts as Failed, and the package is requested
        // twice in all before that outcome.
        QTest::newRow("transfer breaks off")
            << TestHostileServer::CloseMidAnswer << Outcome::Failed << 2;
        QTest::newRow("not found") << TestHostileServer::NotFound << Outcome::NotStarted << 1;
        // A redirect answer ends the run as NotStarted, and the single request shows the new
        // address was never fetched.
        QTest::newRow("redirect not followed")
            << TestHostileServer::Redirect << Outcome::NotStarted << 1;
    }
    void fromAServerThatMisbehaves()
    {
        QFETCH(TestHostileServer::Behaviour, behaviour);
        QFETCH(Outcome, outcome);
        QFETCH(int, requests);
        const QByteArray package = packageBytes(2000);
        TestHostileServer server(TestHostileServer::Serve, behaviour, package,
                                 settingsFor(QStringLiteral("setup.bin"), sha256(package)));
        qputenv("KEYLOFT_SERVICE_URL", server.baseUrl().toUtf8());
        QVERIFY(TxWeb::Sync(TxWeb::Procs::ping, nullptr, false));

        TUpdateDownload download;
        QSignalSpy started(&download, &TUpdateDownload::started);
        QSignalSpy finished(&download, &TUpdateDownload::finished);
        download.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, TransferWaitMs);
        QCOMPARE(finished.at(0).at(0).value<Outcome>(), outcome);
        // started fires only in rows where a body actually began to arrive.
        QCOMPARE(started.count(), outcome == Outcome::NotStarted ? 0 : 1);
        QCOMPARE(server.packRequests(), requests);
        // No row may leave any file, partial or whole, in the temporary folder.
        QCOMPARE(tempFiles(), QStringList());
    }

    void refusedAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("plain http off the machine") << QStringLiteral("http://example.org/setup");
        QTest::newRow("a local file") << QStringLiteral("file:///bin/sh");
        QTest::newRow("none") << QString();
    }
    void refusedAddress()
    {
        QFETCH(QString, url);
        // These settings have no digest field; the address alone must be refused before any
        // request.
        const QByteArray settings =
            QStringLiteral("{\"version_linux64\":\"1.0.2\",\"linuxsetupurl\":\"%1\"}")
                .arg(url)
                .toUtf8();
        // The package body is empty, since no row is allowed to request it.
        TestHostileServer server(TestHostileServer::Serve, TestHostileServer::Serve, QByteArray(),
                                 settings);
        qputenv("KEYLOFT_SERVICE_URL", server.baseUrl().toUtf8());
        QVERIFY(TxWeb::Sync(TxWeb::Procs::ping, nullptr, false));

        TUpdateDownload download;
        QSignalSpy finished(&download, &TUpdateDownload::finished);
        download.start();
        // finished is not emitted inside start() itself; even an immediate refusal arrives later
        // through the event loop.
        QCOMPARE(finished.count(), 0);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<Outcome>(), Outcome::NotStarted);
        // The server never saw a package request, so the address was rejected before connecting.
        QCOMPARE(server.packRequests(), 0);
    }

    // Gone mid-transfer: nothing more is reported and the partial file goes.
    void cancelledWhenDestroyed()
    {
        // Trickle keeps the transfer running slowly, so the object can be destroyed while data
        // still arrives.
        TestHostileServer server(TestHostileServer::Serve, TestHostileServer::Trickle, QByteArray(),
                                 settingsFor(QStringLiteral("setup.bin"), QString()));
        qputenv("KEYLOFT_SERVICE_URL", server.baseUrl().toUtf8());
        QVERIFY(TxWeb::Sync(TxWeb::Procs::ping, nullptr, false));

        auto download = std::make_unique<TUpdateDownload>();
        QSignalSpy started(download.get(), &TUpdateDownload::started);
        QSignalSpy progress(download.get(), &TUpdateDownload::progress);
        download->start();
        // The first progress signal means the ".part" file has been created, which the next line
        // confirms.
        QTRY_VERIFY_WITH_TIMEOUT(progress.count() > 0, TransferWaitMs);
        QVERIFY(tempFiles().contains(QStringLiteral("setup.bin.part")));
        download.reset();
        QTest::qWait(300); // no file may come back within this time
        QCOMPARE(tempFiles(), QStringList());
    }

    // A silent server ends the exchange at the silence limit, long before the total one.
    void silenceEndsTheTransfer()
    {
        // Stall accepts the request and then sends nothing more.
        TestHostileServer server(TestHostileServer::Serve, TestHostileServer::Stall, QByteArray());
        std::optional<THttp::Result> result;
        QObject context;
        QElapsedTimer clock;
        clock.start();
        // Calls the HTTP layer directly with a limits triple and a context object. The callback
        // stores the result, and the loop below polls for it.
        THttp::getAsync(QUrl(server.baseUrl() + QStringLiteral("setup.bin")),
                        { 60 * 1000, 1024, 300 }, QString(), &context,
                        [&result](const THttp::Result &got) { result = got; });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        // The result must be marked timed out and incomplete, and it must arrive within 10 s.
        QVERIFY(result->timedOut);
        QVERIFY(!result->completed);
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    void packageFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        const QString fallback = QStringLiteral("keyloft-update");
        // The package name is the last path segment of the address, with the query dropped.
        // Folders, hidden names, names that look like options, encoded slashes and blanks fall
        // back to the fixed name.
        QTest::newRow("plain name") << QStringLiteral("https://h.example/dl/keyloft-1.0.2.AppImage")
                                    << QStringLiteral("keyloft-1.0.2.AppImage");
        QTest::newRow("query ignored")
            << QStringLiteral("https://h.example/dl/setup.deb?x=1") << QStringLiteral("setup.deb");
        QTest::newRow("folder") << QStringLiteral("https://h.example/dl/") << fallback;
        QTest::newRow("hidden") << QStringLiteral("https://h.example/.bashrc") << fallback;
        QTest::newRow("option-like") << QStringLiteral("https://h.example/-rf") << fallback;
        QTest::newRow("encoded slash")
            << QStringLiteral("https://h.example/a%2F..%2Fb") << fallback;
        QTest::newRow("blank") << QStringLiteral("https://h.example/a%20b") << fallback;
    }
    void packageFileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        // PackageFileName is static and needs no network, home or service.
        QCOMPARE(TUpdateDownload::PackageFileName(QUrl(url)), name);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

// No widgets are used, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestUpdateDownload)
#include "tst_updatedownload.moc"
