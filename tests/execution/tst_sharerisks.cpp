// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HostileValues.h"
#include "common/TestFiles.h"
#include "common/TestMapHome.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "execution/cShareRisks.h"
#include "execution/u_shortcutRecord.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

using Kind = TShareRisks::Kind;

// The text a record uses for a switched-on flag such as "opendo"; a step whose flag is missing
// does not appear.
const QString on = QStringLiteral("-1");

// One step as "kind: value", with its risks after a bar.
QString described(const TShareRisks::Action &action)
{
    // Indexed by the kind's numeric value, so these names must follow the declaration order of
    // TShareRisks::Kind.
    static const char *const kinds[] = { "title",     "details",   "info", "clipboard",
                                         "open",      "open with", "file", "content",
                                         "file with", "minimise",  "quit" };
    // Risk names come out in this order, whatever order the flags were set in: a step that is both
    // outside the home and of an unusual scheme reads "outside scheme".
    static const std::pair<TShareRisks::Risk, const char *> risks[] = {
        { TShareRisks::RunsCode, "code" },
        { TShareRisks::OutsideHome, "outside" },
        { TShareRisks::UnusualScheme, "scheme" },
        { TShareRisks::HiddenCharacters, "hidden" },
    };
    QString text =
        QString::fromLatin1(kinds[int(action.kind)]) + QStringLiteral(": ") + action.value;
    QStringList flagged;
    for (const auto &[risk, name] : risks) {
        if (action.risks & risk)
            flagged.append(QString::fromLatin1(name));
    }
    // A step with no risk has no bar, so a quit step reads "quit: " with its trailing blank.
    return flagged.isEmpty() ? text : text + QStringLiteral(" | ") + flagged.join(QLatin1Char(' '));
}

// The steps that carry a risk.
QStringList risky(const TShareRisks &risks)
{
    // Keeps the engine's order and drops steps whose risk mask is zero; the title "T" that
    // shortcut adds therefore never shows up here.
    QStringList steps;
    for (const TShareRisks::Action &action : risks.Actions()) {
        if (action.risks)
            steps.append(described(action));
    }
    return steps;
}

QString shortcut(const RecordPairs &pairs)
{
    // Every record starts with id "0" and title "T", followed by the row's own pairs, so it has a
    // title step even when the row sets nothing else.
    return recordOf(RecordPairs { { "id", QStringLiteral("0") }, { "title", QStringLiteral("T") } }
                    + pairs);
}

// What a value cut for display ends with, "… and N more", as the data tables write it: they
// are made before the texts are loaded.
QString andMore(qsizetype count) { return QStringLiteral("{more %1}").arg(count); }

// The notes of a table's text, in the interface's words.
QString withNotes(const QString &text)
{
    // Built once; the count is captured as group 1.
    static const QRegularExpression note(QStringLiteral("\\{more (\\d+)\\}"));
    QString result = text;
    // Matches come from the unchanged text. Each "{more N}" becomes the loaded AndMore message
    // with N put in place of [p1].
    for (const QRegularExpressionMatch &match : note.globalMatch(text))
        result.replace(match.captured(),
                       App::msg(Msg::AndMore).replace(QStringLiteral("[p1]"), match.captured(1)));
    return result;
}

QString opening(const QString &targets)
{
    // A record with one open step switched on; the targets may hold several, split at ';'.
    return shortcut({ { "opendo", on }, { "open", targets } });
}

} // namespace

