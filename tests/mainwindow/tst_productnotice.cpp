// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/QuitWatcher.h"
#include "common/RecordingOpener.h"
#include "common/TestClick.h"
#include "common/TestClock.h"
#include "common/TestFiles.h"
#include "common/TestHostileServer.h"
#include "common/TestKeys.h"
#include "common/TestMainWindowHome.h"
#include "common/TestPixels.h"
#include "common/TestService.h"
#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "core/cTxColor.h"
#include "localization/cLanguages.h"
#include "mainwindow/cAppUpdate.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/mainform.h"
#include "online/cTxWEB.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMyButtonStd.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Background colours the test expects for an update notice, a news notice and no notice, compared
// exactly with the tile's BackgroundColor.
constexpr uint32_t UpdateColor = 0xffdeb887;
constexpr uint32_t NewsColor = 0xffd2691e;
constexpr uint32_t RestingColor = 0xff000000;
// Upper bound for the waits that depend on a package transfer.
constexpr int TransferWaitMs = 20000;

// Deterministic content, so that a transferred package can be compared byte for byte; each byte is
// written, which is why the buffer can start uninitialized. Example: byte 1000 is (13000 + 1) &
// 0xff = 201.
QByteArray packageBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + i / 1000) & 0xff);
    return bytes;
}

// Builds the service's settings: version 1.0.2, the setup address as {BASE} followed by fileName,
// and the SHA-256 of package in hex. Passing other bytes than the served package gives a digest
// that does not match.
QByteArray updateSettings(const QString &fileName, const QByteArray &package)
{
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
    return QStringLiteral("{\"version_linux64\":\"1.0.2\",\"linuxsetupurl\":\"{BASE}%1\","
                          "\"linuxsetupsha256\":\"%2\",\"newsid\":\"0\"}")
        .arg(fileName, digest)
        .toUtf8();
}

} // namespace

class TestProductNotice : public QObject
{
    Q_OBJECT

private slots:
    // Every test gets a fresh home, clock and opener; the quit counter is reset, then installed on
    // the application so that it counts the quit requests made during the test.
    void init()
    {
        m_home = std::make_unique<TestMainWindowHome>();
        m_clock = std::make_unique<TestClock>();
        m_opener = std::make_unique<RecordingOpener>(*m_home);
        m_quit.quits = 0;
        qApp->installEventFilter(&m_quit);
    }
    void cleanup()
    {
        // The filter is removed and the window destroyed first, then the service settings are
        // cleared and the service stopped.
        qApp->removeEventFilter(&m_quit);
        m_window.reset();
        TxWeb::ServiceSettingsClear();
        TxWeb::setServiceReachable(false);
        m_service.reset();
        m_opener.reset();
        m_clock.reset();
        m_home.reset();
    }

