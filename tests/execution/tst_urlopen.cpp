#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "execution/cTxClipboard.h"
#include "execution/u_urlOpen.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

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
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_record = m_home->file(QStringLiteral("record"));
        qputenv("KEYLOFT_RECORD", m_record.toUtf8());
        m_opener = fakeProgram(QStringLiteral("bin/opener"));
        m_terminal = fakeProgram(QStringLiteral("bin/terminal"));
        fakeProgram(QStringLiteral("bin/gio"));
        qputenv("KEYLOFT_OPENER", m_opener.toUtf8());
        qputenv("TERMINAL", m_terminal.toUtf8());
        m_savedPath = qgetenv("PATH");
        qputenv("PATH", m_home->file(QStringLiteral("bin")).toUtf8() + ':' + m_savedPath);
    }
    void cleanup()
    {
        qputenv("PATH", m_savedPath);
        qunsetenv("KEYLOFT_OPENER");
        qunsetenv("TERMINAL");
        qunsetenv("KEYLOFT_RECORD");
        m_home.reset();
    }

    void hostileTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("blanks") << QStringLiteral("/tmp/a file with blanks.txt");
        QTest::newRow("quotes") << QStringLiteral("/tmp/it's \"quoted\".txt");
        QTest::newRow("command separators")
            << QStringLiteral("/tmp/x; touch /tmp/pwned && echo | cat");
        QTest::newRow("expansions") << QStringLiteral("$(touch /tmp/pwned)`id`${HOME}");
        QTest::newRow("line break") << QStringLiteral("https://example.org/\nrm -rf ~");
        QTest::newRow("leading dash") << QStringLiteral("--help");
    }
    void hostileTargets()
    {
        QFETCH(QString, target);
        urlOpen(target);
        QCOMPARE(recorded(), QStringList({ m_opener, target }));

        urlOpenWithApp(QString(), target);
        QCOMPARE(recorded(), QStringList({ m_opener, target }));

        const QString app = fakeProgram(QStringLiteral("apps/my editor"));
        urlOpenWithApp(app, target);
        QCOMPARE(recorded(), QStringList({ app, target }));
    }

    void desktopFileLaunchesThroughGio()
    {
        const QString desktop = m_home->file(QStringLiteral("apps/editor.desktop"));
        QVERIFY(writeBytes(desktop, "[Desktop Entry]\n"));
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
        QCOMPARE(recorded(),
                 inTerminal ? QStringList({ m_terminal, QStringLiteral("-e"), path })
                            : QStringList({ m_opener, path }));
    }

    void makeExecutable()
    {
        const QString path = m_home->file(QStringLiteral("f"));
        QVERIFY(writeBytes(path, "x"));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        fileMakeExecutable(path);
        QCOMPARE(QFileInfo(path).permissions()
                     & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                     | QFile::ExeOther);
        fileMakeExecutable(m_home->file(QStringLiteral("missing")));
    }

    void clipboardRoundTrip()
    {
        Tx::copyString(QString());
        QCOMPARE(Tx::ClipboardRead(), QString());
        Tx::copyString(QStringLiteral("Line one\nzwei 😀"));
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("Line one\nzwei 😀"));
    }

private:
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
        if (!QTest::qWaitFor([this] { return QFile::exists(m_record); }, 10000))
            return { QStringLiteral("nothing was started") };
        QStringList arguments = QString::fromUtf8(readBytes(m_record)).split(QChar(u'\0'));
        arguments.removeLast();
        QFile::remove(m_record);
        return arguments;
    }

    std::unique_ptr<TestHome> m_home;
    QString m_record;
    QString m_opener;
    QString m_terminal;
    QByteArray m_savedPath;
};

QTEST_MAIN(TestUrlOpen)
#include "tst_urlopen.moc"
