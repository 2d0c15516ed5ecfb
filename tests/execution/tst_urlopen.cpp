// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HostileValues.h"
#include "common/ScopedEnv.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "execution/cTxClipboard.h"
#include "execution/u_urlOpen.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// A stand-in for a program Keyloft starts: it writes its arguments, each ended by a NUL
// byte, to the file named in $KEYLOFT_RECORD.
const QByteArray recorder =
    "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"$KEYLOFT_RECORD.tmp\" && mv "
    "\"$KEYLOFT_RECORD.tmp\" \"$KEYLOFT_RECORD\"\n";

} // namespace

// The openers start the right program with the target as its one argument, and the
// clipboard keeps what Keyloft puts on it.
class TestUrlOpen : public QObject
{
    Q_OBJECT

private slots:
    // Fake opener, terminal and gio programs are put in the home's bin folder. KEYLOFT_OPENER and
    // TERMINAL point at two of them, and bin is put first in PATH so a lookup by name finds the
    // fakes.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_record = m_home->file(QStringLiteral("record"));
        // Set first so every fake program writes to the same record file that recorded() waits
        // for.
        m_recordVariable.emplace("KEYLOFT_RECORD", m_record.toUtf8());
        m_opener = fakeProgram(QStringLiteral("bin/opener"));
        m_terminal = fakeProgram(QStringLiteral("bin/terminal"));
        // gio is not kept in a member; desktop files are expected to reach it through PATH.
        fakeProgram(QStringLiteral("bin/gio"));
        m_openerVariable.emplace("KEYLOFT_OPENER", m_opener.toUtf8());
        m_terminalVariable.emplace("TERMINAL", m_terminal.toUtf8());
        m_path.emplace("PATH",
                       m_home->file(QStringLiteral("bin")).toUtf8() + ':' + qgetenv("PATH"));
        m_savedCurrent = QDir::currentPath();
        // Relative targets resolve against the home folder, which optionLikeTargets relies on when
        // it expects the home path plus "/-notes.txt".
        QDir::setCurrent(m_home->path());
    }
    void cleanup()
    {
        // Restores the working folder first, then resets each variable in the reverse order init
        // set it, and drops the home last.
        QDir::setCurrent(m_savedCurrent);
        m_path.reset();
        m_terminalVariable.reset();
        m_openerVariable.reset();
        m_recordVariable.reset();
        m_home.reset();
    }

    void hostileTargets_data()
    {
        QTest::addColumn<QString>("target");
        for (const auto &[name, target] : HostileValues::targets())
            QTest::newRow(name) << target;
    }
    void hostileTargets()
    {
        QFETCH(QString, target);
        // Each target must reach the opener unchanged as its one argument.
        urlOpen(target);
        QCOMPARE(recorded(), QStringList({ m_opener, target }));

        // An empty application path falls back to the default opener.
        urlOpenWithApp(QString(), target);
        QCOMPARE(recorded(), QStringList({ m_opener, target }));

        // The space in "my editor" checks that the application path is started as one program, not
        // split.
        const QString app = fakeProgram(QStringLiteral("apps/my editor"));
        urlOpenWithApp(app, target);
        QCOMPARE(recorded(), QStringList({ app, target }));
    }

    // A target starting with "-" would be an option of whichever program gets it: an
    // existing file or folder goes by its absolute path, anything else is refused.
    void optionLikeTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("passed");
        // An empty passed value means refused. Otherwise passed is appended to the home path, so
        // "docs/../docs/a.txt" is also expected normalised to "/docs/a.txt".
        const QString refused;
        QTest::newRow("long option") << QStringLiteral("--help") << refused;
        QTest::newRow("code for an interpreter")
            << QStringLiteral("-cimport os; os.system('id')") << refused;
        QTest::newRow("lone dash") << QStringLiteral("-") << refused;
        QTest::newRow("existing file")
            << QStringLiteral("-notes.txt") << QStringLiteral("/-notes.txt");
        QTest::newRow("existing folder") << QStringLiteral("-folder") << QStringLiteral("/-folder");
        QTest::newRow("relative path")
            << QStringLiteral("docs/../docs/a.txt") << QStringLiteral("/docs/a.txt");
    }
    void optionLikeTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, passed);
        QVERIFY(writeBytes(m_home->file(QStringLiteral("-notes.txt")), "notes"));
        QVERIFY(writeBytes(m_home->file(QStringLiteral("docs/a.txt")), "a"));
        QVERIFY(QDir().mkpath(m_home->file(QStringLiteral("-folder"))));
        const QString app = fakeProgram(QStringLiteral("apps/python3"));
        const QString desktop = m_home->file(QStringLiteral("apps/editor.desktop"));
        QVERIFY(writeBytes(desktop, "[Desktop Entry]\n"));

        if (passed.isEmpty()) {
            // Every opener must refuse, and no fake program may record anything.
            QVERIFY(!urlTargetArgument(target));
            QVERIFY(!urlOpen(target));
            QVERIFY(!urlOpenWithApp(QString(), target));
            QVERIFY(!urlOpenWithApp(app, target));
            QVERIFY(!urlOpenWithApp(desktop, target));
            // Had any of them started a program, its call would be recorded first.
            QVERIFY(urlOpen(QStringLiteral("https://example.org/")));
            QCOMPARE(recorded(), QStringList({ m_opener, QStringLiteral("https://example.org/") }));
            return;
        }
        // The absolute form of the target is what each program must receive.
        const QString absolute = m_home->path() + passed;
        QVERIFY(urlOpen(target));
        QCOMPARE(recorded(), QStringList({ m_opener, absolute }));
        QVERIFY(urlOpenWithApp(app, target));
        QCOMPARE(recorded(), QStringList({ app, absolute }));
        // A desktop file goes through "gio launch" with the file and the absolute target.
        QVERIFY(urlOpenWithApp(desktop, target));
        QCOMPARE(recorded(),
                 QStringList({ m_home->file(QStringLiteral("bin/gio")), QStringLiteral("launch"),
                               desktop, absolute }));
    }

    void desktopFileLaunchesThroughGio()
    {
        const QString desktop = m_home->file(QStringLiteral("apps/editor.desktop"));
        QVERIFY(writeBytes(desktop, "[Desktop Entry]\n"));
        // The target with a space must arrive as one argument.
        urlOpenWithApp(desktop, QStringLiteral("/tmp/a b.txt"));
        QCOMPARE(recorded(),
                 QStringList({ m_home->file(QStringLiteral("bin/gio")), QStringLiteral("launch"),
                               desktop, QStringLiteral("/tmp/a b.txt") }));
    }

    void scriptsRunInTerminal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("inTerminal");
        // A ".sh" name opens in the terminal even without the execute bit. "#!" counts only with
        // the execute bit. An executable file without "#!" goes to the opener.
        QTest::newRow("sh file") << QStringLiteral("file20240101-1.sh") << QByteArray("echo hi\n")
                                 << false << true;
        QTest::newRow("executable with #!")
            << QStringLiteral("run me") << QByteArray("#!/bin/sh\n") << true << true;
        QTest::newRow("#! but not executable")
            << QStringLiteral("notes") << QByteArray("#!/bin/sh\n") << false << false;
        QTest::newRow("text file")
            << QStringLiteral("notes.txt") << QByteArray("hello") << true << false;
    }
    void scriptsRunInTerminal()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QFETCH(bool, inTerminal);
        const QString path = m_home->file(QStringLiteral("temp/") + name);
        QVERIFY(writeBytes(path, content));
        if (executable)
            fileMakeExecutable(path);
        urlOpen(path);
        // Here TERMINAL points at the fake "terminal", an unknown name, so the "-e" form applies.
        QCOMPARE(recorded(),
                 inTerminal ? QStringList({ m_terminal, QStringLiteral("-e"), path })
                            : QStringList({ m_opener, path }));
    }

    // Each known terminal gets the script as a program of its own argument list, in the form
    // its command line takes; a terminal that would split a command line again never sees one.
    void terminalForms_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("before");
        const QStringList dashE = { QStringLiteral("-e") };
        QTest::newRow("gnome-terminal")
            << QStringLiteral("gnome-terminal") << QStringLiteral("gnome-terminal")
            << QStringList { QStringLiteral("--") };
        // Options of TERMINAL's own are kept in front of the separator the terminal needs.
        QTest::newRow("gnome-terminal with options of its own")
            << QStringLiteral("gnome-terminal --window") << QStringLiteral("gnome-terminal")
            << QStringList { QStringLiteral("--window"), QStringLiteral("--") };
        // The form is picked from the program's file name even when TERMINAL holds a full path.
        QTest::newRow("xfce4-terminal by its path")
            << QStringLiteral("{BIN}/xfce4-terminal") << QStringLiteral("xfce4-terminal")
            << QStringList { QStringLiteral("-x") };
        QTest::newRow("konsole") << QStringLiteral("konsole") << QStringLiteral("konsole") << dashE;
        QTest::newRow("xterm") << QStringLiteral("xterm") << QStringLiteral("xterm") << dashE;
        QTest::newRow("alacritty")
            << QStringLiteral("alacritty") << QStringLiteral("alacritty") << dashE;
        QTest::newRow("kitty") << QStringLiteral("kitty") << QStringLiteral("kitty")
                               << QStringList();
        QTest::newRow("foot") << QStringLiteral("foot") << QStringLiteral("foot") << QStringList();
        // With TERMINAL unset, x-terminal-emulator is expected to be found on PATH.
        QTest::newRow("x-terminal-emulator, $TERMINAL unset")
            << QString() << QStringLiteral("x-terminal-emulator") << dashE;
        QTest::newRow("unknown terminal")
            << QStringLiteral("my-terminal") << QStringLiteral("my-terminal") << dashE;
    }
    void terminalForms()
    {
        QFETCH(QString, terminal);
        QFETCH(QString, program);
        QFETCH(QStringList, before);
        // The fake is named after the terminal so a lookup by name in bin finds it.
        const QString path = fakeProgram(QStringLiteral("bin/") + program);
        if (terminal.isEmpty())
            qunsetenv("TERMINAL");
        else
            qputenv("TERMINAL",
                    terminal.replace(QStringLiteral("{BIN}"), m_home->file(QStringLiteral("bin")))
                        .toUtf8());
        // The quotes in the name must arrive unchanged as one argument.
        const QString script = m_home->file(QStringLiteral("temp/it's a \"quoted\" script"));
        QVERIFY(writeBytes(script, "#!/bin/sh\necho hi\n"));
        fileMakeExecutable(script);
        QVERIFY(urlOpen(script));
        QCOMPARE(recorded(), QStringList { path } + before + QStringList { script });
    }

    void makeExecutable()
    {
        const QString path = m_home->file(QStringLiteral("f"));
        QVERIFY(writeBytes(path, "x"));
        // Starts from owner read and write only, so the expected 0700 shows that only the owner's
        // execute bit was added.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        fileMakeExecutable(path);
        QCOMPARE(fileMode(path), 0700);
        // A missing file must not fail the test; nothing is checked afterwards.
        fileMakeExecutable(m_home->file(QStringLiteral("missing")));
    }

    void clipboardRoundTrip()
    {
        // An empty string must round-trip as empty, not as stale clipboard content.
        Tx::copyString(QString());
        QCOMPARE(Tx::ClipboardRead(), QString());
        // The line break, non-ASCII letters and the emoji outside the basic plane must all come
        // back intact.
        Tx::copyString(QStringLiteral("Line one\nzwei 😀"));
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("Line one\nzwei 😀"));
    }