    // The tile as the real service's settings make it, and where a click leads.
    void notices_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("newsRead");
        QTest::addColumn<QString>("details"); // %1: the product's name in capitals
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QString>("opens"); // %1: the service's web address, %2: its base
        // The product name stands as "%1" and is filled in by the test function.
        const QString product = QStringLiteral("%1");
        // A version other than this one gives the update notice; an empty opens column means the
        // click opens the update panel rather than a page.
        QTest::newRow("version 1.0.2")
            << QStringList { QStringLiteral("--announce-version"), QStringLiteral("1.0.2") }
            << QString() << QStringLiteral("New version : 1.0.2") << uint(UpdateColor) << QString();
        // Announcing the version already running gives no notice, and a click opens the about page
        // under the service's base address.
        QTest::newRow("this version")
            << QStringList { QStringLiteral("--announce-version"), App::ProductVersion }
            << QString() << product << uint(RestingColor) << QStringLiteral("%2help/en/about.html");
        // An empty version still counts as new and leaves nothing after "New version : ".
        QTest::newRow("version empty")
            << QStringList { QStringLiteral("--announce-version=") } << QString()
            << QStringLiteral("New version : ") << uint(UpdateColor) << QString();
        // News 8 with 7 read is announced, and its page is the web address followed by "news-en".
        QTest::newRow("news 8, 7 read")
            << QStringList { QStringLiteral("--news-id"), QStringLiteral("8") }
            << QStringLiteral("7") << QStringLiteral("News! Click to read") << uint(NewsColor)
            << QStringLiteral("%1news-en");
        // News already read gives the resting tile.
        QTest::newRow("news 7, 7 read")
            << QStringList { QStringLiteral("--news-id"), QStringLiteral("7") }
            << QStringLiteral("7") << product << uint(RestingColor)
            << QStringLiteral("%2help/en/about.html");
    }
    void notices()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, newsRead);
        QFETCH(QString, details);
        QFETCH(uint, colour);
        QFETCH(QString, opens);
        if (!newsRead.isEmpty())
            App::IniWrite(App::Setting::NewsId, newsRead);
        startService(QString(), options);
        start();
        // Both the service settings and the tile must be there before the tile is checked.
        QTRY_VERIFY(TxWeb::ServiceSettings() && tile());
        const bool notice = colour != RestingColor;
        // "%1" stands for the product name in capitals, e.g. the resting details become
        // App::ProductName.toUpper().
        if (details.contains(QStringLiteral("%1")))
            details = details.arg(App::ProductName.toUpper());
        QTRY_COMPARE(tile()->Details(), details);
        QCOMPARE(tile()->BackgroundColor(), colour);
        QCOMPARE(tile()->ImageName(), notice ? QStringLiteral("info") : QStringLiteral("keyloft"));
        QVERIFY(!tile()->Disabled());
        // A notice makes the tile flash, so its current colour must leave the notice colour at
        // some point; without a notice the condition holds at once.
        QTRY_VERIFY(!notice || tile()->BackgroundColorCur() != colour);

        click(tile());
        if (opens.isEmpty()) {
            // An update notice leads to the update panel as the current modal, and nothing is
            // opened.
            QTRY_VERIFY(qobject_cast<TAppUpdate *>(App::ModalGetCurrent()));
            return;
        }
        const QString web = QStringLiteral("http://127.0.0.1:%1/web/").arg(m_service->port());
        if (opens.contains(QStringLiteral("%1")))
            opens = opens.arg(web);
        opens.replace(QStringLiteral("%2"), m_service->baseUrl());
        // The opener records the address it was given in a file, which is read back here.
        QTRY_COMPARE(QString::fromUtf8(readBytes(m_opener->Opened())), opens);
        if (colour == NewsColor) {
            // Read once, the news is no longer announced.
            QCOMPARE(App::IniRead(App::Setting::NewsId), QStringLiteral("8"));
            QTRY_COMPARE(tile()->Details(), App::ProductName.toUpper());
            QCOMPARE(tile()->BackgroundColor(), RestingColor);
        }
    }

    // The news address comes from the network: a web page opens, any other address is
    // refused. Either way the news counts as read and its notice stops.
    void newsAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("opens");
        // Addresses starting with http or https, in either case, are opened with "en" appended;
        // the three other rows expect nothing to be opened.
        QTest::newRow("plain http elsewhere") << QStringLiteral("http://news.example.org/n-")
                                              << QStringLiteral("http://news.example.org/n-en");
        QTest::newRow("https") << QStringLiteral("HTTPS://news.example.org/n-")
                               << QStringLiteral("HTTPS://news.example.org/n-en");
        QTest::newRow("local file") << QStringLiteral("file:///etc/passwd#") << QString();
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)//") << QString();
        QTest::newRow("no address") << QString() << QString();
    }
    void newsAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, opens);
        // News 7 read and news 8 announced, so the tile starts with the news notice.
        App::IniWrite(App::Setting::NewsId, QStringLiteral("7"));
        startService(QString(),
                     { QStringLiteral("--news-id"), QStringLiteral("8"),
                       QStringLiteral("--news-url=") + url });
        start();
        QTRY_VERIFY(TxWeb::ServiceSettings() && tile());
        QTRY_COMPARE(tile()->BackgroundColor(), NewsColor);
        click(tile());
        // Even a refused address marks the news as read and stops the notice.
        QTRY_COMPARE(App::IniRead(App::Setting::NewsId), QStringLiteral("8"));
        QTRY_COMPARE(tile()->BackgroundColor(), RestingColor);
        // For a refused address the recorded content is expected to be empty.
        QCOMPARE(QString::fromUtf8(readBytes(m_opener->Opened())), opens);
    }

    // Nothing waits for the answer at start: a failure the service tells of comes in one box
    // over the window, its text shown as text. An unreachable service shows nothing.
    void serviceFailureAtStart_data()
    {
        QTest::addColumn<QByteArray>("answer"); // the ping's canned answer; empty: see status
        QTest::addColumn<bool>("status500");
        QTest::addColumn<QString>("box"); // %1: message 141; empty: no box
        // A status 500 shows message 141, then the status line in bold.
        QTest::newRow("status 500")
            << QByteArray() << true
            << QStringLiteral("%1<br><br><b>500 : Internal Server Error</b>");
        // The service's error text is HTML-escaped, so its markup appears as plain text in the
        // box.
        QTest::newRow("error with its text")
            << QByteArray("{\"err\":\"12\",\"errtext\":\"Closed <i>tonight</i>\"}") << false
            << QStringLiteral("%1<br><br><b>Closed &lt;i&gt;tonight&lt;/i&gt;</b>");
        // An answer without a status shows message 142 alone; the "142" in the column is replaced
        // by that message below.
        QTest::newRow("no status") << QByteArray("{\"x\":\"1\"}") << false << QStringLiteral("142");
        // When nothing is reachable, no box opens and only a log line tells of the failure.
        QTest::newRow("unreachable") << QByteArray() << false << QString();
    }
    void serviceFailureAtStart()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, status500);
        QFETCH(QString, box);
        // Held here so that the server lives until the end of the test function.
        std::unique_ptr<TestHostileServer> failing;
        if (status500) {
            failing = std::make_unique<TestHostileServer>(TestHostileServer::ServerError,
                                                          TestHostileServer::Serve, QByteArray());
            // The program is pointed at the failing server through the environment before the
            // window starts.
            qputenv("KEYLOFT_SERVICE_URL", failing->baseUrl().toUtf8());
        } else if (!answer.isEmpty()) {
            const QString content = m_home->file(QStringLiteral("content"));
            // The ping's answer is stored base64-encoded under answers/ping.txt in the content
            // folder that the service is started with.
            QVERIFY(writeBytes(content + QStringLiteral("/answers/ping.txt"), answer.toBase64()));
            startService(content, {});
        } else {
            // Nothing listens on the discard port.
            qputenv("KEYLOFT_SERVICE_URL", "http://127.0.0.1:9/1x/");
        }
        start();
        if (box.isEmpty()) {
            // With no box to wait for, the sync error in the log shows that the answer was
            // handled.
            QTRY_VERIFY(logText().contains(QStringLiteral("[cTxWeb] Sync - error")));
        } else {
            box = box == QStringLiteral("142") ? App::msg(142) : box.arg(App::msg(141));
            QTRY_COMPARE(TestKeys::openBoxText(), box);
            // The box opens over the window, which stays visible.
            QVERIFY(m_window->isVisible());
            TestKeys::press(Qt::Key_Return);
        }
        // After Return no modal is left, and 300 ms later none has opened again.
        QTRY_VERIFY(!App::ModalGetCurrent());
        QTest::qWait(300); // no second box may open within this time
        QVERIFY(!App::ModalGetCurrent());
    }

    // The start does not wait for the service: its notice shows when the answer comes, and
    // there is none before. Until then the tile opens the page about Keyloft it installed.
    void noticeComesWithTheAnswer()
    {
        // No service is running yet, so the window starts without an answer and the tile stays at
        // rest.
        start();
        QTRY_VERIFY(tile());
        // A QPointer, so that it can be checked later that the same tile object is updated, not a
        // new one.
        QPointer<TMenuMain> before = tile();
        QCOMPARE(before->Details(), App::ProductName.toUpper());
        QCOMPARE(before->BackgroundColor(), RestingColor);
        // Before any answer, the click opens the about page that was installed locally; the
        // canonical paths must match.
        click(before);
        QTRY_VERIFY(QFile::exists(m_opener->Opened()));
        QVERIFY(!builtPage(QStringLiteral("help/en/about.html")).isEmpty());
        QCOMPARE(QFileInfo(QString::fromUtf8(readBytes(m_opener->Opened()))).canonicalFilePath(),
                 builtPage(QStringLiteral("help/en/about.html")));

        // The service starts only once the window is up, and the ping is sent explicitly.
        startService(QString(), { QStringLiteral("--announce-version"), QStringLiteral("1.0.2") });
        bool answered = false;
        TxWeb::SyncAsync(TxWeb::Procs::ping, m_window.get(),
                         [&answered](std::unique_ptr<TJson>) { answered = true; });
        QTRY_VERIFY(answered);
        // The same tile now shows the update announced in the answer.
        QCOMPARE(tile(), before.data());
        QCOMPARE(before->Details(), QStringLiteral("New version : 1.0.2"));
    }

    // A 3 MB package from the service: the bar follows the bytes, then the package starts and
    // Keyloft ends so that it can be replaced. An AppImage runs itself, executable for its owner
    // alone; another package goes to the desktop's handler. One that does not start is named,
    // and Keyloft goes on.
    void updateInstalled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("script"); // a shell script that leaves a mark; else no program
        QTest::addColumn<QString>("outcome"); // "runs", "opened" or "not started"
        // The AppImage suffix is matched in any case, as the lower-case row shows.
        const QString appImage = QStringLiteral("keyloft-1.0.2.AppImage");
        const QString runs = QStringLiteral("runs");
        QTest::newRow("AppImage") << appImage << true << runs;
        QTest::newRow("AppImage, other case") << QStringLiteral("keyloft.appimage") << true << runs;
        QTest::newRow("Debian package")
            << QStringLiteral("keyloft_1.0.2_amd64.deb") << true << QStringLiteral("opened");
        QTest::newRow("AppImage that is no program")
            << appImage << false << QStringLiteral("not started");
    }
    void updateInstalled()
    {
        QFETCH(QString, name);
        QFETCH(bool, script);
        QFETCH(QString, outcome);
        const QString mark = m_home->file(QStringLiteral("installer ran"));
        // A shell script that writes "ran" to the mark file, with the path in single quotes
        // because it contains a space.
        const QByteArray program = "#!/bin/sh\nprintf ran > '" + mark.toUtf8() + "'\nexit 0\n";
        QByteArray package = packageBytes(3 * 1024 * 1024);
        // The script replaces the start of the package, which keeps it 3 MB; without it the bytes
        // are no program.
        if (script)
            package.replace(0, program.size(), program);
        QPointer<TAppUpdate> panel = offer(name, package);
        QVERIFY(panel);
        QProgressBar *bar = panel->ProgressBar();
        QSignalSpy values(bar, &QProgressBar::valueChanged);
        // The package lands in the temporary folder under the name it was offered with.
        const QString target = Tx::checkPath(App::TempPath()) + name;
        QTRY_VERIFY(panel->DownloadButton()->isEnabled());
        TestKeys::press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), TransferWaitMs);
        // 3 MiB is 3145728 bytes, and 3145728 / 1024 gives a maximum of 3072, so the bar counts in
        // units of 1024 bytes.
        QCOMPARE(bar->maximum(), 3 * 1024);
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), bar->maximum(), TransferWaitMs);
        QVERIFY(!values.isEmpty());

        if (outcome == QStringLiteral("not started")) {
            // A package that does not start closes the panel and names its path, escaped, in
            // message 340; the window stays and no quit is asked for.
            QTRY_VERIFY(!panel);
            QCOMPARE(TestKeys::openBoxText(),
                     App::msg(340).replace(QStringLiteral("[p1]"), target.toHtmlEscaped()));
            QVERIFY(m_window->isVisible());
            QTest::qWait(100); // no end may be asked for within this time
            QCOMPARE(m_quit.quits, 0);
        } else {
            // Otherwise exactly one quit is asked for once the package has started.
            QTRY_COMPARE(m_quit.quits, 1);
        }
        if (outcome == QStringLiteral("opened")) {
            // A package handed to the opener is readable and writable by its owner only (0600);
            // one that runs is also executable by its owner (0700).
            QTRY_COMPARE(QString::fromUtf8(readBytes(m_opener->Opened())), target);
            QCOMPARE(fileMode(target), 0600);
        } else {
            QCOMPARE(fileMode(target), 0700);
        }
        if (outcome == QStringLiteral("runs"))
            QTRY_COMPARE_WITH_TIMEOUT(readBytes(mark), QByteArray("ran"), TransferWaitMs);
        // The stored file holds exactly the bytes served.
        QCOMPARE(readBytes(target), package);
        // The package is fetched with a single GET.
        QTRY_COMPARE(m_service->requests().filter(QStringLiteral("GET /1x/") + name).size(), 1);
        QTest::qWait(100); // nothing else may start within this time
        // Only a running package writes the mark, and only an opened one reaches the opener.
        QCOMPARE(QFile::exists(mark), outcome == QStringLiteral("runs"));
        QCOMPARE(QFile::exists(m_opener->Opened()), outcome == QStringLiteral("opened"));
    }

    // The notice only asks: it names the version and the size of its download, and nothing
    // is fetched until the user says so. Escape or "Not now" leaves nothing behind.
    void updateAsksFirst_data()
    {
        QTest::addColumn<bool>("escape"); // else a click on "Not now"
        QTest::newRow("Escape") << true;
        QTest::newRow("Not now") << false;
    }
    void updateAsksFirst()
    {
        QFETCH(bool, escape);
        const QString name = QStringLiteral("keyloft-1.0.2.AppImage");
        const QByteArray package = packageBytes(3 * 1024 * 1024);
        QPointer<TAppUpdate> panel = offer(name, package);
        QVERIFY(panel);
        QTRY_VERIFY(panel->DownloadButton()->isEnabled());
        // The panel knows the size before any transfer, 3145728 bytes.
        QCOMPARE(panel->DownloadSize(), package.size());
        // The size is given in units of 10^6 bytes: 3145728 bytes show as 3.1 MB.
        QCOMPARE(panel->Offer(),
                 QStringLiteral("Version <b>1.0.2</b> of Keyloft is available.\n"
                                "Download size: 3.1 MB"));
        QCOMPARE(panel->DownloadButton()->text(), QStringLiteral("Download and install"));
        QVERIFY(!panel->ProgressBar()->isVisible());
        // The size comes from a single HEAD request.
        QTRY_COMPARE(m_service->requests().filter(QStringLiteral("HEAD /1x/") + name).size(), 1);

        if (escape)
            TestKeys::press(Qt::Key_Escape);
        else
            click(panel->findChild<QWidget *>(QStringLiteral("FNotNow")));
        QTRY_VERIFY(!panel);
        // 300 ms after the panel closes, no GET has been made, the temporary folder is empty, no
        // modal is left and no quit was asked for.
        QTest::qWait(300); // no transfer may start within this time
        QCOMPARE(m_service->requests().filter(QStringLiteral("GET /1x/") + name), QStringList());
        QCOMPARE(QDir(App::TempPath()).entryList(QDir::Files), QStringList());
        QCOMPARE(App::ModalGetCurrent(), nullptr);
        QCOMPARE(m_quit.quits, 0);
    }

    // Whatever goes wrong, the user is told and Keyloft goes on; nothing is opened.
    void updateFails_data()
    {
        QTest::addColumn<TestHostileServer::Behaviour>("behaviour");
        QTest::addColumn<bool>("wrongDigest");
        // 0 stands for message 182 shown in the panel; any other number is the message of the box
        // that replaces the panel.
        QTest::addColumn<int>("message"); // 0: the panel stays open with a note
        QTest::newRow("no length: bar empty") << TestHostileServer::NoLength << false << 0;
        QTest::newRow("404") << TestHostileServer::NotFound << false << 0;
        // A transfer cut short gives message 183; a digest that does not match the bytes gives
        // message 184.
        QTest::newRow("transfer breaks off") << TestHostileServer::CloseMidAnswer << false << 183;
        QTest::newRow("wrong digest") << TestHostileServer::Serve << true << 184;
    }
    void updateFails()
    {
        QFETCH(TestHostileServer::Behaviour, behaviour);
        QFETCH(bool, wrongDigest);
        QFETCH(int, message);
        const QByteArray package = packageBytes(5000);
        // The settings always name setup.bin; with wrongDigest their digest is computed over other
        // bytes than the served package.
        TestHostileServer server(
            TestHostileServer::Serve, behaviour, package,
            updateSettings(QStringLiteral("setup.bin"),
                           wrongDigest ? QByteArrayLiteral("other") : package));
        QPointer<TAppUpdate> panel = openUpdatePanel(QString(), server.baseUrl());
        QVERIFY(panel);
        if (message == 0) {
            // The note appears in the panel, which stays the current modal with the bar at its
            // minimum.
            QTRY_VERIFY(!panel->Status().isEmpty());
            QCOMPARE(panel->Status(), App::msg(182));
            QCOMPARE(panel->ProgressBar()->value(), panel->ProgressBar()->minimum());
            QCOMPARE(App::ModalGetCurrent(), panel.data());
            // Nothing to fetch: the offer cannot be taken.
            QVERIFY(!panel->DownloadButton()->isEnabled());
            // Return on the disabled button must not send a further request for the package.
            const int asked = server.packRequests();
            TestKeys::press(Qt::Key_Return);
            QTest::qWait(100); // no request may go out within this time
            QCOMPARE(App::ModalGetCurrent(), panel.data());
            QCOMPARE(server.packRequests(), asked);
        } else {
            // Here the transfer starts, the panel closes, and a box shows the message.
            QTRY_VERIFY(panel->DownloadButton()->isEnabled());
            TestKeys::press(Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!panel, TransferWaitMs);
            auto *alert = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
            QVERIFY(alert);
            QCOMPARE(alert->Msg()->text(), App::msg(message));
        }
        // Whatever failed, nothing is left in the temporary folder and nothing has been opened.
        QCOMPARE(QDir(App::TempPath()).entryList(QDir::Files), QStringList());
        QTest::qWait(100); // nothing may be opened within this time
        QVERIFY(!QFile::exists(m_opener->Opened()));
        QCOMPARE(m_quit.quits, 0);
    }

    // Closed mid-transfer, the panel goes and the transfer with it; the window goes on.
    void updatePanelClosedMidTransfer()
    {
        // The server trickles its answer, and the digest is computed over empty bytes.
        TestHostileServer server(TestHostileServer::Serve, TestHostileServer::Trickle, QByteArray(),
                                 updateSettings(QStringLiteral("setup.bin"), {}));
        QPointer<TAppUpdate> panel = openUpdatePanel(QString(), server.baseUrl());
        QVERIFY(panel);
        QTRY_VERIFY(panel->DownloadButton()->isEnabled());
        TestKeys::press(Qt::Key_Return);
        // A maximum above 1 shows that the length is known and the transfer is under way.
        QTRY_VERIFY_WITH_TIMEOUT(panel->ProgressBar()->maximum() > 1, TransferWaitMs);
        // Once the panel is shown, the window is grabbed and the panel's frame is checked before
        // the close button is clicked.
        QVERIFY(TestPixels::waitShown(panel));
        grabRender(QStringLiteral("update-panel.png"));
        QTest::mouseClick(panel->GetBtnClose(), Qt::LeftButton);
        QTRY_VERIFY(!panel);
        // 500 ms after closing, no box has opened, the temporary folder is empty, no quit was
        // asked for and the tile is still there.
        QTest::qWait(500); // no box may open within this time
        QCOMPARE(App::ModalGetCurrent(), nullptr);
        QCOMPARE(QDir(App::TempPath()).entryList(QDir::Files), QStringList());
        QCOMPARE(m_quit.quits, 0);
        QVERIFY(tile());
    }

    // The product tile's looks, each in its colour: a notice's own and the dark red it
    // flashes to. Title and details read on both.
    void tileRenders_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<uint>("shown");
        QTest::addColumn<QString>("file");
        const QStringList update = { QStringLiteral("--announce-version"),
                                     QStringLiteral("1.0.2") };
        const QStringList news = { QStringLiteral("--news-id"), QStringLiteral("3") };
        // The flashed rows expect FlashColor as the current colour while BackgroundColor stays the
        // notice's own.
        const uint flash = TMenuMain::FlashColor;
        QTest::newRow("resting") << QStringList() << uint(RestingColor) << uint(RestingColor)
                                 << QStringLiteral("product-tile.png");
        QTest::newRow("update") << update << uint(UpdateColor) << uint(UpdateColor)
                                << QStringLiteral("product-tile-update.png");
        QTest::newRow("update, flashed") << update << uint(UpdateColor) << flash
                                         << QStringLiteral("product-tile-update-flash.png");
        QTest::newRow("news") << news << uint(NewsColor) << uint(NewsColor)
                              << QStringLiteral("product-tile-news.png");
        QTest::newRow("news, flashed")
            << news << uint(NewsColor) << flash << QStringLiteral("product-tile-news-flash.png");
    }
    void tileRenders()
    {
        QFETCH(QStringList, options);
        QFETCH(uint, colour);
        QFETCH(uint, shown);
        QFETCH(QString, file);
        startService(QString(), options);
        start();
        QTRY_VERIFY(TxWeb::ServiceSettings() && tile());
        QTRY_COMPARE(tile()->BackgroundColor(), colour);
        // Flashing alternates between the two: catch the tile in the one asked for.
        QTRY_COMPARE(tile()->BackgroundColorCur(), shown);
        const QImage image = tile()->grab().toImage();
        // Each look is saved as an image in the render folder.
        QVERIFY(image.save(renderFolder() + QLatin1Char('/') + file));
        const QRect whole = image.rect();
        // More than half of the tile's pixels must be within 8 of the expected colour.
        QVERIFY(TestPixels::ofColour(image, whole, QColor::fromRgba(shown), 8)
                > whole.width() * whole.height() / 2);
        // The title on the upper line, the details below it, right of the picture.
        const int left = tile()->height() + 7;
        // For a 50-pixel-high tile the text starts at 50 + 7 = 57; the title band covers rows 4 to
        // 22 and the details band rows 27 to 44.
        const int right = whole.width() - TMenuMain::RightGap;
        const QRect title(left, 4, right - left, 19);
        const QRect details(left, 27, right - left, 18);
        for (const QRect &line : { title, details }) {
            const double contrast = TestPixels::textContrast(image, line);
            // Each line's contrast must reach the minimum; a failure prints the value measured.
            QVERIFY2(contrast >= Tx::TextContrastMin, qPrintable(QString::number(contrast)));
        }
    }

