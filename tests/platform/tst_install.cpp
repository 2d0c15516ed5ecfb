// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedEnv.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "platform/cInstanceChannel.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The application id is the base name of the installed desktop entry, MIME package, metainfo and
// icons, and it is what xdg-mime must report as the default handler.
const QString AppId = QStringLiteral("org.keyloft.Keyloft");
// Longest wait for any tool to finish, including the wait after it is killed, and for the
// installed Keyloft to start.
constexpr int ToolMs = 120000;
// Polling limit for the QTRY waits on the instance channel and on the log line.
constexpr int StartMs = 30000;

// What a run of a tool keeps: both its output streams, or its errors alone.
enum class Channel { Both, Errors };

// The result of one tool run, whether it came from a real process or a failure made up in code.
struct Run
{
    // Stays -1 when the tool is missing, timed out, crashed, or the manifest could not be
    // restored; output then carries the reason.
    int exitCode = -1;
    QString output;
};

} // namespace

// `cmake --install` of this build into a temporary prefix, checked with the desktop's own
// tools: the files validate, the desktop finds Keyloft for maps and keyloft:// links, and the
// installed Keyloft starts. Also the Debian package of the same files.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    // Installs once into m_prefix, and every later test reads from that tree. A failing
    // initTestCase makes QtTest skip all test functions, so nothing runs against a partial
    // install.
    void initTestCase()
    {
        // Wrapped because `cmake --install` writes install_manifest.txt in the build folder.
        const Run install = keepingManifest([this] {
            return run(QStringLiteral(KEYLOFT_CMAKE),
                       { QStringLiteral("--install"), QStringLiteral(KEYLOFT_BUILD_DIR),
                         QStringLiteral("--prefix"), m_prefix.path() });
        });
        // On failure, the message shows cmake's merged output.
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void layout_data()
    {
        // Path relative to the install prefix.
        QTest::addColumn<QString>("file");
        // Whether the file must be executable; layout() compares this exactly, so data files must
        // not be executable either.
        QTest::addColumn<bool>("program");
        // Row names are the bare program names; both files are expected under bin/.
        for (const char *name : { "keyloft", "keyloft-map" })
            QTest::newRow(name) << QStringLiteral("bin/") + QLatin1String(name) << true;
        // Only Keyloft starts it: off the PATH, where Keyloft looks for it.
        QTest::newRow("keyloft-clipboard")
            << QStringLiteral("libexec/keyloft/keyloft-clipboard") << true;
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
        // Help pages are listed from the source tree, so each page added there becomes a row. For
        // example, resources/help/a/b.html becomes row "a/b.html" and expects
        // share/keyloft/help/a/b.html.
        QDirIterator page(pages.path(), { QStringLiteral("*.html") }, QDir::Files,
                          QDirIterator::Subdirectories);
        while (page.hasNext()) {
            // The relative path keeps subfolders, so nested pages keep their place under
            // share/keyloft/help.
            const QString name = pages.relativeFilePath(page.next());
            QTest::newRow(qPrintable(name))
                << QStringLiteral("share/keyloft/help/") + name << false;
        }
        // Rows are named like "keyloft(1)", and the pages are expected gzip-compressed.
        for (const char *manual : { "keyloft", "keyloft-map" })
            QTest::newRow(qPrintable(QLatin1String(manual) + QStringLiteral("(1)")))
                << QStringLiteral("share/man/man1/%1.1.gz").arg(QLatin1String(manual)) << false;
        QTest::newRow("copyright") << QStringLiteral("share/doc/keyloft/copyright") << false;
        QTest::newRow("changelog")
            << QStringLiteral("share/doc/keyloft/changelog.Debian.gz") << false;
    }
    void layout()
    {
        QFETCH(QString, file);
        QFETCH(bool, program);
        // installed() joins the row's relative path onto the temporary prefix.
        const QFileInfo info(installed(file));
        // The message names the missing path when the file is absent or is not a regular file.
        QVERIFY2(info.isFile(), qPrintable(info.filePath()));
        QCOMPARE(info.isExecutable(), program);
    }
    void onlyUserProgramsOnThePath()
    {
        // QDir sorts by name by default, so the list must match exactly in this order. Any extra
        // program in bin, such as keyloft-clipboard, fails the test.
        QCOMPARE(QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files),
                 QStringList({ QStringLiteral("keyloft"), QStringLiteral("keyloft-map") }));
    }

    void icons_data()
    {
        QTest::addColumn<int>("size");
        // There is one row per fixed hicolor size folder.
        for (int size : { 16, 32, 48, 64, 128, 256 })
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void icons()
    {
        QFETCH(int, size);
        // For row 48, this reads share/icons/hicolor/48x48/apps/org.keyloft.Keyloft.png.
        QImageReader reader(installed(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId)));
        // format() looks at the file's content, so a non-PNG file with a .png name fails here.
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage icon = reader.read();
        // The image must match its folder, e.g. 48×48 in 48x48.
        QCOMPARE(icon.size(), QSize(size, size));
        // Drawn, not blank: the picture's amber key top is in the middle.
        QCOMPARE(icon.pixelColor(size / 2, size * 5 / 8).name(), QStringLiteral("#ffb000"));
    }

    void desktopFileValidates()
    {
        const QString file = installed(QStringLiteral("share/applications/%1.desktop").arg(AppId));
        const Run check = run(QStringLiteral("desktop-file-validate"), { file });
        // An empty output is also required, so warnings that still leave exit code 0 fail the
        // test.
        QVERIFY2(check.exitCode == 0 && check.output.isEmpty(), qPrintable(check.output));
        const QString text = QString::fromUtf8(readBytes(file));
        // The surrounding newlines make each key match a whole line, not part of another value.
        QVERIFY(text.contains(
            QStringLiteral("\nMimeType=application/x-keyloft;x-scheme-handler/keyloft;\n")));
        QVERIFY(text.contains(QStringLiteral("\nExec=keyloft %u\n")));
        QVERIFY(text.contains(QStringLiteral("\nIcon=") + AppId + QLatin1Char('\n')));
    }

    void metainfoValidates()
    {
        const QString file = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId));
        // --no-net keeps the validation offline.
        const Run check = run(QStringLiteral("appstreamcli"),
                              { QStringLiteral("validate"), QStringLiteral("--no-net"), file });
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
        const QString text = QString::fromUtf8(readBytes(file));
        QVERIFY(text.contains(QStringLiteral("<id>") + AppId + QStringLiteral("</id>")));
        QVERIFY(
            text.contains(QStringLiteral("<project_license>GPL-3.0-or-later</project_license>")));
        // The version and date come from build-time macros through string literal concatenation,
        // so the metainfo must name this build's release.
        QVERIFY(text.contains(QStringLiteral("<release version=\"" KEYLOFT_VERSION
                                             "\" date=\"" KEYLOFT_RELEASE_DATE "\"/>")));
    }

    // What `man` shows, checked as lintian checks a package's pages: no complaint from the
    // formatter, and every option and command in it.
    void manualPages_data()
    {
        // The man page name, e.g. "keyloft" for share/man/man1/keyloft.1.gz.
        QTest::addColumn<QString>("page");
        // Texts that must each appear somewhere in the rendered page.
        QTest::addColumn<QStringList>("names");
        QTest::newRow("keyloft")
            << QStringLiteral("keyloft")
            << QStringList { QStringLiteral("keyloft [--help] [--version] [--] [MAP | URL]"),
                             QStringLiteral("keyloft --run MAP [--] TITLE"),
                             QStringLiteral("KEYLOFT_SERVICE_URL") };
        QTest::newRow("keyloft-map")
            << QStringLiteral("keyloft-map")
            << QStringList { QStringLiteral("--password-stdin"), QStringLiteral("--help"),
                             QStringLiteral("--version"),        QStringLiteral("show FILE"),
                             QStringLiteral("write FILE"),       QStringLiteral("list FILE"),
                             QStringLiteral("--commands"),       QStringLiteral("export FILE ID"),
                             QStringLiteral("import FILE") };
    }
    void manualPages()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, names);
        const QString file = installed(QStringLiteral("share/man/man1/%1.1.gz").arg(page));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A 200-column width keeps long synopsis lines such as "keyloft --run MAP [--] TITLE" on
        // one line so they match as whole strings.
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
        // A fixed locale keeps the formatter's output and warnings the same on every machine.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // First pass, with warnings on: only stderr is read, so any formatter complaint makes
        // output non-empty.
        const Run check =
            run(QStringLiteral("man"),
                { QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                  QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"), file },
                environment, Channel::Errors);
        QVERIFY2(check.exitCode == 0 && check.output.isEmpty(), qPrintable(check.output));
        // Second pass renders text with no hyphenation or justification, so words are neither
        // split nor padded with spaces. ASCII output keeps option dashes plain, so "--help"
        // matches.
        const Run shown =
            run(QStringLiteral("man"),
                { QStringLiteral("--nh"), QStringLiteral("--nj"), QStringLiteral("-E"),
                  QStringLiteral("ascii"), QStringLiteral("-l"), file },
                environment);
        QCOMPARE(shown.exitCode, 0);
        for (const QString &name : std::as_const(names))
            QVERIFY2(shown.output.contains(name), qPrintable(name));
        // The rendered page must carry this build's version.
        QVERIFY(shown.output.contains(QStringLiteral("Keyloft " KEYLOFT_VERSION)));
    }

    void changelogNamesThisVersion()
    {
        // gzip -dc writes the decompressed changelog to stdout, which run() captures.
        const Run changelog =
            run(QStringLiteral("gzip"),
                { QStringLiteral("-dc"),
                  installed(QStringLiteral("share/doc/keyloft/changelog.Debian.gz")) });
        QCOMPARE(changelog.exitCode, 0);
        // section(…, 0, 0) keeps only the first line, which must name the version with Debian
        // revision -1.
        QCOMPARE(changelog.output.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("keyloft (" KEYLOFT_VERSION "-1) unstable; urgency=medium"));
    }

    // With the prefix as the user's data folder, as `--prefix ~/.local` makes it.
    void desktopOpensMapsAndLinksWithKeyloft()
    {
        const TestHome home;
        const QString data = installed(QStringLiteral("share"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        // The prefix comes first and /usr/share stays listed, so the system MIME base is still
        // found alongside Keyloft's own types.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), data + QStringLiteral(":/usr/share"));
        // An unrecognised desktop name steers xdg-mime away from any one desktop's own tool.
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
            // trimmed() drops the trailing newline xdg-mime prints.
            QCOMPARE(query.output.trimmed(), AppId + QStringLiteral(".desktop"));
        }
        // What Qt's own file dialogs and other readers of the shared database see.
        qputenv("XDG_DATA_HOME", data.toUtf8());
        // MatchExtension judges by the name alone, so the path need not exist.
        QCOMPARE(QMimeDatabase()
                     .mimeTypeForFile(QStringLiteral("/nowhere/My map.keyloft"),
                                      QMimeDatabase::MatchExtension)
                     .name(),
                 QStringLiteral("application/x-keyloft"));
    }

    // The installed program on a fresh home shows its window with its texts. A link handed
    // over by a second start is taken, and logged, only by a window that is up: Keyloft takes
    // requests from later starts once its window is shown and its texts are read.
    void installedKeyloftShowsItsWindow()
    {
        const TestHome home;
        // No service at all: the installed program starts on the texts it carries.
        const ScopedEnv noService("KEYLOFT_SERVICE_URL", QByteArray());
        QProcess keyloft;
        // Merged output lets the failure message at the log wait show everything the first Keyloft
        // printed.
        keyloft.setProcessChannelMode(QProcess::MergedChannels);
        keyloft.start(installed(QStringLiteral("bin/keyloft")), {});
        QVERIFY(keyloft.waitForStarted(ToolMs));
        // The first start holds the channel before its window comes: no second Keyloft.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(InstanceChannel::socketPath()), StartMs);
        const QString link = QStringLiteral("keyloft://installed-window");
        // run() waits for the second start to exit; it must hand over the link and end with code
        // 0.
        const Run second = run(installed(QStringLiteral("bin/keyloft")), { link });
        QCOMPARE(second.exitCode, 0);

        const QString log = home.file(QStringLiteral(".local/share/Keyloft/Keyloft.log"));
        const QString logged = QStringLiteral("deepLink ") + link;
        QTRY_VERIFY2_WITH_TIMEOUT(QString::fromUtf8(readBytes(log)).contains(logged),
                                  qPrintable(QString::fromUtf8(keyloft.readAll())), StartMs);
        // Taking the link must not end the first instance.
        QCOMPARE(keyloft.state(), QProcess::Running);
        // Killed, not closed, since nothing after this depends on a clean shutdown.
        keyloft.kill();
        keyloft.waitForFinished(ToolMs);
    }

    // `cpack -G DEB` of this build, the way the README makes the package, as lintian judges it.
    void debianPackage()
    {
        // Both tools are needed (dpkg-shlibdeps fills Depends), so the test is skipped rather than
        // failed without them.
        for (const char *tool : { "lintian", "dpkg-shlibdeps" }) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("lintian or dpkg-dev is missing: run scripts/setup-deps.sh");
        }
        // The packages land in a temporary folder that is removed when the test ends.
        const QTemporaryDir output;
        // Wrapped for the same manifest reason as the install in initTestCase.
        const Run cpack = keepingManifest([&output] {
            return run(QStringLiteral(KEYLOFT_CPACK),
                       { QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                         QStringLiteral(KEYLOFT_BUILD_DIR "/CPackConfig.cmake"),
                         QStringLiteral("-B"), output.path() });
        });
        QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
        const QStringList packages = QDir(output.path()).entryList({ QStringLiteral("*.deb") });
        // Exactly one .deb is expected.
        QCOMPARE(packages.size(), 1);
        const QString package = output.filePath(packages.first());
        // Debian file names are name_version-revision_arch.deb, so this checks the version and the
        // -1 revision.
        QVERIFY(package.contains(QStringLiteral("/keyloft_" KEYLOFT_VERSION "-1_")));

        // dpkg-deb -f prints the named control field's value.
        const Run recommends = run(QStringLiteral("dpkg-deb"),
                                   { QStringLiteral("-f"), package, QStringLiteral("Recommends") });
        QCOMPARE(recommends.output.trimmed(),
                 QStringLiteral("xdg-utils, libglib2.0-bin, qt6-wayland, qt6-translations-l10n"));
        // Worked out from the programs' libraries.
        const Run depends = run(QStringLiteral("dpkg-deb"),
                                { QStringLiteral("-f"), package, QStringLiteral("Depends") });
        QVERIFY2(depends.output.contains(QStringLiteral("libqt6widgets6")),
                 qPrintable(depends.output));
        // Only lintian errors fail the test; warnings are tolerated.
        const Run lintian = run(QStringLiteral("lintian"),
                                { QStringLiteral("--fail-on"), QStringLiteral("error"), package });
        QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.output));
    }

