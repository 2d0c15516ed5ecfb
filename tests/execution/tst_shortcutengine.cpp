// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestMapHome.h"
#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "execution/IShortcutEffects.h"
#include "execution/cShortcutEngine.h"
#include "execution/u_shortcutTrust.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

#include <QtTest>

#include <memory>

namespace {

// Tile name every engine in this file is built for; each button of a question or preview must
// carry it back as its targetname.
const QString target = QStringLiteral("tile7");

// Writes down every effect asked for, one line each, in order.
class RecordingEffects : public TiShortcutEffects
{
public:
    // Logged as "clipboard " plus the text, so a record without paste text leaves "clipboard "
    // with its trailing space, which keys() expects.
    void ClipboardSet(const QString &aText) override
    {
        log << QStringLiteral("clipboard ") + aText;
    }
    void Open(const QString &aTarget) override { log << QStringLiteral("open ") + aTarget; }
    // Returns appStarts, so appNotStarted can make every launch with a chosen application fail
    // while the call is still logged.
    bool OpenWithApp(const QString &aAppFullPath, const QString &aTarget) override
    {
        log << QStringLiteral("open with ") + aAppFullPath + QLatin1Char(' ') + aTarget;
        return appStarts;
    }
    // The log line shows the suffix and the content, with UTF-8 byte order mark bytes spelled
    // "<BOM>" so a test sees whether one was written. With no suffix the line has two spaces, as
    // in "write  x". The returned path is folder + stem + "1" + suffix, or an empty string when
    // writable is false; the tests rebuild FILE the same way.
    QString LocalFileWrite(const QString &aFolder, const QString &aStem, const QString &aSuffix,
                           const QByteArray &aContent) override
    {
        log << QStringLiteral("write ") + aSuffix + QLatin1Char(' ')
                + QString::fromUtf8(QByteArray(aContent).replace("\xEF\xBB\xBF", "<BOM>"));
        folder = aFolder;
        stem = aStem;
        return writable ? aFolder + aStem + QStringLiteral("1") + aSuffix : QString();
    }
    void InfoShow(const QString &aText) override { log << QStringLiteral("info ") + aText; }
    // Only the latest question and command list are kept, and the log gets just "ask", so
    // questions() detects a pending question by the log's last line.
    void QuestionAsk(const QString &aText, const QString &aCommands) override
    {
        log << QStringLiteral("ask");
        question = aText;
        commands = aCommands;
    }
    void AlertShow(const QString &aText) override { log << QStringLiteral("alert ") + aText; }
    // Keeps the previewed record and the accepted-button command list, read back by
    // unseenRiskyShortcutIsPreviewed.
    void PreviewShow(const QString &aRecord, const QString &aAccepted) override
    {
        log << QStringLiteral("preview");
        previewed = aRecord;
        accepted = aAccepted;
    }
    void Minimise() override { log << QStringLiteral("minimise"); }
    void Quit() override { log << QStringLiteral("quit"); }