private:
    void startService(const QString &content, const QStringList &options)
    {
        m_service = std::make_unique<TestService>(content, options);
        // The service must be running before makeCurrent makes it the one the program uses.
        QVERIFY(m_service->isRunning());
        m_service->makeCurrent();
    }
    void start()
    {
        // Started with no arguments; a failed start ends the test function here.
        m_window = std::make_unique<TFmainform>(QStringList());
        QVERIFY(!m_window->StartFailed());
    }
    // Null while no window exists, so polls made before start simply keep waiting.
    TMenuMain *tile() const { return m_window ? m_window->CommMenu() : nullptr; }
    static QString logText()
    {
        // The log is flushed first, so lines written just before are in the file read.
        Tx::logFlush();
        return QString::fromUtf8(readBytes(Tx::logFilePath()));
    }
    void click(QWidget *widget) { clickPastGuard(*m_clock, widget); }
    // The real service offering package under name, and the panel its notice opens.
    TAppUpdate *offer(const QString &name, const QByteArray &package)
    {
        // Package and settings go into the service's content folder; if either write fails the
        // result is nullptr, which the callers' QVERIFY catches.
        const QString content = m_home->file(QStringLiteral("content"));
        if (!writeBytes(content + QLatin1Char('/') + name, package)
            || !writeBytes(content + QStringLiteral("/settings.json"),
                           updateSettings(name, package)))
            return nullptr;
        return openUpdatePanel(content);
    }
    // The update notice clicked: the panel it opens. Either the real service with a content
    // folder, or another server at baseUrl.
    TAppUpdate *openUpdatePanel(const QString &content, const QString &baseUrl = QString())
    {
        // Without a base address the test's service is started on the content folder; otherwise
        // the program is pointed at baseUrl through the environment.
        if (baseUrl.isEmpty())
            startService(content, {});
        else
            qputenv("KEYLOFT_SERVICE_URL", baseUrl.toUtf8());
        start();
        // If the update colour never shows within qWaitFor's time, nullptr is returned before any
        // click.
        if (!QTest::qWaitFor([this] { return tile() && tile()->BackgroundColor() == UpdateColor; }))
            return nullptr;
        click(tile());
        // Null when the current modal is not an update panel.
        return qobject_cast<TAppUpdate *>(App::ModalGetCurrent());
    }
    void grabRender(const QString &name)
    {
        // The grab is saved first, then the update panel's box, placed in window coordinates, must
        // show no gaps in its frame.
        const QPixmap picture = m_window->grab();
        QVERIFY(picture.save(renderFolder() + QLatin1Char('/') + name));
        auto *panel = qobject_cast<TAppUpdate *>(App::ModalGetCurrent());
        QVERIFY(panel);
        const QImage image = picture.toImage();
        QCOMPARE(TestPixels::frameGaps(image, TestPixels::placeIn(panel->Box(), m_window.get())),
                 0);
    }

    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<RecordingOpener> m_opener;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<TFmainform> m_window;
    // Counts the quit requests seen by the application while installed by init.
    QuitWatcher m_quit;
};

QTEST_MAIN(TestProductNotice)
#include "tst_productnotice.moc"
