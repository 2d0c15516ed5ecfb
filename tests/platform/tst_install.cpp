#include "common/TestFiles.h"
#include "common/TestHome.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

const QString AppId = QStringLiteral("org.keyloft.Keyloft");
constexpr int ToolMs = 120000;

struct Run
{
    int exitCode = -1;
    QString output;
};

} // namespace

// `cmake --install` of this build into a temporary prefix, checked with the desktop's own
// tools: the files validate, and the desktop finds Keyloft for maps and keyloft:// links.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The build's install manifest belongs to the user's own installs (their uninstall
        // reads it): the test's install leaves it as it was.
        const QString manifest = QStringLiteral(KEYLOFT_BUILD_DIR "/install_manifest.txt");
        const bool hadManifest = QFileInfo::exists(manifest);
        const QByteArray kept = readBytes(manifest);
        const Run install = run(QStringLiteral(KEYLOFT_CMAKE),
                                { QStringLiteral("--install"), QStringLiteral(KEYLOFT_BUILD_DIR),
                                  QStringLiteral("--prefix"), m_prefix.path() });
        if (hadManifest)
            QVERIFY(writeBytes(manifest, kept));
        else
            QFile::remove(manifest);
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void layout_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("program");
        for (const char *name : { "keyloft", "keyloft-map", "keyloft-clipboard" })
            QTest::newRow(name) << QStringLiteral("bin/") + QLatin1String(name) << true;
        QTest::newRow("desktop file")
            << QStringLiteral("share/applications/") + AppId + QStringLiteral(".desktop") << false;
        QTest::newRow("file type")
            << QStringLiteral("share/mime/packages/") + AppId + QStringLiteral(".xml") << false;
        QTest::newRow("metadata") << QStringLiteral("share/metainfo/") + AppId
                + QStringLiteral(".metainfo.xml")
                                  << false;
        QTest::newRow("scalable icon")
            << QStringLiteral("share/icons/hicolor/scalable/apps/") + AppId + QStringLiteral(".svg")
            << false;
        // The pages Keyloft opens when it has no service, where it looks for them.
        const QDir pages(QStringLiteral(KEYLOFT_SOURCE_DIR "/resources/help"));
        QDirIterator page(pages.path(), { QStringLiteral("*.html") }, QDir::Files,
                          QDirIterator::Subdirectories);
        while (page.hasNext()) {
            const QString name = pages.relativeFilePath(page.next());
            QTest::newRow(qPrintable(name))
                << QStringLiteral("share/keyloft/help/") + name << false;
        }
    }
    // Keyloft finds keyloft-clipboard beside itself.
    void layout()
    {
        QFETCH(QString, file);
        QFETCH(bool, program);
        const QFileInfo info(installed(file));
        QVERIFY2(info.isFile(), qPrintable(info.filePath()));
        QCOMPARE(info.isExecutable(), program);
    }

    void icons_data()
    {
        QTest::addColumn<int>("size");
        for (int size : { 16, 32, 48, 64, 128, 256 })
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void icons()
    {
        QFETCH(int, size);
        QImageReader reader(installed(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId)));
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage icon = reader.read();
        QCOMPARE(icon.size(), QSize(size, size));
        // Drawn, not blank: the picture's amber key top is in the middle.
        QCOMPARE(icon.pixelColor(size / 2, size * 5 / 8).name(), QStringLiteral("#ffb000"));
    }

    void desktopFileValidates()
    {
        const QString file = installed(QStringLiteral("share/applications/%1.desktop").arg(AppId));
        const Run check = run(QStringLiteral("desktop-file-validate"), { file });
        QVERIFY2(check.exitCode == 0 && check.output.isEmpty(), qPrintable(check.output));
        const QString text = QString::fromUtf8(readBytes(file));
        QVERIFY(text.contains(
            QStringLiteral("\nMimeType=application/x-keyloft;x-scheme-handler/keyloft;\n")));
        QVERIFY(text.contains(QStringLiteral("\nExec=keyloft %u\n")));
        QVERIFY(text.contains(QStringLiteral("\nIcon=") + AppId + QLatin1Char('\n')));
    }

    void metainfoValidates()
    {
        const QString file = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId));
        const Run check = run(QStringLiteral("appstreamcli"),
                              { QStringLiteral("validate"), QStringLiteral("--no-net"), file });
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
        const QString text = QString::fromUtf8(readBytes(file));
        QVERIFY(text.contains(QStringLiteral("<id>") + AppId + QStringLiteral("</id>")));
        QVERIFY(text.contains(QStringLiteral("<release version=\"1.0.1\" date=\"2026-12-17\"/>")));
    }

    // With the prefix as the user's data folder, as `--prefix ~/.local` makes it.
    void desktopOpensMapsAndLinksWithKeyloft()
    {
        const TestHome home;
        const QString data = installed(QStringLiteral("share"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), data + QStringLiteral(":/usr/share"));
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
        for (const auto &[program, folder] :
             { std::pair { QStringLiteral("update-mime-database"), QStringLiteral("/mime") },
               { QStringLiteral("update-desktop-database"), QStringLiteral("/applications") } }) {
            const Run update = run(program, { data + folder });
            QVERIFY2(update.exitCode == 0, qPrintable(update.output));
        }
        for (const QString &type : { QStringLiteral("application/x-keyloft"),
                                     QStringLiteral("x-scheme-handler/keyloft") }) {
            const Run query =
                run(QStringLiteral("xdg-mime"),
                    { QStringLiteral("query"), QStringLiteral("default"), type }, environment);
            QCOMPARE(query.output.trimmed(), AppId + QStringLiteral(".desktop"));
        }
        // What Qt's own file dialogs and other readers of the shared database see.
        qputenv("XDG_DATA_HOME", data.toUtf8());
        QCOMPARE(QMimeDatabase()
                     .mimeTypeForFile(QStringLiteral("/nowhere/My map.keyloft"),
                                      QMimeDatabase::MatchExtension)
                     .name(),
                 QStringLiteral("application/x-keyloft"));
    }

private:
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

    // program: a path, or the name of a tool the set-up script installs; a missing one fails
    // the test and says so.
    static Run
    run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            return { -1, program + QStringLiteral(" is missing: run scripts/setup-deps.sh") };
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(found, arguments);
        if (!process.waitForFinished(ToolMs)) {
            process.kill();
            process.waitForFinished(ToolMs);
            return { -1, program + QStringLiteral(" did not finish") };
        }
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                 QString::fromUtf8(process.readAll()) };
    }

    QTemporaryDir m_prefix;
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
