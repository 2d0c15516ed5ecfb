// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MsgBoxRecorder.h"
#include "common/TestArchive.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestHostileServer.h"
#include "common/TestService.h"
#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "localization/cResources.h"
#include "localization/cTxZip.h"
#include "online/cTxWEB.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Flushes first, since lines still buffered would not yet be in the log file, then returns the
// whole log as text.
QString logText()
{
    QString text;
    Tx::logFlush();
    FileUTF8::loadFromFile(Tx::logFilePath(), text);
    return text;
}

} // namespace

// Qt Test case for resource packs: extracting zip archives without escaping the target, boot when
// texts are missing, damaged or in the way, and the background ResourcesCheck against a
// cooperative TestService and a misbehaving TestHostileServer. Boxes are recorded into m_boxes;
// most tests require that none appear.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_boxes.clear();
        m_recorder = std::make_unique<MsgBoxRecorder>(&m_boxes);
        // Each test starts with no service settings and the service marked unreachable, unless it
        // sets up a service itself through makeCurrent or KEYLOFT_SERVICE_URL.
        TxWeb::ServiceSettingsClear();
        TxWeb::setServiceReachable(false);
    }
    void cleanup()
    {
        m_recorder.reset();
        m_home.reset();
    }

    // Entries that would land outside the target are refused and logged; the rest is
    // unpacked.
    void unsafeEntriesRefused()
    {
        const QString archive = m_home->file(QStringLiteral("pack.zip"));
        // The target sits two levels below the home, so an entry climbing out of it would still
        // land inside the home where its absence can be checked.
        const QString target = m_home->file(QStringLiteral("out/inner/"));
        // A path through the parent, an absolute path, one that climbs out after a subfolder, a
        // symbolic link (third field true) to a system file, and two acceptable entries, a file
        // and a directory.
        QVERIFY(writeArchive(archive,
                             { { "../escaped.txt", "x" },
                               { "/tmp/keyloft-absolute.txt", "x" },
                               { "sub/../../up.txt", "x" },
                               { "link", "/etc/passwd", true },
                               { "good/file.txt", "fine" },
                               { "dir/", {} } }));
        // Returns false because some entries were refused, yet the acceptable ones are still
        // unpacked.
        QVERIFY(!Tx::ZipExtractAllZipFile(archive, target));

        QCOMPARE(readBytes(target + QStringLiteral("good/file.txt")), QByteArray("fine"));
        QVERIFY(QFileInfo(target + QStringLiteral("dir")).isDir());
        // From out/inner/, "../escaped.txt" would resolve to out/escaped.txt.
        QVERIFY(!QFileInfo::exists(m_home->file(QStringLiteral("out/escaped.txt"))));
        QVERIFY(!QFileInfo::exists(m_home->file(QStringLiteral("up.txt"))));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/keyloft-absolute.txt")));
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("link")));
        // One log line for each of the four refused entries; the good file and the directory add
        // none.
        QCOMPARE(logText().count(QStringLiteral("[Tx.ZipExtractAllZipFile] Error unziping ")
                                 + archive + QStringLiteral(" -> ")),
                 4);
    }

    void damagedArchives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("truncated") << QStringLiteral("truncated");
        QTest::newRow("corrupt data") << QStringLiteral("corrupt");
        QTest::newRow("not a zip") << QStringLiteral("text");
        QTest::newRow("missing") << QStringLiteral("missing");
    }
    void damagedArchives()
    {
        QFETCH(QString, kind);
        const QString archive = m_home->file(QStringLiteral("pack.zip"));
        const QString target = m_home->file(QStringLiteral("out/"));
        // A single entry of 5003 bytes, long enough that halving the archive cuts into its data;
        // the trailing "end" shows whether a written copy is complete.
        QVERIFY(writeArchive(archive, { { "a.txt", QByteArray(5000, 'a') + "end" } }));
        QByteArray bytes = readBytes(archive);
        // Four ways to spoil the archive: cut it in half, flip bits in one byte, replace it with
        // plain text, or delete it.
        if (kind == QStringLiteral("truncated"))
            bytes.truncate(bytes.size() / 2);
        else if (kind == QStringLiteral("corrupt"))
            bytes[40] = char(bytes[40] ^ 0x5A);
        else if (kind == QStringLiteral("text"))
            bytes = "just text";
        if (kind == QStringLiteral("missing"))
            QFile::remove(archive);
        else
            QVERIFY(writeBytes(archive, bytes));

        QVERIFY(!Tx::ZipExtractAllZipFile(archive, target));
        // A damaged entry never leaves a half-written file behind.
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("a.txt"))
                || readBytes(target + QStringLiteral("a.txt")).endsWith("end"));
        QVERIFY(logText().contains(QStringLiteral("[Tx.ZipExtractAllZipFile] Error unziping ")));
    }

    void freshInstallFetchesPack()
    {
        // The TestService serves its default content, and makeCurrent points the application at it
        // before boot.
        const TestService service;
        QVERIFY(service.isRunning());
        service.makeCurrent();
        QCOMPARE(App::boot(), 0);
        const QString resources = Tx::getPath(Tx::getPath_::getPath_resources);
        QVERIFY(Tx::fileExists(resources + QStringLiteral("english.keyloft-gui")));
        QVERIFY(Tx::fileExists(resources + QStringLiteral("french.keyloft-gui")));
        QVERIFY(Tx::fileExists(resources + QStringLiteral("resources.zip")));
        // The version recorded after a fresh install is the one the default pack carries.
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")),
                 TestService::defaultPackVersion());
        QVERIFY(logText().contains(QStringLiteral("Update resources")));
        QVERIFY(m_boxes.isEmpty());
    }

    // With texts installed and a service the check never waits: it returns at once and the
    // service's answer is applied when it comes. Without a service, texts older than those
    // built in give way to them; any others stay, and so do texts of any version while a
    // configured service cannot be reached.
    void installedTexts_data()
    {
        // Version recorded before the check, whether an unreachable service is configured, and
        // whether the built-in texts should replace the installed ones.
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("service");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("older, no service") << QStringLiteral("3") << false << true;
        // A missing version counts as older than the built-in one.
        QTest::newRow("no version, no service") << QString() << false << true;
        QTest::newRow("built in, no service")
            << TestService::defaultPackVersion() << false << false;
        QTest::newRow("newer, no service") << QStringLiteral("99") << false << false;
        // Even texts older than the built-in ones stay while a configured service cannot be
        // reached.
        QTest::newRow("older, service unreachable") << QStringLiteral("3") << true << false;
    }
    void installedTexts()
    {
        QFETCH(QString, installed);
        QFETCH(bool, service);
        QFETCH(bool, replaced);
        installOldTexts(installed);
        if (service)
            qputenv("KEYLOFT_SERVICE_URL", UnreachableUrl);
        QVERIFY(check());
        // Without a service the work is done before check returns; with one it is still pending at
        // that point.
        QVERIFY(m_finished != service);
        // Spins the event loop until the completion callback sets m_finished.
        QTRY_VERIFY(m_finished);
        if (replaced) {
            expectBuiltInTexts();
        } else {
            QCOMPARE(readBytes(englishFile()), OldTexts);
            QCOMPARE(App::IniRead(QStringLiteral("resources_version")), installed);
        }
        QVERIFY(m_boxes.isEmpty());
    }

    // A damaged English file is replaced before the window needs it: by the texts built in,
    // or by the pack of a service that answers.
    void damagedTextsReplaced_data()
    {
        // File content written in place of the English texts, and whether a service with a pack
        // answers.
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<bool>("service");
        QTest::newRow("empty") << QByteArray() << false;
        // Valid lines but no number 3, so the file gives no language id.
        QTest::newRow("no language") << QByteArray("10=Quit\r\n11=New\r\n") << false;
        QTest::newRow("binary") << QByteArray(300, '\0') << false;
        QTest::newRow("empty, service") << QByteArray() << true;
    }
    void damagedTextsReplaced()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(bool, service);
        QVERIFY(writeBytes(englishFile(), damaged));
        // A version newer than the built-in one, so in the rows without a service the damage, not
        // the version, is what causes replacement (compare "newer, no service" in installedTexts).
        App::IniWrite(QStringLiteral("resources_version"), QStringLiteral("99"));
        // English texts served by the pack in the service row.
        const QByteArray served = "3=english\r\n10=Served quit\r\n";
        // Built only in the service row and kept alive to the end of the test.
        std::optional<TestService> running;
        if (service) {
            const QString content = m_home->file(QStringLiteral("content"));
            // Pack holding only the English file, announced as version 30 by settings.json.
            QVERIFY(writeArchive(content + QStringLiteral("/resources.zip"),
                                 { { "english.keyloft-gui", served } }));
            QVERIFY(writeBytes(content + QStringLiteral("/settings.json"),
                               "{\"resources_version\":\"30\"}"));
            running.emplace(content);
            QVERIFY(running->isRunning());
            running->makeCurrent();
        }

        QCOMPARE(App::boot(), 0);
        if (!service) {
            expectBuiltInTexts();
        } else {
            // Boot waits for the served pack here: the file and version 30 are in place when boot
            // returns.
            QCOMPARE(readBytes(englishFile()), served);
            QCOMPARE(App::IniRead(QStringLiteral("resources_version")), QStringLiteral("30"));
        }
        QVERIFY(m_boxes.isEmpty());
    }

    // Nowhere to put the texts: the one case left for the fixed message.
    void noPlaceForTexts()
    {
        // A plain file named "resources" in the docs folder blocks creating the resources folder.
        QVERIFY(writeBytes(Tx::getPath(Tx::getPath_::getPath_docs) + QStringLiteral("resources"),
                           "a file in the way"));
        // The only case that fails boot: it returns 1 with exactly one box.
        QCOMPARE(App::boot(), 1);
        QCOMPARE(m_boxes,
                 QStringList { QStringLiteral("Internet connexion needed. Enable to go on") });
        // Neither the resources version nor the default path is written when boot gives up.
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")), QString());
        QCOMPARE(App::IniRead(QStringLiteral("defaultpath")), QString());
    }

    // Any difference of version fetches the pack again, a lower one too; a service that
    // answers with an error counts as no answer. The texts are replaced for the next start.
    void versionDecides_data()
    {
        // Installed version, version offered by the service's settings, whether the ping answers
        // with an error, and whether the pack should be fetched.
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("serviceError");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("same") << QStringLiteral("3") << QStringLiteral("3") << false << false;
        QTest::newRow("newer") << QStringLiteral("3") << QStringLiteral("4") << false << true;
        QTest::newRow("lower") << QStringLiteral("3") << QStringLiteral("2") << false << true;
        // A version that is not a number still differs from the installed one, so the pack is
        // fetched.
        QTest::newRow("not a number")
            << QStringLiteral("3") << QStringLiteral("v4") << false << true;
        QTest::newRow("service error")
            << QStringLiteral("3") << QStringLiteral("4") << true << false;
    }
    void versionDecides()
    {
        QFETCH(QString, installed);
        QFETCH(QString, offered);
        QFETCH(bool, serviceError);
        QFETCH(bool, fetched);
        installOldTexts(installed);

        const QString content = m_home->file(QStringLiteral("content"));
        // Folder the TestService reads canned answers from.
        QDir().mkpath(content + QStringLiteral("/answers"));
        QVERIFY(QFile::copy(TestService::defaultContentFolder() + QStringLiteral("/resources.zip"),
                            content + QStringLiteral("/resources.zip")));
        QVERIFY(writeBytes(content + QStringLiteral("/settings.json"),
                           "{\"resources_version\":\"" + offered.toUtf8() + "\"}"));
        // The ping answer is base64 of a JSON record with an err field, which counts as no answer.
        if (serviceError)
            QVERIFY(writeBytes(content + QStringLiteral("/answers/ping.txt"),
                               QByteArray("{\"err\":\"12\",\"errtext\":\"down\"}").toBase64()));
        const TestService service(content);
        QVERIFY(service.isRunning());
        service.makeCurrent();

        QVERIFY(check());
        QTRY_VERIFY(m_finished);
        // The English file changes exactly when the pack was fetched.
        QCOMPARE(readBytes(englishFile()) != OldTexts, fetched);
        // When fetched, the recorded version is the offer passed through Tx::intValue with a
        // default of 0 and printed back, so "4" is recorded as "4".
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")),
                 fetched ? QString::number(Tx::intValue(offered, 0)) : installed);
        QVERIFY(m_boxes.isEmpty());
    }

    // The version is recorded even when an entry of the pack could not be unpacked.
    void versionRecordedDespiteBadEntry()
    {
        installOldTexts(QStringLiteral("4"));
        const QString content = m_home->file(QStringLiteral("content"));
        // One escaping entry next to a valid English file, so extraction reports failure while the
        // texts still unpack.
        QVERIFY(writeArchive(
            content + QStringLiteral("/resources.zip"),
            { { "../outside.txt", "x" }, { "english.keyloft-gui", "3=english\r\n" } }));
        QVERIFY(writeBytes(content + QStringLiteral("/settings.json"),
                           "{\"resources_version\":\"5\"}"));
        const TestService service(content);
        QVERIFY(service.isRunning());
        service.makeCurrent();

        QVERIFY(check());
        QTRY_VERIFY(m_finished);
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")), QStringLiteral("5"));
        // The escaping entry was not written beside the resources folder.
        QVERIFY(!QFileInfo::exists(Tx::getPath(Tx::getPath_::getPath_docs)
                                   + QStringLiteral("outside.txt")));
    }

    // A service that misbehaves in any way: the check returns before it has answered, and
    // once it is done the installed texts, their version and the pack are as they were, with
    // nothing else in the folder and no box.
    void hostileServiceKeepsTheTexts_data()
    {
        // How the server handles the ping request, how it handles the pack request, and which
        // bytes packBytes serves as the pack.
        QTest::addColumn<int>("ping");
        QTest::addColumn<int>("pack");
        QTest::addColumn<QString>("packKind");
        using H = TestHostileServer;
        QTest::newRow("ping stalls") << int(H::Stall) << int(H::Serve) << QString();
        QTest::newRow("ping trickles") << int(H::Trickle) << int(H::Serve) << QString();
        QTest::newRow("ping endless") << int(H::Endless) << int(H::Serve) << QString();
        QTest::newRow("ping garbage") << int(H::Garbage) << int(H::Serve) << QString();
        QTest::newRow("ping 404") << int(H::NotFound) << int(H::Serve) << QString();
        QTest::newRow("ping 302") << int(H::Redirect) << int(H::Serve) << QString();
        QTest::newRow("ping cut") << int(H::CloseMidAnswer) << int(H::Serve) << QString();
        QTest::newRow("pack 404") << int(H::Serve) << int(H::NotFound) << QString();
        QTest::newRow("pack 302") << int(H::Serve) << int(H::Redirect) << QString();
        QTest::newRow("pack cut") << int(H::Serve) << int(H::CloseMidAnswer) << QString();
        QTest::newRow("pack endless") << int(H::Serve) << int(H::Endless) << QString();
        // Both requests are served normally; only the pack content is wrong in this and the next
        // two rows.
        QTest::newRow("pack not a zip") << int(H::Serve) << int(H::Serve) << QStringLiteral("text");
        QTest::newRow("pack without texts")
            << int(H::Serve) << int(H::Serve) << QStringLiteral("other");
        QTest::newRow("pack bomb") << int(H::Serve) << int(H::Serve) << QStringLiteral("bomb");
    }
    void hostileServiceKeepsTheTexts()
    {
        QFETCH(int, ping);
        QFETCH(int, pack);
        QFETCH(QString, packKind);
        installOldTexts(QStringLiteral("1"));
        // Placeholder pack contents, compared byte for byte after the check.
        QVERIFY(writeBytes(packFile(), "the installed pack"));
        const TestHostileServer server(TestHostileServer::Behaviour(ping),
                                       TestHostileServer::Behaviour(pack), packBytes(packKind));
        // Points the application at the hostile server.
        qputenv("KEYLOFT_SERVICE_URL", server.baseUrl().toUtf8());

        QVERIFY(check());
        // Back before the service said anything: the window would show now.
        QVERIFY(!m_finished);
        // Twenty seconds allows stalling, trickling and endless answers to run into the
        // application's own limits.
        QTRY_VERIFY_WITH_TIMEOUT(m_finished, 20000);
        QCOMPARE(readBytes(englishFile()), OldTexts);
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")), QStringLiteral("1"));
        QCOMPARE(readBytes(packFile()), QByteArray("the installed pack"));
        // Only the two files present before remain, so nothing the download or unpacking made is
        // left behind.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList(
                     { QStringLiteral("english.keyloft-gui"), QStringLiteral("resources.zip") }));
        QVERIFY(m_boxes.isEmpty());
    }

    // The first start has no texts. Without a service, or with one that cannot help within
    // the limits, Keyloft starts on the texts built in, installed as a pack would be, without
    // a box.
    void firstStartWithoutAPack_data()
    {
        QTest::addColumn<int>("ping"); // -1: no service configured; -2: nothing listens
        QTest::addColumn<int>("pack");
        QTest::addColumn<QString>("packKind");
        using H = TestHostileServer;
        // Rows where the first start cannot get a pack within its limits.
        QTest::newRow("no service") << -1 << int(H::Serve) << QString();
        QTest::newRow("unreachable") << -2 << int(H::Serve) << QString();
        QTest::newRow("ping stalls") << int(H::Stall) << int(H::Serve) << QString();
        QTest::newRow("pack 404") << int(H::Serve) << int(H::NotFound) << QString();
        QTest::newRow("pack endless") << int(H::Serve) << int(H::Endless) << QString();
        QTest::newRow("pack bomb") << int(H::Serve) << int(H::Serve) << QStringLiteral("bomb");
    }
    void firstStartWithoutAPack()
    {
        QFETCH(int, ping);
        QFETCH(int, pack);
        QFETCH(QString, packKind);
        std::unique_ptr<TestHostileServer> server;
        // Non-negative values start a hostile server; -2 points to the discard port; -1 leaves the
        // service unset as init did.
        if (ping >= 0) {
            server = std::make_unique<TestHostileServer>(TestHostileServer::Behaviour(ping),
                                                         TestHostileServer::Behaviour(pack),
                                                         packBytes(packKind));
            qputenv("KEYLOFT_SERVICE_URL", server->baseUrl().toUtf8());
        } else if (ping == -2) {
            qputenv("KEYLOFT_SERVICE_URL", UnreachableUrl);
        }

        QCOMPARE(App::boot(), 0);
        expectBuiltInTexts();
        // The install of the built-in texts is logged with their version.
        QVERIFY(logText().contains(QStringLiteral("[cResources] built-in texts installed, version ")
                                   + TestService::defaultPackVersion()));
        QVERIFY(m_boxes.isEmpty());
    }

