// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

QString settingsText()
{
    QString text;
    FileUTF8::loadFromFile(App::SettingsFilePath(), text);
    return text;
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        // With a pack in place and no service, the boot goes on to its own steps.
        m_home->installMessageFiles();
    }
    void cleanup() { m_home.reset(); }

    void settings()
    {
        // A clean machine: not even the pack's version stored.
        QVERIFY(QFile::remove(App::SettingsFilePath()));
        QCOMPARE(App::SettingsFilePath(),
                 m_home->file(QStringLiteral(".local/share/Keyloft/Keyloft.ini")));
        QCOMPARE(App::IniRead(QStringLiteral("width")), QString());
        QCOMPARE(settingsText(), QStringLiteral("{}"));

        App::IniWrite(QStringLiteral(" defaultpath "), QStringLiteral("  /some/where/  "));
        App::IniWrite(QStringLiteral("Width"), QStringLiteral("800"));
        QCOMPARE(App::IniRead(QStringLiteral("DEFAULTPATH")), QStringLiteral("/some/where/"));
        QCOMPARE(settingsText(),
                 QStringLiteral("{\"defaultpath\":\"\\/some\\/where\\/\",\n\"width\":\"800\"}"));

        // A rewritten key moves to the end of the file.
        App::IniWrite(QStringLiteral("defaultpath"), QStringLiteral("/x/"));
        QVERIFY(settingsText().endsWith(QStringLiteral("\"defaultpath\":\"\\/x\\/\"}")));
    }

    // A damaged settings file never stops Keyloft: what can be read is kept, the file itself
    // is kept aside (the newest one) before the first write, and the log says so.
    void damagedSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("language");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("not json") << QByteArray("width=800\n") << QString();
        QTest::newRow("truncated")
            << QByteArray("{\"languageid\":\"french\",\"width\":\"8") << QStringLiteral("french");
        QTest::newRow("binary") << QByteArray("\x00\xFF\xFE{\x01\x80", 6) << QString();
        QTest::newRow("bad literal after pairs")
            << QByteArray("{\"languageid\":\"french\",\"x\":nul,\"width\":\"8\"}")
            << QStringLiteral("french");
    }
    void damagedSettingsFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, language);
        const QString aside = App::SettingsFilePath() + QStringLiteral(".damaged");
        QVERIFY(writeBytes(aside, "an older damaged file"));
        QVERIFY(writeBytes(App::SettingsFilePath(), bytes));

        QCOMPARE(App::IniRead(QStringLiteral("languageid")), language);
        QCOMPARE(readBytes(App::SettingsFilePath()), bytes);
        App::IniWrite(QStringLiteral("height"), QStringLiteral("600"));
        QCOMPARE(readBytes(aside), bytes);
        QCOMPARE(App::IniRead(QStringLiteral("height")), QStringLiteral("600"));
        QCOMPARE(App::IniRead(QStringLiteral("languageid")), language);
        Tx::logFlush();
        QVERIFY(readBytes(Tx::logFilePath()).contains("damaged settings file kept as"));

        // A sound file is written over as ever.
        App::IniWrite(QStringLiteral("width"), QStringLiteral("700"));
        QCOMPARE(readBytes(aside), bytes);
    }

    // The sizes every layout counts on.
    void constants()
    {
        QCOMPARE(App::StdWidth, 265);
        QCOMPARE(App::StdHeight, 50);
        QCOMPARE(App::TitleHeight, 30);
        QCOMPARE(App::BtnStdWidth, 100);
        QCOMPARE(App::BtnStdHeight, 40);
    }

    void bootChoosesDefaultFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("missing") << QString();
        QTest::newRow("only blanks") << QStringLiteral("   ");
    }
    void bootChoosesDefaultFolder()
    {
        QFETCH(QString, stored);
        if (!stored.isNull())
            App::IniWrite(QStringLiteral("defaultpath"), stored);
        QCOMPARE(App::boot(), 0);
        const QString expected = m_home->file(QStringLiteral("Documents/Keyloft/"));
        QCOMPARE(App::IniRead(QStringLiteral("defaultpath")), expected);
        QVERIFY(Tx::dirExists(expected));
        QVERIFY(Tx::dirExists(App::TempPath()));
    }

    void bootRecreatesDeletedFolder()
    {
        const QString folder = m_home->file(QStringLiteral("maps/mine/"));
        App::IniWrite(QStringLiteral("defaultpath"), folder);
        const QString before = settingsText();
        QCOMPARE(App::boot(), 0);
        QVERIFY(Tx::dirExists(folder));
        QCOMPARE(settingsText(), before);
    }

    void bootRejectsInvalidFolder()
    {
        App::IniWrite(QStringLiteral("defaultpath"),
                      QStringLiteral("/tmp/") + QString(300, QLatin1Char('x')));
        QCOMPARE(App::boot(), 1);
    }

    void bootCleansTemporaryFolder()
    {
        const QString temp = App::TempPath();
        const QString today = Tx::FormatDateInternalPattern(QDateTime::currentDateTime());
        const QStringList names = { QStringLiteral("file20240101-123.txt"),
                                    QStringLiteral("file") + today + QStringLiteral("-5.sh"),
                                    QStringLiteral("notes.txt"), QStringLiteral("file-without-dot"),
                                    QStringLiteral("File20240101-1.txt") };
        for (const QString &name : names)
            QVERIFY(writeBytes(temp + name, {}));

        QCOMPARE(App::boot(), 0);
        QStringList expected = names.mid(1);
        expected.sort();
        QCOMPARE(QDir(temp).entryList(QDir::Files, QDir::Name), expected);
    }

    // Others may not look into Keyloft's data folder or its temporary files, whatever the
    // umask says.
    void privateFolders()
    {
        const QString data = Tx::getPath(Tx::getPath_::getPath_docs);
        QVERIFY(QDir(data).removeRecursively());
        const mode_t umaskBefore = ::umask(0);
        const auto restore = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
        QVERIFY(App::IniWrite(QStringLiteral("width"), QStringLiteral("800")));
        QCOMPARE(fileMode(data), 0700);
        m_home->installMessageFiles();
        QCOMPARE(App::boot(), 0);
        QCOMPARE(fileMode(App::TempPath()), 0700);
    }

    void startMapChoice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("bootoption");
        QTest::addColumn<QString>("expected");
        const QString given = QStringLiteral("given.keyloft");
        const QString last = QStringLiteral("last.keyloft");
        const QString fixed = QStringLiteral("fixed.keyloft");
        QTest::newRow("argument") << QStringList { given } << QStringLiteral("2") << given;
        QTest::newRow("missing argument falls back")
            << QStringList { QStringLiteral("gone.keyloft") } << QStringLiteral("1") << last;
        QTest::newRow("most recent") << QStringList() << QStringLiteral("1") << last;
        QTest::newRow("fixed map") << QStringList() << QStringLiteral("2") << fixed;
        QTest::newRow("none") << QStringList() << QStringLiteral("0") << QString();
        QTest::newRow("not a number") << QStringList() << QStringLiteral("x") << QString();
    }
    void startMapChoice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, bootoption);
        QFETCH(QString, expected);
        for (const QString &name :
             { QStringLiteral("given.keyloft"), QStringLiteral("last.keyloft"),
               QStringLiteral("fixed.keyloft") })
            QVERIFY(writeBytes(m_home->file(name), {}));
        for (QString &argument : arguments)
            argument = m_home->file(argument);
        App::IniWrite(QStringLiteral("bootoption"), bootoption);
        App::IniWrite(QStringLiteral("lastfile0"), m_home->file(QStringLiteral("last.keyloft")));
        App::IniWrite(QStringLiteral("bootfullfilepath"),
                      m_home->file(QStringLiteral("fixed.keyloft")));
        QCOMPARE(App::StartMapChoice(arguments),
                 expected.isEmpty() ? QString() : m_home->file(expected));
    }

    void startMapChoiceWithoutRecentFile()
    {
        App::IniWrite(QStringLiteral("bootoption"), QStringLiteral("1"));
        QCOMPARE(App::StartMapChoice({}), QString());
    }

    void userEmail()
    {
        QCOMPARE(App::UserEmail(), QString());
        qputenv("EMAIL", "env@example.org");
        QCOMPARE(App::UserEmail(), QStringLiteral("env@example.org"));
        App::IniWrite(QStringLiteral("useremail"), QStringLiteral("set@example.org"));
        QCOMPARE(App::UserEmail(), QStringLiteral("set@example.org"));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