private:
    // Resolves a path inside the temporary prefix that initTestCase installed into.
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

    // program: a path, or the name of a tool the set-up script installs; a missing one fails
    // the test and says so.
    static Run
    run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        Channel channel = Channel::Both)
    {
        // Absolute paths are used as given; bare names are searched on PATH.
        const QString found =
            QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
        // Returns a made-up failure instead of starting anything, so callers' messages say what to
        // install.
        if (found.isEmpty())
            return { -1, program + QStringLiteral(" is missing: run scripts/setup-deps.sh") };
        QProcess process;
        process.setProcessEnvironment(environment);
        // Both merges stdout into stderr. Errors reads stderr alone and leaves stdout unread.
        if (channel == Channel::Both)
            process.setProcessChannelMode(QProcess::MergedChannels);
        else
            process.setReadChannel(QProcess::StandardError);
        process.start(found, arguments);
        // On timeout, the tool is killed and waited for again so the QProcess is not destroyed
        // while running.
        if (!process.waitForFinished(ToolMs)) {
            process.kill();
            process.waitForFinished(ToolMs);
            return { -1, program + QStringLiteral(" did not finish") };
        }
        // A crash reports -1 rather than whatever exitCode() holds after an abnormal exit.
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                 QString::fromUtf8(process.readAll()) };
    }

    // The build's install manifest belongs to the user's own installs (their uninstall reads
    // it): what the test installs or packages leaves it as it was.
    static Run keepingManifest(const std::function<Run()> &work)
    {
        const QString manifest = QStringLiteral(KEYLOFT_BUILD_DIR "/install_manifest.txt");
        // Whether the manifest existed is captured before work runs, since work may create it.
        const bool hadManifest = QFileInfo::exists(manifest);
        const QByteArray kept = readBytes(manifest);
        const Run done = work();
        // An earlier manifest gets its old bytes back; a manifest created by work is removed. A
        // failed restore replaces work's result with a failure.
        if (hadManifest ? !writeBytes(manifest, kept)
                        : QFileInfo::exists(manifest) && !QFile::remove(manifest))
            return { -1, QStringLiteral("the install manifest could not be put back") };
        return done;
    }

    // The install prefix, created with the test object and deleted along with it.
    QTemporaryDir m_prefix;
};

// The test process itself needs no display; only the started Keyloft shows a window.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
