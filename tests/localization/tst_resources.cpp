#include "common/MsgBoxRecorder.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestService.h"
#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "documents/cJson.h"
#include "localization/cResources.h"
#include "localization/cTxZip.h"
#include "online/cTxWEB.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {

struct Entry
{
    QByteArray name;
    QByteArray content;
    bool link = false;
};

// Writes a zip archive holding exactly the given entries, names taken verbatim.
bool writeArchive(const QString &path, const QList<Entry> &entries)
{
    QDir().mkpath(QFileInfo(path).path());
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Entry &entry : entries) {
        zip_source_t *source = zip_source_buffer(archive, entry.content.constData(),
                                                 zip_uint64_t(entry.content.size()), 0);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return false;
        if (entry.link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    return zip_close(archive) == 0;
}

QString logText()
{
    QString text;
    Tx::logFlush();
    FileUTF8::loadFromFile(Tx::logFilePath(), text);
    return text;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_boxes.clear();
        m_recorder = std::make_unique<MsgBoxRecorder>(&m_boxes);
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
        const QString target = m_home->file(QStringLiteral("out/inner/"));
        QVERIFY(writeArchive(archive,
                             { { "../escaped.txt", "x" },
                               { "/tmp/keyloft-absolute.txt", "x" },
                               { "sub/../../up.txt", "x" },
                               { "link", "/etc/passwd", true },
                               { "good/file.txt", "fine" },
                               { "dir/", {} } }));
        QVERIFY(!Tx::ZipExtractAllZipFile(archive, target));

        QCOMPARE(readBytes(target + QStringLiteral("good/file.txt")), QByteArray("fine"));
        QVERIFY(QFileInfo(target + QStringLiteral("dir")).isDir());
        QVERIFY(!QFileInfo::exists(m_home->file(QStringLiteral("out/escaped.txt"))));
        QVERIFY(!QFileInfo::exists(m_home->file(QStringLiteral("up.txt"))));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/keyloft-absolute.txt")));
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("link")));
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
        QVERIFY(writeArchive(archive, { { "a.txt", QByteArray(5000, 'a') + "end" } }));
        QByteArray bytes = readBytes(archive);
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
        const TestService service;
        QVERIFY(service.isRunning());
        service.makeCurrent();
        QCOMPARE(App::boot(), 0);
        const QString resources = Tx::getPath(Tx::getPath_::getPath_resources);
        QVERIFY(Tx::fileExists(resources + QStringLiteral("english.keyloft-gui")));
        QVERIFY(Tx::fileExists(resources + QStringLiteral("french.keyloft-gui")));
        QVERIFY(Tx::fileExists(resources + QStringLiteral("resources.zip")));
        const TJson served(QString::fromUtf8(
            readBytes(TestService::defaultContentFolder() + QStringLiteral("/settings.json"))));
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")),
                 served.DataGet(QStringLiteral("resources_version")));
        QVERIFY(logText().contains(QStringLiteral("Update resources")));
        QVERIFY(m_boxes.isEmpty());
    }

    void noPackNoService()
    {
        QCOMPARE(App::boot(), 1);
        QCOMPARE(m_boxes,
                 QStringList { QStringLiteral("Internet connexion needed. Enable to go on") });
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")), QString());
        QCOMPARE(App::IniRead(QStringLiteral("defaultpath")), QString());
    }

    void installedPackWithoutService()
    {
        m_home->installMessageFiles();
        App::IniWrite(QStringLiteral("resources_version"), QStringLiteral("99"));
        QVERIFY(App::ResourcesCheck());
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")), QStringLiteral("99"));
    }

    // Any difference of version fetches the pack again, a lower one too; a service that
    // answers with an error counts as no answer.
    void versionDecides_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("serviceError");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("same") << QStringLiteral("3") << QStringLiteral("3") << false << false;
        QTest::newRow("newer") << QStringLiteral("3") << QStringLiteral("4") << false << true;
        QTest::newRow("lower") << QStringLiteral("3") << QStringLiteral("2") << false << true;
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
        m_home->installMessageFiles();
        const QString marker =
            Tx::getPath(Tx::getPath_::getPath_resources) + QStringLiteral("english.keyloft-gui");
        QVERIFY(writeBytes(marker, "3=installed\r\n"));
        App::IniWrite(QStringLiteral("resources_version"), installed);

        const QString content = m_home->file(QStringLiteral("content"));
        QDir().mkpath(content + QStringLiteral("/answers"));
        QVERIFY(QFile::copy(TestService::defaultContentFolder() + QStringLiteral("/resources.zip"),
                            content + QStringLiteral("/resources.zip")));
        QVERIFY(writeBytes(content + QStringLiteral("/settings.json"),
                           "{\"resources_version\":\"" + offered.toUtf8() + "\"}"));
        if (serviceError)
            QVERIFY(writeBytes(content + QStringLiteral("/answers/ping.txt"),
                               QByteArray("{\"err\":\"12\",\"errtext\":\"down\"}").toBase64()));
        const TestService service(content);
        QVERIFY(service.isRunning());
        service.makeCurrent();

        QVERIFY(App::ResourcesCheck());
        QCOMPARE(readBytes(marker) != "3=installed\r\n", fetched);
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")),
                 fetched ? QString::number(Tx::intValue(offered, 0)) : installed);
    }

    // The version is recorded even when an entry of the pack could not be unpacked.
    void versionRecordedDespiteBadEntry()
    {
        const QString content = m_home->file(QStringLiteral("content"));
        QVERIFY(writeArchive(
            content + QStringLiteral("/resources.zip"),
            { { "../outside.txt", "x" }, { "english.keyloft-gui", "3=english\r\n" } }));
        QVERIFY(writeBytes(content + QStringLiteral("/settings.json"),
                           "{\"resources_version\":\"5\"}"));
        const TestService service(content);
        QVERIFY(service.isRunning());
        service.makeCurrent();

        QVERIFY(App::ResourcesCheck());
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")), QStringLiteral("5"));
        QVERIFY(!QFileInfo::exists(Tx::getPath(Tx::getPath_::getPath_docs)
                                   + QStringLiteral("outside.txt")));
    }

private:
    std::unique_ptr<TestHome> m_home;
    QStringList m_boxes;
    std::unique_ptr<MsgBoxRecorder> m_recorder;
};

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