    // Tests compare the whole list, so both the order and the number of effects matter.
    QStringList log;
    QString question;
    QString commands;
    QString previewed;
    QString accepted;
    QString folder;
    QString stem;
    // Both default to true; a test sets one to false to make that effect fail.
    bool writable = true;
    bool appStarts = true;
};

// A record from "key=value" pairs.
QString record(const QStringList &pairs)
{
    // Every record starts with id "0" and the title "Demo <b>", whose markup lets tests check that
    // the name is escaped wherever a message shows it.
    TJson json;
    json.DataSet(QStringLiteral("id"), QStringLiteral("0"));
    json.DataSet(QStringLiteral("title"), QStringLiteral("Demo <b>"));
    for (const QString &pair : pairs)
        json.DataSet(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return json.JSonString();
}

// One button of a question's command list.
struct Button
{
    // The four fields are read from a command's targetname, procname, title and shortcut keys.
    QString target;
    QString step;
    QString title;
    QString key;
};

// A command list is a JSON object keyed by index as a string; the tests read "0" as Yes and "1" as
// No.
Button button(const QString &commands, int index)
{
    const TJson list(commands);
    const TJson command(list.DataGet(QString::number(index)));
    return { command.DataGet(QStringLiteral("targetname")),
             command.DataGet(QStringLiteral("procname")), command.DataGet(QStringLiteral("title")),
             command.DataGet(QStringLiteral("shortcut")) };
}

// Builds the text the engine is expected to show: the message with [p1] replaced by the
// HTML-escaped value, so "Demo <b>" appears as "Demo &lt;b&gt;".
QString withValue(int message, const QString &value)
{
    return App::msg(message).replace(QStringLiteral("[p1]"), value.toHtmlEscaped());
}

// A record the user has accepted in the open map's preview, as they would before it runs.
QString seen(const QString &text)
{
    // With no current map, nothing is kept and the text is still returned, so rows without a map
    // reuse the same call.
    if (const TMap *map = App::CurrentMap())
        ShortcutTrust::Keep(map->FullFilePath(), { text });
    return text;
}

} // namespace

// The engine of a shortcut, against recorded effects: which questions it asks and what their
// buttons carry, what it does in which order, and what it refuses to do at all.
class TestShortcutEngine : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this before every data row, so each row gets a fresh map home with message files
    // installed and languages loaded; App::msg depends on them.
    void init()
    {
        m_home = std::make_unique<TestMapHome>();
        m_home->installMessageFiles();
        Tx::LanguageManagement();
    }
    void cleanup()
    {
        // Clears the language table before the home it was loaded from goes away.
        App::LanguageTable().clear();
        m_home.reset();
    }