private:
    // Version id "english" at 3 and one text at 10, so a replacement is detected by comparing
    // bytes.
    static inline const QByteArray OldTexts = "3=english\r\n10=Old quit\r\n";
    // Nothing listens on the discard port.
    static constexpr const char *UnreachableUrl = "http://127.0.0.1:9/1x/";

    // Keyloft's own message files in place, with the pack they came in and its version, and
    // nothing left over.
    static void expectBuiltInTexts()
    {
        const QString shipped = QStringLiteral(KEYLOFT_SOURCE_DIR "/resources/messages/");
        // Each installed file must equal the shipped one byte for byte.
        for (const char *name : { "english.keyloft-gui", "french.keyloft-gui" })
            QCOMPARE(readBytes(folder() + QLatin1String(name)),
                     readBytes(shipped + QLatin1String(name)));
        // AllEntries also lists folders, so no subfolder may be left behind either.
        QCOMPARE(
            QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({ QStringLiteral("english.keyloft-gui"),
                          QStringLiteral("french.keyloft-gui"), QStringLiteral("resources.zip") }));
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")),
                 TestService::defaultPackVersion());
    }

    static QString folder() { return Tx::getPath(Tx::getPath_::getPath_resources); }
    static QString englishFile() { return folder() + QStringLiteral("english.keyloft-gui"); }
    static QString packFile() { return folder() + QStringLiteral("resources.zip"); }

    // Writes the old English texts and records the given version, which may be empty.
    void installOldTexts(const QString &version)
    {
        QVERIFY(writeBytes(englishFile(), OldTexts));
        App::IniWrite(QStringLiteral("resources_version"), version);
    }

    // The check as the window makes it, noting when its work in the background has ended.
    bool check()
    {
        m_finished = false;
        // The callback sets m_finished when the background work ends; m_context is passed along as
        // its context object.
        return App::ResourcesCheck(&m_context, [this] { m_finished = true; });
    }

    // What a hostile service serves as its pack.
    QByteArray packBytes(const QString &kind) const
    {
        // "text" gives bytes that are not a zip; an empty kind serves nothing.
        if (kind == QStringLiteral("text"))
            return "just some text";
        if (kind.isEmpty())
            return QByteArray();
        // The zip is written into the home and read back as bytes.
        const QString path = m_home->file(QStringLiteral("served.zip"));
        if (kind == QStringLiteral("other"))
            writeArchive(path, { { "readme.txt", "no texts here" } });
        else
            writeArchive(path, { { "english.keyloft-gui", QByteArray(30 * 1024 * 1024, '3') } });
        return readBytes(path);
    }

    // Owned by the test and passed to ResourcesCheck on each check.
    QObject m_context;
    // Cleared by check() and set by its completion callback.
    bool m_finished = false;
    std::unique_ptr<TestHome> m_home;
    QStringList m_boxes;
    std::unique_ptr<MsgBoxRecorder> m_recorder;
};

// Runs under a QCoreApplication with no GUI; the moc include is needed because the class declares
// Q_OBJECT inside this source file.
QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