// What the preview of a shortcut from elsewhere lists: its steps in the engine's order, and
// which of them can harm.
class TestShareRisks : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Message files and LanguageManagement come first so that Msg::AndMore has its text when
        // withNotes runs.
        m_home = std::make_unique<TestMapHome>();
        m_home->installMessageFiles();
        Tx::LanguageManagement();
        // [share] expands to /srv, which the "map parameter" row expects to be flagged as outside
        // the home.
        m_home->map().UpdateParams(
            QString(),
            TJson::FromPairs({ { QStringLiteral("name"), QStringLiteral("[share]") },
                               { QStringLiteral("value"), QStringLiteral("/srv") } }));
        // Files in the home: tool with the owner's execute bit, notes as plain text, and script
        // with an interpreter line but no execute bit.
        QVERIFY(writeBytes(m_home->file(QStringLiteral("tool")), "#!/bin/sh\n"));
        QFile::setPermissions(m_home->file(QStringLiteral("tool")),
                              QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(writeBytes(m_home->file(QStringLiteral("notes")), "plain"));
        QVERIFY(writeBytes(m_home->file(QStringLiteral("script")), "#!/usr/bin/python3\n"));
        // settings is a link to /etc, so a path that starts in the home can end outside it.
        QVERIFY(QFile::link(QStringLiteral("/etc"), m_home->file(QStringLiteral("settings"))));
    }
    void cleanup()
    {
        // The language table is global; clearing it keeps one test's texts out of the next.
        App::LanguageTable().clear();
        m_home.reset();
    }

    // Every step of the editor's full shortcut, placeholders and line breaks as they run.
    void everyStepInOrder()
    {
        const TShareRisks risks(recordOf(fullShortcutPairs()));
        // The local file is shown as the temp folder, the file stem and an ellipsis, with the
        // extension after it.
        const QString file = App::TempPath() + ShortcutRecord::localFileStem() + QChar(0x2026);
        QCOMPARE(risks.Title(), QStringLiteral("Weekly report"));
        // Lists every step, not just the risky ones, in the order the engine runs them;
        // placeholders such as {USERNAME} stay as written.
        QCOMPARE(
            [&] {
                QStringList steps;
                for (const TShareRisks::Action &action : risks.Actions())
                    steps.append(described(action));
                return steps;
            }(),
            QStringList(
                { QStringLiteral("title: Weekly report"),
                  QStringLiteral("details: Mail and folder"), QStringLiteral("info: Starting"),
                  QStringLiteral("clipboard: Hello {USERNAME}\nsecond line"),
                  QStringLiteral("open: /tmp/a b.txt | outside"),
                  QStringLiteral("open: https://example.org"),
                  QStringLiteral("open with: /usr/bin/viewer | code"),
                  QStringLiteral("file: ") + file + QStringLiteral(".sh | code"),
                  QStringLiteral("content: echo hi"),
                  QStringLiteral("file with: /usr/bin/editor | code"), QStringLiteral("quit: ") }));
    }

    // A text that is no record does nothing; a record that does nothing shows its title.
    void nothingToDo()
    {
        // Text that does not parse gives no steps at all, not even a title.
        QVERIFY(TShareRisks(QStringLiteral("{not json")).Actions().isEmpty());
        // Open and local-file values without their switches are ignored: only the title step is
        // left, and it carries no risk.
        const TShareRisks quiet(shortcut({ { "open", QStringLiteral("/etc/passwd") },
                                           { "localfilecontent", QStringLiteral("rm -rf ~") } }));
        QCOMPARE(quiet.Actions().size(), 1);
        QVERIFY(!quiet.AllRisks());
    }

    void hostileRecords_data()
    {
        // Each row gives a record and the descriptions of its risky steps; HOME and FILE in them
        // are filled in by hostileRecords.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("risky");
        const QString none;
        // The targets of the openers' tests: one argument each, and the shell never sees them.
        const QHash<QString, QString> targets = {
            { QStringLiteral("blanks"),
              QStringLiteral("open: /tmp/a file with blanks.txt | outside") },
            { QStringLiteral("quotes"),
              QStringLiteral("open: /tmp/it's \"quoted\".txt | outside") },
            // Split at the ";" into two targets: the second is a name in the working folder.
            { QStringLiteral("command separators"), QStringLiteral("open: /tmp/x | outside") },
            { QStringLiteral("expansions"), none },
            { QStringLiteral("line break"), none },
        };
        for (const auto &[name, target] : HostileValues::targets()) {
            // A target name missing from the table expects "?", which no step reads, so its row
            // fails until it is listed; an empty entry expects no risky step at all.
            const QString expected = targets.value(QString::fromLatin1(name), QStringLiteral("?"));
            QTest::newRow(name) << opening(target)
                                << (expected.isEmpty() ? QStringList() : QStringList { expected });
        }
        // The local file's extension names the file the preview shows; the file is a program.
        for (const auto &[name, extension] : HostileValues::extensions()) {
            // The expected name adds a '.' only when the trimmed extension lacks one, so "sh" and
            // " .sh" both give FILE.sh.
            QTest::addRow("extension %s", name)
                << shortcut(
                       { { "localfileexecuteinbash", on }, { "localfileextension", extension } })
                << QStringList { QStringLiteral("file: FILE")
                                 + (extension.trimmed().startsWith(QLatin1Char('.'))
                                        ? QString()
                                        : QStringLiteral("."))
                                 + extension.trimmed() + QStringLiteral(" | code") };
        }

        // Adds one open row: the raw target, how the preview shows it after placeholders are
        // applied and blanks trimmed, and its risk names in described's order.
        const auto target =
            [&](const char *name, const QString &open, const QString &shown, const char *risks) {
                QTest::newRow(name)
                    << opening(open)
                    << QStringList { QStringLiteral("open: ") + shown + QStringLiteral(" | ")
                                     + QString::fromLatin1(risks) };
            };
        target("script", QStringLiteral("javascript:alert(1)"),
               QStringLiteral("javascript:alert(1)"), "scheme");
        // The leading blank is trimmed before the target is shown.
        target("data", QStringLiteral(" data:text/html,<script>x</script>"),
               QStringLiteral("data:text/html,<script>x</script>"), "scheme");
        target("network share", QStringLiteral("smb://server/share"),
               QStringLiteral("smb://server/share"), "scheme");
        target("own scheme", QStringLiteral("steam://run/10"), QStringLiteral("steam://run/10"),
               "scheme");
        // A file address counts both as outside the home and as an unusual scheme.
        target("local file address", QStringLiteral("file:///etc/passwd"),
               QStringLiteral("file:///etc/passwd"), "outside scheme");
        target("system file", QStringLiteral("/etc/passwd"), QStringLiteral("/etc/passwd"),
               "outside");
        // The path starts in the home, but ".." climbs out of it, so it still counts as outside.
        target("climbs out of home", QStringLiteral("{HOMEPATH}/../../etc"),
               QStringLiteral("HOME/../../etc"), "outside");
        // settings links to /etc, so this path counts as outside although it is written under the
        // home.
        target("link out of home", QStringLiteral("{HOMEPATH}/settings/passwd"),
               QStringLiteral("HOME/settings/passwd"), "outside");
        target("map parameter", QStringLiteral("[share]/x"), QStringLiteral("/srv/x"), "outside");
        // Judged as code by its extension, written here in upper case.
        target("script by its name", QStringLiteral("{HOMEPATH}/run.SH"),
               QStringLiteral("HOME/run.SH"), "code");
        target("launcher", QStringLiteral("{HOMEPATH}/app.desktop"),
               QStringLiteral("HOME/app.desktop"), "code");
        // A bare name; the file's execute bit makes it code.
        target("executable", QStringLiteral("tool"), QStringLiteral("tool"), "code");
        // The interpreter line alone marks it as code.
        target("interpreter line, no execute bit", QStringLiteral("{HOMEPATH}/script"),
               QStringLiteral("HOME/script"), "code");
        // A localhost file address to the program counts both as code and as an unusual scheme.
        target("program's address on localhost", QStringLiteral("file://localhost{HOMEPATH}/tool"),
               QStringLiteral("file://localhostHOME/tool"), "code scheme");
        // The escape character is shown as its code and flagged as hidden; no other risk is
        // listed.
        target("escape sequence", QStringLiteral("\x1b[2Jnotes"),
               QStringLiteral("<U+001B>[2Jnotes"), "hidden");
        // Five targets in one text: an upper-case https address, a mailto address, the home, a
        // name, and a file address into the home. Only the file address is listed, and only for
        // its scheme.
        QTest::newRow("harmless targets")
            << opening(QStringLiteral("HTTPS://example.org;mailto:a@example.org;{HOMEPATH};notes;"
                                      "file://{HOMEPATH}/notes"))
            << QStringList { QStringLiteral("open: file://HOME/notes | scheme") };

        // Choosing an application adds an "open with" step, which counts as code.
        QTest::newRow("chosen application")
            << shortcut({ { "opendo", on },
                          { "open", QStringLiteral("https://example.org") },
                          { "openappopening", on },
                          { "openappfullfilepath", QStringLiteral("{HOMEPATH}/viewer") } })
            << QStringList { QStringLiteral("open with: HOME/viewer | code") };
        // Without a path, the choice adds no risky step.
        QTest::newRow("chosen application left empty")
            << shortcut({ { "opendo", on },
                          { "open", QStringLiteral("https://example.org") },
                          { "openappopening", on } })
            << QStringList();
        QTest::newRow("reversed title")
            << shortcut({ { "title", QStringLiteral("invoice\u202Efdp.sh") } })
            << QStringList { QStringLiteral("title: invoice<U+202E>fdp.sh | hidden") };
        QTest::newRow("zero-width details")
            << shortcut({ { "details", QStringLiteral("pay\u200Bpal") } })
            << QStringList { QStringLiteral("details: pay<U+200B>pal | hidden") };
        // Info is listed before the clipboard although the record names the clipboard first,
        // because steps follow the engine's order. The bell shows as its code, and "\r\n" shows as
        // a plain line break.
        QTest::newRow("clipboard with a bell, info with an isolate")
            << shortcut({ { "clipboardpastedo", on },
                          { "clipboardpastetext", QStringLiteral("sudo x\a\r\n") },
                          { "showinfo", on },
                          { "showinfocontent", QStringLiteral("ok\u2066") } })
            << QStringList { QStringLiteral("info: ok<U+2066> | hidden"),
                             QStringLiteral("clipboard: sudo x<U+0007>\n | hidden") };
        // Only the first lines are shown; a hidden character further down still counts.
        QStringList lines;
        for (int i = 1; i <= 22; ++i)
            lines.append(QStringLiteral("echo %1").arg(i));
        // A byte-order mark ends the 22nd line. Only 20 lines are shown, so the mark is cut off,
        // yet the content is still flagged as hidden.
        lines.last() += QStringLiteral("\uFEFF");
        QTest::newRow("hidden below the first lines")
            << shortcut({ { "localfileexecuteinbash", on },
                          { "localfilecontent", lines.join(QStringLiteral("\r\n")) },
                          { "localfileappopening", on },
                          { "localfileappfullfilepath", QStringLiteral("/usr/bin/python3") } })
            << QStringList { QStringLiteral("file: FILE | code"),
                             QStringLiteral("content: ") + lines.mid(0, 20).join(QLatin1Char('\n'))
                                 + QLatin1Char('\n') + andMore(2) + QStringLiteral(" | hidden"),
                             QStringLiteral("file with: /usr/bin/python3 | code") };
    }
    void hostileRecords()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, risky);
        // HOME and FILE in the expectations become the real home and the local file's shown name,
        // and each "{more N}" becomes the interface's words.
        risky.replaceInStrings(QStringLiteral("HOME"), m_home->path());
        risky.replaceInStrings(QStringLiteral("FILE"),
                               App::TempPath() + ShortcutRecord::localFileStem() + QChar(0x2026));
        for (QString &step : risky)
            step = withNotes(step);
        const TShareRisks risks(record);
        // The global :: picks the helper function, not the local list of the same name.
        QCOMPARE(::risky(risks), risky);
        // AllRisks is set exactly when some step is risky.
        QCOMPARE(bool(risks.AllRisks()), !risky.isEmpty());
    }

    // Every value is cut for display, before its hidden characters are spelled out: only
    // what is shown is expanded, and what is left out is counted. Whether a value hides
    // characters is judged on the whole of it.
    void cutForDisplay_data()
    {
        // key names the record field, and hidden says whether the step must be flagged for hidden
        // characters.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("hidden");
        const QString a300(300, QLatin1Char('a'));
        // Titles are cut at 300 characters: a 300-character title stays whole, and a 301st
        // character is counted in a note.
        QTest::newRow("300 characters") << QStringLiteral("title") << a300 << a300 << false;
        QTest::newRow("301 characters")
            << QStringLiteral("title") << a300 + QLatin1Char('b') << a300 + andMore(1) << false;
        const QString zeroWidth(5'000'000, QChar(0x200B));
        QString codes;
        for (int i = 0; i < 300; ++i)
            codes += QStringLiteral("<U+200B>");
        // Only the 300 shown characters are spelled out as <U+200B>; the other 4,999,700 are
        // counted, not expanded.
        QTest::newRow("five million zero-width characters")
            << QStringLiteral("title") << zeroWidth << codes + andMore(4'999'700) << true;
        // The override sits at position 1,000,000, far past the cut, and still flags the details;
        // 1,000,001 − 300 = 700,701 characters are counted.
        QTest::newRow("hidden far past the cut")
            << QStringLiteral("details") << QString(1'000'000, QLatin1Char('a')) + QChar(0x202E)
            << a300 + andMore(1'000'001 - 300) << true;
        QString smileys;
        for (int i = 0; i < 302; ++i)
            smileys += QStringLiteral("\U0001F600");
        // 302 smileys take 604 UTF-16 units. The cut counts characters, so 300 smileys (600 units)
        // stay and 2 are counted, and no smiley is split.
        QTest::newRow("characters beyond the first plane stay whole")
            << QStringLiteral("title") << smileys << smileys.left(600) + andMore(2) << false;
        QStringList lines;
        for (int i = 1; i <= 25; ++i)
            lines.append(QString::number(i));
        // Clipboard text is cut by lines: 25 lines show the first 20, then a line break and a note
        // for 5.
        QTest::newRow("25 lines to copy")
            << QStringLiteral("clipboardpastetext") << lines.join(QLatin1Char('\n'))
            << lines.mid(0, 20).join(QLatin1Char('\n')) + QLatin1Char('\n') + andMore(5) << false;
        // Exactly 20 lines with a final line end are shown whole, with no note.
        QTest::newRow("20 lines and a line end")
            << QStringLiteral("clipboardpastetext")
            << lines.mid(0, 20).join(QLatin1Char('\n')) + QLatin1Char('\n')
            << lines.mid(0, 20).join(QLatin1Char('\n')) + QLatin1Char('\n') << false;
        // "#!/bin/sh\n" (10 characters) plus 3000 x's makes 3010 characters. The first 2000 are
        // shown, which is the first line and 1990 x's, and the other 1010 are counted.
        QTest::newRow("a script's long line")
            << QStringLiteral("localfilecontent")
            << QStringLiteral("#!/bin/sh\n") + QString(3000, QLatin1Char('x'))
            << QStringLiteral("#!/bin/sh\n") + QString(1990, QLatin1Char('x')) + andMore(1010)
            << false;
    }
    void cutForDisplay()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(bool, hidden);
        shown = withNotes(shown);
        // The switches make the clipboard and local-file steps exist whatever the row's key; the
        // row's own pair comes last.
        const TShareRisks risks(shortcut({ { "details", QStringLiteral("d") },
                                           { "clipboardpastedo", on },
                                           { "localfileexecuteinbash", on },
                                           { key.toLatin1().constData(), value } }));
        const QHash<QString, Kind> kinds = {
            { QStringLiteral("title"), Kind::Title },
            { QStringLiteral("details"), Kind::Details },
            { QStringLiteral("clipboardpastetext"), Kind::Clipboard },
            { QStringLiteral("localfilecontent"), Kind::LocalFileContent },
        };
        // Checks the first step of the row's kind and stops there.
        for (const TShareRisks::Action &action : risks.Actions()) {
            if (action.kind != kinds.value(key))
                continue;
            // Sizes are compared first, so a mismatch on the long rows reports two numbers instead
            // of printing millions of characters.
            QCOMPARE(action.value.size(), shown.size());
            QCOMPARE(action.value, shown);
            QCOMPARE(bool(action.risks & TShareRisks::HiddenCharacters), hidden);
            return;
        }
        // Reached only when no step has the key's kind.
        QFAIL("the value is not among the steps");
    }

    // Hidden characters become their codes; tabs, line breaks and characters beyond the
    // first plane stay as they are.
    void visible_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("direction override")
            << QStringLiteral("a\u202Db\u202Cc") << QStringLiteral("a<U+202D>b<U+202C>c");
        QTest::newRow("zero width and byte-order mark")
            << QStringLiteral("\uFEFFx\u200Dy\u2060")
            << QStringLiteral("<U+FEFF>x<U+200D>y<U+2060>");
        // A lone '\r' is a control character and is shown as its code, unlike the '\r' of a line
        // end.
        QTest::newRow("controls") << QStringLiteral("a\x7f\u0085\x01\rb")
                                  << QStringLiteral("a<U+007F><U+0085><U+0001><U+000D>b");
        // A '\r' before '\n' is dropped, not shown as a code.
        QTest::newRow("tab and line ends")
            << QStringLiteral("a\tb\r\nc\nd") << QStringLiteral("a\tb\nc\nd");
        QTest::newRow("beyond the first plane")
            << QStringLiteral("\U0001F600 caf\u00e9") << QStringLiteral("\U0001F600 caf\u00e9");
    }
    void visible()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(TShareRisks::Visible(text), shown);
        // A text has hidden characters exactly when Visible changes it beyond dropping '\r'. In
        // "a\tb\r\nc\nd" only the '\r' goes, so it has none; the lone '\r' of the controls row
        // becomes <U+000D>, so that text has some.
        QCOMPARE(TShareRisks::HasHiddenCharacters(text),
                 shown != QString(text).remove(QLatin1Char('\r')));
    }

private:
    // Owns the home and its map; cleanup resets it after clearing the language table.
    std::unique_ptr<TestMapHome> m_home;
};

QTEST_GUILESS_MAIN(TestShareRisks)
#include "tst_sharerisks.moc"