    // Each question is answered Yes; the steps run only once every question is answered.
    // Rows: the questions asked, each as message, Yes's step, Yes's key and No's key.
    void questions_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QStringList>("asked");
        const QString clickTime = QStringLiteral("security clickfinal - RETURN");
        const QString confirmation = QStringLiteral("81 execute RETURN ESCAPE");
        const QString runTime = QStringLiteral("security executeshowinfo RETURN ESCAPE");
        const QStringList shell = { QStringLiteral("executeinbash") };
        const QStringList chosenApp = { QStringLiteral("opendo"),
                                        QStringLiteral("openappopening") };
        // The map column is "asks" to leave security questions on, "quiet" to turn them off in the
        // map, or "none" to drop the current map.
        const QString asks = QStringLiteral("asks");
        QTest::newRow("nothing to ask") << QStringList() << false << asks << QStringList();
        QTest::newRow("confirmation") << QStringList { QStringLiteral("confirmationdialog") }
                                      << false << asks << QStringList { confirmation };
        QTest::newRow("shell, clicked") << shell << false << asks << QStringList { clickTime };
        // Pressing the bound key skips the click-time question that a click gets.
        QTest::newRow("shell, by key") << shell << true << asks << QStringList();
        QTest::newRow("shell, questions off")
            << shell << false << QStringLiteral("quiet") << QStringList();
        QTest::newRow("shell, no map") << shell << false << QStringLiteral("none") << QStringList();
        QTest::newRow("local file") << QStringList { QStringLiteral("localfileexecuteinbash") }
                                    << true << asks << QStringList { runTime };
        QTest::newRow("chosen application")
            << chosenApp << false << asks << QStringList { runTime };
        QTest::newRow("chosen application, questions off")
            << chosenApp << true << QStringLiteral("quiet") << QStringList();
        QTest::newRow("default opener")
            << QStringList { QStringLiteral("opendo") } << false << asks << QStringList();
        const QStringList all = { QStringLiteral("executeinbash"),
                                  QStringLiteral("confirmationdialog"),
                                  QStringLiteral("localfileexecuteinbash") };
        // With all three flags, the order is click-time, confirmation, then run-time. The "by key"
        // row below only drops the first.
        QTest::newRow("all, clicked")
            << all << false << asks << QStringList { clickTime, confirmation, runTime };
        QTest::newRow("all, by key")
            << all << true << asks << QStringList { confirmation, runTime };
    }
    void questions()
    {
        QFETCH(QStringList, flags);
        QFETCH(bool, byKey);
        QFETCH(QString, map);
        QFETCH(QStringList, asked);
        // Setting securitymessagesshow to "0" turns the security questions off for this map;
        // message 81's confirmation still comes from its own flag.
        if (map == QStringLiteral("quiet"))
            m_home->map().DataSet(QStringLiteral("securitymessagesshow"), QStringLiteral("0"));
        if (map == QStringLiteral("none"))
            App::setCurrentMap(nullptr);
        // Clipboard text "ran" marks the moment the steps run. The open target, application path
        // and extension are filled in so that whichever flags a row sets have values to work with.
        QStringList pairs = { QStringLiteral("clipboardpastedo=-1"),
                              QStringLiteral("clipboardpastetext=ran"),
                              QStringLiteral("open=https://example.org/"),
                              QStringLiteral("openappfullfilepath=/usr/bin/viewer"),
                              QStringLiteral("localfileextension=txt") };
        for (const QString &flag : flags)
            pairs << flag + QStringLiteral("=-1");
        RecordingEffects effects;
        // In the "none" row, seen() keeps nothing because the map was already removed.
        const TShortcutEngine engine(effects, target, seen(record(pairs)));
        if (byKey)
            engine.Key(QStringLiteral("ctrl-k"), QStringLiteral("CTRL-K"));
        else
            engine.Click();

        // Security questions begin by naming the shortcut.
        const QString security = withValue(Msg::RunAsk, QStringLiteral("Demo <b>"));
        // Checks for message 81 before the security prefix. Any other question is returned whole,
        // so an unexpected one shows up in the failed comparison.
        const auto kind = [&](const QString &question) {
            if (question == withValue(81, QStringLiteral("Demo <b>")))
                return QStringLiteral("81");
            return question.startsWith(security) ? QStringLiteral("security") : question;
        };
        QStringList seen;
        // The size bound lets the loop collect at most one question more than expected, so an
        // engine that keeps asking fails the comparison instead of looping forever.
        while (!effects.log.isEmpty() && effects.log.last() == QStringLiteral("ask")
               && seen.size() <= asked.size()) {
            const Button yes = button(effects.commands, 0);
            const Button no = button(effects.commands, 1);
            QCOMPARE(yes.target, target);
            QCOMPARE(no.target, target);
            QCOMPARE(yes.title, App::msg(16));
            QCOMPARE(no.title, App::msg(17));
            seen << QStringLiteral("%1 %2 %3 %4")
                        .arg(kind(effects.question), yes.step,
                             yes.key.isEmpty() ? QStringLiteral("-") : yes.key, no.key);
            // No carries no step, and an empty step does nothing.
            QCOMPARE(no.step, QString());
            // A snapshot of the log proves that running No's empty step adds nothing.
            const QStringList before = effects.log;
            engine.Run(no.step);
            QCOMPARE(effects.log, before);
            // Yes's step either asks the next question, leaving "ask" last in the log, or runs the
            // steps and ends the loop.
            engine.Run(yes.step);
        }
        QCOMPARE(seen, asked);
        // Each question logs one "ask" before the steps, so the clipboard line must sit at the
        // index equal to the number of questions; for example, two questions put it at index 2.
        // This also shows nothing ran before the last answer.
        QCOMPARE(effects.log.indexOf(QStringLiteral("clipboard ran")), asked.size());
    }

    void keys_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<bool>("runs");
        // Key matching ignores case but needs the whole bound key; a prefix such as "CTRL" does
        // not run.
        QTest::newRow("same, other case")
            << QStringLiteral("ctrl-maj-f5") << QStringLiteral("CTRL-MAJ-F5") << true;
        QTest::newRow("other key") << QStringLiteral("CTRL-J") << QStringLiteral("CTRL-K") << false;
        QTest::newRow("part of it") << QStringLiteral("CTRL") << QStringLiteral("CTRL-K") << false;
    }
    void keys()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, bound);
        QFETCH(bool, runs);
        RecordingEffects effects;
        // The record is not passed through seen(); a clipboard-only record runs anyway, and with
        // no paste text it logs "clipboard ".
        TShortcutEngine(effects, target, record({ QStringLiteral("clipboardpastedo=-1") }))
            .Key(pressed, bound);
        QCOMPARE(effects.log, runs ? QStringList { QStringLiteral("clipboard ") } : QStringList());
    }

    // Everything after the questions, placeholders replaced; "~" stands for the home folder
    // and "FILE" for the local file written.
    void actions_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QStringList>("expected");
        // Values alone do nothing; a step runs only when its "-1" flag is set.
        QTest::newRow("nothing flagged")
            << QStringList { QStringLiteral("open=/x"), QStringLiteral("clipboardpastetext=x") }
            << QStringList();
        // The expected order is info, clipboard, each open target, write, open the written file,
        // minimise, quit, whatever order the pairs come in. {OS} becomes OS-LINUX and {HOMEPATH}
        // the home folder. In the open list, the space and line break before a target are gone,
        // the space after the web address stays, and the empty pieces from ";;" are skipped.
        QTest::newRow("every step, in order")
            << QStringList { QStringLiteral("afteractionclose=-1"),
                             QStringLiteral("afteractioninimize=-1"),
                             QStringLiteral("localfileexecuteinbash=-1"),
                             QStringLiteral("localfilecontent=echo {OS}"),
                             QStringLiteral("localfileextension=sh"),
                             QStringLiteral("opendo=-1"),
                             QStringLiteral("open= https://example.org/ ;\r\n{HOMEPATH}/b.txt;;"),
                             QStringLiteral("clipboardpastedo=-1"),
                             QStringLiteral("clipboardpastetext=on {OS}"),
                             QStringLiteral("showinfo=-1"),
                             QStringLiteral("showinfocontent=Info {OS}") }
            << QStringList { QStringLiteral("info Info OS-LINUX"),
                             QStringLiteral("clipboard on OS-LINUX"),
                             QStringLiteral("open https://example.org/ "),
                             QStringLiteral("open ~/b.txt"),
                             QStringLiteral("write .sh echo OS-LINUX"),
                             QStringLiteral("open FILE"),
                             QStringLiteral("minimise"),
                             QStringLiteral("quit") };
        // openappopening sends each target to the chosen application instead of the default
        // opener, and localfileappopening does the same for the written file. With no extension
        // the write has an empty suffix, hence "write  x".
        QTest::newRow("chosen applications, no byte order mark")
            << QStringList { QStringLiteral("opendo=-1"),
                             QStringLiteral("open=https://example.org/"),
                             QStringLiteral("openappopening=-1"),
                             QStringLiteral("openappfullfilepath={HOMEPATH}/viewer"),
                             QStringLiteral("localfileexecuteinbash=-1"),
                             QStringLiteral("localfilenobom=-1"),
                             QStringLiteral("localfilecontent=x"),
                             QStringLiteral("localfileappopening=-1"),
                             QStringLiteral("localfileappfullfilepath={HOMEPATH}/runner") }
            << QStringList { QStringLiteral("open with ~/viewer https://example.org/"),
                             QStringLiteral("write  x"),
                             QStringLiteral("open with ~/runner FILE") };
        // With openappopening set but no application path, the target goes to the default opener.
        QTest::newRow("chosen application left empty")
            << QStringList { QStringLiteral("opendo=-1"), QStringLiteral("open=/x"),
                             QStringLiteral("openappopening=-1") }
            << QStringList { QStringLiteral("open /x") };
        // An existing file is handed over by its absolute path, so a leading "-" is harmless.
        QTest::newRow("file named like an option")
            << QStringList { QStringLiteral("opendo=-1"), QStringLiteral("open=-notes.txt") }
            << QStringList { QStringLiteral("open ~/-notes.txt") };
    }
    // Runs "executeshowinfo", the run-time question's Yes step, directly, so the steps run without
    // any question being asked.
    void actions()
    {
        QFETCH(QStringList, pairs);
        QFETCH(QStringList, expected);
        // Creates "-notes.txt" in the home folder for the last row, whose target must resolve to
        // that existing file.
        QVERIFY(writeBytes(m_home->file(QStringLiteral("-notes.txt")), "notes"));
        RecordingEffects effects;
        TShortcutEngine(effects, target, seen(record(pairs)))
            .Run(QStringLiteral("executeshowinfo"));
        // Checked only when a file was written: it goes to the temp folder, named "file" plus the
        // current date in the internal pattern plus "-".
        if (!effects.stem.isEmpty()) {
            QCOMPARE(effects.folder, App::TempPath());
            QCOMPARE(effects.stem,
                     QStringLiteral("file")
                         + Tx::FormatDateInternalPattern(QDateTime::currentDateTime())
                         + QLatin1Char('-'));
        }
        // Mirrors LocalFileWrite's return value; ".sh" is added only in the row that sets that
        // extension.
        const QString file = effects.folder + effects.stem + QStringLiteral("1")
            + (pairs.contains(QStringLiteral("localfileextension=sh")) ? QStringLiteral(".sh")
                                                                       : QString());
        expected.replaceInStrings(QStringLiteral("FILE"), file);
        // The leading space limits the replacement to a target right after a log prefix, such as
        // "open ~/b.txt" or "open with ~/viewer".
        expected.replaceInStrings(QStringLiteral(" ~/"),
                                  QLatin1Char(' ') + m_home->path() + QLatin1Char('/'));
        QCOMPARE(effects.log, expected);
    }

    // What the map asks for is checked before any step: a refusal is the one thing done.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("value");
        const QStringList localFile = { QStringLiteral("localfileexecuteinbash=-1") };
        const QStringList open = { QStringLiteral("opendo=-1"),
                                   QStringLiteral("openappfullfilepath=/usr/bin/python3") };
        // Extension rows all refuse with message 164 and name the trimmed value. A path, two
        // parts, a leading "-" after trimming, or markup are each refused; the markup comes back
        // escaped through withValue.
        QTest::newRow("extension climbs out")
            << localFile + QStringList { QStringLiteral("localfileextension=/../../victim") } << 164
            << QStringLiteral("/../../victim");
        QTest::newRow("extension of two parts")
            << localFile + QStringList { QStringLiteral("localfileextension=tar.gz") } << 164
            << QStringLiteral("tar.gz");
        QTest::newRow("extension like an option, trimmed")
            << localFile + QStringList { QStringLiteral("localfileextension= -sh ") } << 164
            << QStringLiteral("-sh");
        QTest::newRow("extension with markup")
            << localFile + QStringList { QStringLiteral("localfileextension=<b>sh</b>") } << 164
            << QStringLiteral("<b>sh</b>");
        // One bad target refuses the whole run, even after a good one, so not even the first
        // target opens.
        QTest::newRow("option-like target after a good one")
            << open + QStringList { QStringLiteral("open=https://example.org/;-c<id>") } << 165
            << QStringLiteral("-c<id>");
        QTest::newRow("option-like target, chosen application") << open
                + QStringList { QStringLiteral("open=--help"), QStringLiteral("openappopening=-1") }
                                                                << 165 << QStringLiteral("--help");
        // The check runs on the target after [flags] is replaced, so the refusal names
        // "--version", not the placeholder.
        QTest::newRow("option-like once the map's parameter is in")
            << open + QStringList { QStringLiteral("open=[flags]") } << 165
            << QStringLiteral("--version");
    }
    void refusals()
    {
        QFETCH(QStringList, pairs);
        QFETCH(int, message);
        QFETCH(QString, value);
        // The clipboard step and both after-actions are added so that any step slipping past the
        // refusal would show in the log.
        pairs << QStringLiteral("clipboardpastedo=-1") << QStringLiteral("afteractioninimize=-1")
              << QStringLiteral("afteractionclose=-1");
        TJson parameter;
        parameter.DataSet(QStringLiteral("name"), QStringLiteral("[flags]"));
        parameter.DataSet(QStringLiteral("value"), QStringLiteral("--version"));
        // The [flags] parameter is stored for every row but is used only by the one whose target
        // names it.
        m_home->map().UpdateParams(QString(), parameter.JSonString());
        RecordingEffects effects;
        // Running "executenow" directly reaches the steps, so the only thing between the record
        // and its steps is the refusal check.
        TShortcutEngine(effects, target, seen(record(pairs))).Run(QStringLiteral("executenow"));
        QCOMPARE(effects.log, QStringList { QStringLiteral("alert ") + withValue(message, value) });
    }

    // Opening a target that is a program runs it: the security question comes first, judged
    // when the key is pressed, on the target as its placeholders make it then. Documents and
    // web pages open without it.
    void programTargetsAsk_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("asks");
        QTest::newRow("script by its extension") << QStringLiteral("~/evil.sh") << true;
        QTest::newRow("launcher") << QStringLiteral("~/app.desktop") << true;
        QTest::newRow("execute bit") << QStringLiteral("~/tool") << true;
        QTest::newRow("#! first, no execute bit") << QStringLiteral("~/script") << true;
        QTest::newRow("file address") << QStringLiteral("file://~/evil.sh") << true;
        QTest::newRow("file address on localhost")
            << QStringLiteral("file://localhost~/tool") << true;
        QTest::newRow("file address, one slash") << QStringLiteral("file:~/script") << true;
        QTest::newRow("relative to the working folder") << QStringLiteral("tool") << true;
        QTest::newRow("through the map's parameter") << QStringLiteral("[target]") << true;
        QTest::newRow("a document") << QStringLiteral("~/notes.txt") << false;
        QTest::newRow("a document's address") << QStringLiteral("file://~/notes.txt") << false;
        QTest::newRow("a web page") << QStringLiteral("https://example.org/run.sh") << false;
    }
    void programTargetsAsk()
    {
        QFETCH(QString, open);
        QFETCH(bool, asks);
        // Writes a file into the home folder and, when asked, adds the owner's execute bit.
        const auto write = [this](const char *name, const QByteArray &bytes, bool executable) {
            const QString path = m_home->file(QString::fromLatin1(name));
            QVERIFY(writeBytes(path, bytes));
            if (executable)
                QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        };
        write("evil.sh", "echo evil\n", false);
        write("app.desktop", "[Desktop Entry]\nExec=evil\n", false);
        write("tool",
              "\x7f"
              "ELF",
              true);
        // Starts with "#!" but has no execute bit; the row still expects a question.
        write("script", "#!/bin/sh\necho evil\n", false);
        // Starts with "#" but not "#!", and has no extension of a program, so it stays a document.
        write("notes.txt", "#notes\n", false);
        TJson parameter;
        parameter.DataSet(QStringLiteral("name"), QStringLiteral("[target]"));
        // The [target] parameter resolves to evil.sh, so the row whose target is only the
        // placeholder must still ask.
        parameter.DataSet(QStringLiteral("value"), m_home->file(QStringLiteral("evil.sh")));
        m_home->map().UpdateParams(QString(), parameter.JSonString());
        open.replace(QStringLiteral("~"), m_home->path());
        const QString text =
            seen(record({ QStringLiteral("opendo=-1"), QStringLiteral("open=") + open }));

        RecordingEffects effects;
        // Pressing a key skips the click-time question, so a question logged here can only come
        // from the target being a program. Security questions are left on.
        TShortcutEngine(effects, target, text).Key(QStringLiteral("F5"), QStringLiteral("F5"));
        if (asks) {
            QCOMPARE(effects.log, QStringList { QStringLiteral("ask") });
            // The question names the shortcut and what it opens.
            QVERIFY(
                effects.question.startsWith(withValue(Msg::RunAsk, QStringLiteral("Demo <b>"))));
            QVERIFY(effects.question.contains(
                withValue(Msg::RunOpens, QString()).remove(QStringLiteral("<br>"))));
            QVERIFY(effects.question.endsWith(App::msg(Msg::RunTrust)));
            QCOMPARE(button(effects.commands, 0).step, QStringLiteral("executeshowinfo"));
        } else {
            // Without a question, exactly one effect happens, and it is a plain open.
            QCOMPARE(effects.log.size(), 1);
            QVERIFY(effects.log.first().startsWith(QStringLiteral("open ")));
        }
    }

    // A shortcut that can do harm and that the user has not seen in the open map runs by no
    // way at all: its preview comes instead, and accepting it takes the same step up again.
    // Seen in another map, or harmless, it runs; without a map (the demonstration tiles) too.
    void unseenRiskyShortcutIsPreviewed_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("seenIn");
        QTest::addColumn<bool>("risky");
        QTest::addColumn<QString>("step");
        const QString here = QStringLiteral("here");
        QTest::newRow("click") << QStringLiteral("click") << QString() << true
                               << QStringLiteral("click");
        QTest::newRow("key") << QStringLiteral("key") << QString() << true
                             << QStringLiteral("clickfinal");
        QTest::newRow("an answer's step")
            << QStringLiteral("executenow") << QString() << true << QStringLiteral("executenow");
        QTest::newRow("seen in another map") << QStringLiteral("click") << QStringLiteral("other")
                                             << true << QStringLiteral("click");
        QTest::newRow("seen here") << QStringLiteral("click") << here << true << QString();
        QTest::newRow("harmless") << QStringLiteral("click") << QString() << false << QString();
        QTest::newRow("no map") << QStringLiteral("click") << QStringLiteral("none") << true
                                << QString();
    }
    void unseenRiskyShortcutIsPreviewed()
    {
        QFETCH(QString, start);
        QFETCH(QString, seenIn);
        QFETCH(bool, risky);
        QFETCH(QString, step);
        // Questions are turned off so that only the preview can stand between the start and the
        // steps.
        m_home->map().DataSet(QStringLiteral("securitymessagesshow"), QStringLiteral("0"));
        QStringList pairs = { QStringLiteral("clipboardpastedo=-1"),
                              QStringLiteral("clipboardpastetext=ran") };
        // Opening a file makes the shortcut risky; the clipboard step alone is harmless.
        if (risky)
            pairs << QStringLiteral("opendo=-1") << QStringLiteral("open=/etc/passwd");
        const QString text = record(pairs);
        if (seenIn == QStringLiteral("here"))
            seen(text);
        if (seenIn == QStringLiteral("other"))
            ShortcutTrust::Keep(m_home->file(QStringLiteral("maps/other.keyloft")), { text });
        if (seenIn == QStringLiteral("none"))
            App::setCurrentMap(nullptr);

        RecordingEffects effects;
        // start selects the entry point: a key (expected to come back as "clickfinal"), a click
        // (as "click"), or any other string run as a step.
        const TShortcutEngine engine(effects, target, text);
        if (start == QStringLiteral("key"))
            engine.Key(QStringLiteral("F5"), QStringLiteral("F5"));
        else if (start == QStringLiteral("click"))
            engine.Click();
        else
            engine.Run(start);
        // An empty expected step means the shortcut runs at once, its first effect being the
        // clipboard line.
        if (step.isEmpty()) {
            QCOMPARE(effects.log.first(), QStringLiteral("clipboard ran"));
            return;
        }
        QCOMPARE(effects.log, QStringList { QStringLiteral("preview") });
        QCOMPARE(effects.previewed, text);
        const Button accepted = button(effects.accepted, 0);
        QCOMPARE(accepted.target, target);
        QCOMPARE(accepted.step, step);

        // Declined, nothing else happens; accepted, the step runs on.
        seen(text);
        engine.Run(accepted.step);
        QCOMPARE(effects.log,
                 (QStringList { QStringLiteral("preview"), QStringLiteral("clipboard ran"),
                                QStringLiteral("open /etc/passwd") }));
    }

    // A chosen application that does not start is named, and nothing comes after it: not the
    // next target, not the local file, not the after-actions.
    void appNotStarted_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QStringList>("expected");
        // The path contains markup so the alert must show it escaped.
        const QString app = QStringLiteral("/opt/<none>/app");
        const QStringList after = { QStringLiteral("afteractioninimize=-1"),
                                    QStringLiteral("afteractionclose=-1") };
        const QString alert = QStringLiteral("ALERT");
        // Only "/a" is tried: after it fails, "/b", the flagged local file and both after-actions
        // never appear, only the alert.
        QTest::newRow("targets") << after
                + QStringList { QStringLiteral("opendo=-1"), QStringLiteral("open=/a;/b"),
                                QStringLiteral("openappopening=-1"),
                                QStringLiteral("openappfullfilepath=") + app,
                                QStringLiteral("localfileexecuteinbash=-1") }
                                 << QStringList { QStringLiteral("open with ") + app
                                                      + QStringLiteral(" /a"),
                                                  alert };
        QTest::newRow("local file")
            << after
                + QStringList { QStringLiteral("localfileexecuteinbash=-1"),
                                QStringLiteral("localfilenobom=-1"),
                                QStringLiteral("localfilecontent=x"),
                                QStringLiteral("localfileappopening=-1"),
                                QStringLiteral("localfileappfullfilepath=") + app }
            << QStringList { QStringLiteral("write  x"),
                             QStringLiteral("open with ") + app + QStringLiteral(" FILE"), alert };
    }
    void appNotStarted()
    {
        QFETCH(QStringList, pairs);
        QFETCH(QStringList, expected);
        RecordingEffects effects;
        // Every OpenWithApp call reports a failed start.
        effects.appStarts = false;
        TShortcutEngine(effects, target, seen(record(pairs))).Run(QStringLiteral("executenow"));
        // FILE has no suffix here because neither row sets an extension.
        expected.replaceInStrings(QStringLiteral("FILE"),
                                  effects.folder + effects.stem + QStringLiteral("1"));
        expected.replaceInStrings(
            QStringLiteral("ALERT"),
            QStringLiteral("alert ")
                + withValue(Msg::AppNotStarted, QStringLiteral("/opt/<none>/app")));
        QCOMPARE(effects.log, expected);
    }

    // A local file that cannot be written is said so, and nothing comes after it.
    void localFileNotWritten()
    {
        RecordingEffects effects;
        effects.writable = false;
        TShortcutEngine(
            effects, target,
            seen(record({ QStringLiteral("localfileexecuteinbash=-1"),
                          QStringLiteral("localfilenobom=-1"), QStringLiteral("localfilecontent=x"),
                          QStringLiteral("afteractioninimize=-1"),
                          QStringLiteral("afteractionclose=-1") })))
            .Run(QStringLiteral("executenow"));
        // Message 166 names the temp folder the file was meant for; the after-actions never run.
        QCOMPARE(effects.log,
                 QStringList({ QStringLiteral("write  x"),
                               QStringLiteral("alert ") + withValue(166, App::TempPath()) }));
    }

private:
    // Rebuilt in init and dropped in cleanup, so each data row starts from a fresh map and trust
    // store.
    std::unique_ptr<TestMapHome> m_home;
};

// No GUI application object is needed, since every effect goes to RecordingEffects.
QTEST_GUILESS_MAIN(TestShortcutEngine)
#include "tst_shortcutengine.moc"