private:
    // Each fake is the recorder script with owner read, write and execute. writeBytes's result is
    // not checked here.
    QString fakeProgram(const QString &relative)
    {
        const QString path = m_home->file(relative);
        writeBytes(path, recorder);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The arguments the last started program received, its own path first.
    QStringList recorded()
    {
        // The event loop runs while waiting, up to 10 seconds. The recorder writes to ".tmp" and
        // renames it, so the file exists only once it is complete. On timeout a single marker
        // entry is returned so the comparison shows that nothing started.
        if (!QTest::qWaitFor([this] { return QFile::exists(m_record); }, 10000))
            return { QStringLiteral("nothing was started") };
        // Each argument ends with a NUL, so splitting leaves one empty piece at the end, which
        // removeLast drops.
        QStringList arguments = QString::fromUtf8(readBytes(m_record)).split(QChar(u'\0'));
        arguments.removeLast();
        // Removing the file makes the next call wait for the next program that starts.
        QFile::remove(m_record);
        return arguments;
    }

    // Held in optionals so init can set each variable and cleanup can drop them in a chosen order.
    std::optional<ScopedEnv> m_recordVariable;
    std::optional<ScopedEnv> m_openerVariable;
    std::optional<ScopedEnv> m_terminalVariable;
    std::optional<ScopedEnv> m_path;
    std::unique_ptr<TestHome> m_home;
    QString m_record;
    QString m_opener;
    QString m_terminal;
    QString m_savedCurrent;
};

QTEST_MAIN(TestUrlOpen)
#include "tst_urlopen.moc"
