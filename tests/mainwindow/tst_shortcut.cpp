// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HostileValues.h"
#include "common/QuitWatcher.h"
#include "common/ScopedEnv.h"
#include "common/ScopedHook.h"
#include "common/TestClick.h"
#include "common/TestClock.h"
#include "common/TestFiles.h"
#include "common/TestMapWindow.h"
#include "common/TestRecords.h"
#include "common/TestUiHome.h"
#include "core/cApp.h"
#include "core/cAppWindow.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "editors/cSharePreview.h"
#include "execution/cTxClipboard.h"
#include "execution/u_shortcutTrust.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/cShortcutGlyph.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMyButtonAccessible.h"

#include <QCheckBox>
#include <QDir>
#include <QDrag>
#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Stands in for every program Keyloft starts: each call leaves one file in
// $KEYLOFT_RECORD_DIR holding its arguments, each ended by a NUL byte. A call that comes
// after its test has ended finds no folder and records nothing.
const QByteArray recorder =
    "#!/bin/sh\nf=$(mktemp \"$KEYLOFT_RECORD_DIR/call.XXXXXX\") || exit 0\n"
    "printf '%s\\0' \"$0\" \"$@\" > \"$f.tmp\" && mv \"$f.tmp\" \"$f.done\"\n";

// The first shortcut of a map, unless the pairs say otherwise.
QString record(const RecordPairs &pairs)
{
    // The defaults come first and the caller's pairs after them; tests such as
    // confirmationQuestion rely on a later "title" pair taking the place of "Demo".
    return recordOf(
        RecordPairs { { "id", QStringLiteral("0") }, { "title", QStringLiteral("Demo") } } + pairs);
}

// The value the tests give a flag to switch it on; "0" switches one off explicitly, as in
// noFlagsDoNothing and the withApp rows.
const QString on = QStringLiteral("-1");

// Fills the numbered placeholders of a message in order: with values {a, b}, "[p1] to [p2]"
// becomes "a to b". With the single value that securityText passes, a literal "[p2]" inside that
// value is left alone, which securityQuestionShowsValuesAsText relies on.
QString withValues(int message, const QStringList &values)
{
    QString text = App::msg(message);
    // The index is zero-based while placeholders start at [p1], hence i + 1.
    for (qsizetype i = 0; i < values.size(); ++i)
        text.replace(QStringLiteral("[p%1]").arg(i + 1), values.at(i));
    return text;
}

// A security question as the user reads it: the shortcut by its title, each thing that
// runs, and the question.
QString securityText(const QString &title, const QStringList &parts)
{
    // A blank line separates each paragraph. Title T and one part P give RunAsk(T), P and RunTrust
    // joined by "<br><br>". With no parts, the trust question follows the title line directly.
    return (QStringList { withValues(Msg::RunAsk, { title }) } + parts
            + QStringList { App::msg(Msg::RunTrust) })
        .join(QStringLiteral("<br><br>"));
}

// The tail added where a text or list is cut, carrying how much was left out: 20 of 23 targets end
// with andMore(3).
QString andMore(qsizetype count) { return withValues(Msg::AndMore, { QString::number(count) }); }

} // namespace

// Each slot gets a fresh home folder, window and map from init, and cleanup tears them down. Tiles
// are children of m_window, so they go with it between tests.
class TestShortcut : public QObject
{
    Q_OBJECT

private slots:
    // Order matters here. The home folder must exist before the map file and the fake programs are
    // placed in it. The main form and current map hooks must be in place before any slot builds a
    // tile.
    void init()
    {
        m_home = std::make_unique<TestUiHome>();
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("mainform1"));
        m_window->resize(800, 600);
        m_window->show();
        m_mainForm.emplace(App::setMainForm, m_window.get());
        m_map = std::make_unique<TMap>(m_home->file(QStringLiteral("maps/test.keyloft")));
        // Writes the map's file now, so code that rereads it from disk, such as
        // TMap(FullFilePath()) or storedTitles, finds a map.
        m_map->cleanupfileandsave();
        m_currentMap.emplace(App::setCurrentMap, m_map.get());

        // Every fake program leaves its record in this folder; KEYLOFT_RECORD_DIR points the
        // recorder script at it.
        m_calls = m_home->file(QStringLiteral("calls"));
        QDir().mkpath(m_calls);
        m_recordDir.emplace("KEYLOFT_RECORD_DIR", m_calls.toUtf8());
        // The desktop opener and the terminal are recorders too. calls() can then tell which of
        // them a shortcut started and with what arguments, and tests build their expectations from
        // these same variables.
        m_opener.emplace("KEYLOFT_OPENER", fakeProgram(QStringLiteral("bin/opener")).toUtf8());
        m_terminal.emplace("TERMINAL", fakeProgram(QStringLiteral("bin/terminal")).toUtf8());
        // A known clipboard value lets every test tell whether a shortcut pasted anything.
        Tx::copyString(QStringLiteral("untouched"));
        // The quit watcher counts from zero in each test; afterActions expects exactly one quit.
        qApp->installEventFilter(&m_quit);
        m_quit.quits = 0;
    }
    void cleanup()
    {
        // Runs in the reverse order of init. The environment and hooks are put back first. The
        // window, with every tile on it, is deleted before the map and the home folder.
        qApp->removeEventFilter(&m_quit);
        m_terminal.reset();
        m_opener.reset();
        m_recordDir.reset();
        m_currentMap.reset();
        m_mainForm.reset();
        m_window.reset();
        m_map.reset();
        m_home.reset();
    }

    // Screen readers see a push button named by the title, which their press action runs.
    void assistiveTechnology()
    {
        // Installed before the interface is queried, so that the query can yield the button
        // interface checked below.
        TMyButtonAccessible::install();
        TShortcut *tile = newTile(record(
            { { "clipboardpastedo", on }, { "clipboardpastetext", QStringLiteral("sent") } }));
        tile->setTitle(QStringLiteral("Mail the team"));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(tile);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Mail the team"));
        QVERIFY(face->actionInterface());
        // Pressing runs the shortcut, which shows as the pasted text. QTRY_COMPARE allows for the
        // paste landing after the action returns.
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(Tx::ClipboardRead(), QStringLiteral("sent"));
    }

    void noFlagsDoNothing()
    {
        // opendo is "0" while open holds a target: a target alone starts nothing.
        TShortcut *tile = newTile(
            record({ { "opendo", QStringLiteral("0") }, { "open", QStringLiteral("/x") } }));
        // (150, 25) lies inside the 265 by 50 tile, clear of the glyph at (4, 3, 44, 44).
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(150, 25));
        QCOMPARE(App::ModalGetCurrent(), nullptr);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("untouched"));
        // Waits so that a program started late would still show up in calls().
        QTest::qWait(300);
        QVERIFY(calls().isEmpty());
    }

    // The question names the shortcut by its title as written, markup and all.
    void confirmationQuestion()
    {
        // The placeholder is expected unexpanded and the anchor escaped, so the question shows the
        // raw title, not a link or a path.
        const QString title = QStringLiteral("Mail {HOMEPATH} <a href=\"/tmp/x.sh\">here</a>");
        TShortcut *tile = newTile(record({ { "title", title },
                                           { "confirmationdialog", on },
                                           { "clipboardpastedo", on },
                                           { "clipboardpastetext", QStringLiteral("done") } }));
        tile->selfClick(tile);
        auto *box = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QVERIFY(box);
        // The expected text is message 81 with only [p1] filled, by the HTML-escaped title.
        QString expected = App::msg(81);
        expected.replace(QStringLiteral("[p1]"), title.toHtmlEscaped());
        QCOMPARE(box->Msg()->text(), expected);
        // While the box is open nothing has run. Return answers it, and the paste is checked at
        // once, without waiting.
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("untouched"));
        box->Shortcut(QStringLiteral("RETURN"));
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("done"));
    }

    // Return cancels the click-time security question but confirms the run-time one; a key
    // press skips the click-time question altogether. Handing targets to a chosen program
    // runs the map's code as much as a local file does. Each question names the shortcut and
    // what runs: the application and its targets, or the local file by its first lines.
    void securityQuestions_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("asked");
        // What the question says runs, besides naming the shortcut: nothing, the local file,
        // or the application and its target.
        QTest::addColumn<int>("runs");
        // True when the clipboard ends as "ran" after Return, or after no question at all.
        QTest::addColumn<bool>("returnRuns");
        const QStringList clickTime = { QStringLiteral("executeinbash") };
        const QStringList localFile = { QStringLiteral("localfileexecuteinbash") };
        const QStringList chosenApp = { QStringLiteral("opendo"),
                                        QStringLiteral("openappopening") };
        // executeinbash asks at click time, with no part naming what runs (runs 0). There Return
        // means no, so the clipboard stays "untouched".
        QTest::newRow("click time, clicked") << clickTime << false << true << 0 << false;
        // A key press skips that click-time question, so nothing is asked and the paste happens.
        QTest::newRow("click time, by key") << clickTime << true << false << 0 << true;
        // localfileexecuteinbash asks at run time whether clicked or keyed. It lists the file's
        // content under RunFile, and Return runs it.
        QTest::newRow("run time, clicked") << localFile << false << true << Msg::RunFile << true;
        QTest::newRow("run time, by key") << localFile << true << true << Msg::RunFile << true;
        // A chosen application (opendo with openappopening) is asked about both ways, naming the
        // program and its target under RunOpensWith.
        QTest::newRow("chosen application, clicked")
            << chosenApp << false << true << Msg::RunOpensWith << true;
        QTest::newRow("chosen application, by key")
            << chosenApp << true << true << Msg::RunOpensWith << true;
        // opendo alone hands the target to the desktop opener, which is not asked about.
        QTest::newRow("default opener")
            << QStringList { QStringLiteral("opendo") } << true << false << 0 << true;
    }
    void securityQuestions()
    {
        QFETCH(QStringList, flags);
        QFETCH(bool, byKey);
        QFETCH(bool, asked);
        QFETCH(int, runs);
        QFETCH(bool, returnRuns);
        // Checks the precondition that a fresh map shows security messages; otherwise no row could
        // ask.
        QVERIFY(m_map->SecurityMessagesShow());
        const QString app = fakeProgram(QStringLiteral("apps/python3"));
        // The record holds the data for every row, so the flags alone decide what runs. The
        // content's two lines later appear in RunFile joined by "<br>", with the angle brackets
        // escaped.
        TJson json(record({ { "localfileextension", QStringLiteral("txt") },
                            { "localfilecontent", QStringLiteral("echo ran\necho <done>") },
                            { "open", QStringLiteral("https://example.org/") },
                            { "openappfullfilepath", app },
                            { "clipboardpastedo", on },
                            { "clipboardpastetext", QStringLiteral("ran") } }));
        for (const QString &flag : flags)
            json.DataSet(flag, on);
        TShortcut *tile = newTile(json.JSonString());
        // The key is bound as "CTRL-K" and sent as "ctrl-k", so the test expects matching to
        // ignore case.
        tile->setShortcutStr(QStringLiteral("CTRL-K"));
        if (byKey)
            tile->Shortcut(QStringLiteral("ctrl-k"));
        else
            tile->selfClick(tile);
        auto *box = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QCOMPARE(box != nullptr, asked);
        if (box) {
            // The expected parts for each message: the local file's lines, escaped; or the
            // application's path and the target.
            const QHash<int, QStringList> values = {
                { Msg::RunFile, { QStringLiteral("echo ran<br>echo &lt;done&gt;") } },
                { Msg::RunOpensWith, { app, QStringLiteral("https://example.org/") } },
            };
            QCOMPARE(box->Msg()->text(),
                     securityText(QStringLiteral("Demo"),
                                  runs ? QStringList { withValues(runs, values.value(runs)) }
                                       : QStringList()));
            box->Shortcut(QStringLiteral("RETURN"));
        }
        // Only rows where Return confirms, or where nothing was asked, leave the paste done.
        QCOMPARE(Tx::ClipboardRead(),
                 returnRuns ? QStringLiteral("ran") : QStringLiteral("untouched"));
    }

    // A shortcut that can do harm and that the user has not seen in the open map shows its
    // preview before it runs, by a click or by its key alike. Declined, nothing runs;
    // accepted, it runs, asking the security question that the preview's box has just turned
    // on; seen, it runs without the preview from then on.
    void unseenShortcutShowsItsPreviewFirst_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("clicked") << false;
        QTest::newRow("by key") << true;
    }
    void unseenShortcutShowsItsPreviewFirst()
    {
        QFETCH(bool, byKey);
        // Security messages are switched off and saved, so only the preview's checkbox can turn
        // them back on. The reread further down proves that the box wrote it to the file.
        m_map->DataSet(QStringLiteral("securitymessagesshow"), QStringLiteral("0"));
        m_map->cleanupfileandsave();
        const QString viewer = fakeProgram(QStringLiteral("apps/viewer"));
        // The clock is handed to clickPastGuard for the clicked row, since this test starts the
        // same shortcut three times.
        TestClock clock;
        // Unlike newTile, this does not record the shortcut as saved for the map, so it counts as
        // unseen.
        TShortcut *tile = newUnseenTile(record({ { "shortcut", QStringLiteral("F6") },
                                                 { "clipboardpastedo", on },
                                                 { "clipboardpastetext", QStringLiteral("ran") },
                                                 { "opendo", on },
                                                 { "open", QStringLiteral("https://example.org/") },
                                                 { "openappopening", on },
                                                 { "openappfullfilepath", viewer } }));
        tile->setShortcutStr(QStringLiteral("F6"));
        const auto start = [&] {
            if (byKey)
                tile->Shortcut(QStringLiteral("F6"));
            else
                clickPastGuard(clock, tile);
        };

        // First start: the preview is declined with Escape, nothing pastes, and the modal goes
        // away.
        start();
        auto *preview = qobject_cast<TSharePreview *>(App::ModalGetCurrent());
        QVERIFY(preview);
        preview->Shortcut(QStringLiteral("ESCAPE"));
        QTRY_VERIFY(!App::ModalGetCurrent());
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("untouched"));

        // Second start: ticking FSecurityMessages and accepting leads straight to the security
        // question for the chosen viewer and its target.
        start();
        preview = qobject_cast<TSharePreview *>(App::ModalGetCurrent());
        QVERIFY(preview);
        preview->findChild<QCheckBox *>(QStringLiteral("FSecurityMessages"))->setChecked(true);
        preview->Shortcut(QStringLiteral("RETURN"));
        QTRY_COMPARE(
            boxText(),
            securityText(QStringLiteral("Demo"),
                         { withValues(Msg::RunOpensWith,
                                      { viewer, QStringLiteral("https://example.org/") }) }));
        // Reads the map back from disk to show that the setting was stored, not only changed in
        // memory.
        QVERIFY(TMap(m_map->FullFilePath()).SecurityMessagesShow());
        // Confirming runs both actions: the paste and the viewer with the target as its one
        // argument.
        qobject_cast<TDialogBox *>(App::ModalGetCurrent())->Shortcut(QStringLiteral("RETURN"));
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("ran"));
        QTRY_COMPARE(calls(), QStringList { viewer + QStringLiteral("|https://example.org/") });
        QTRY_VERIFY(!App::ModalGetCurrent());

        // Third start: the question comes up directly and not the preview, since running it once
        // marked the shortcut as seen.
        Tx::copyString(QStringLiteral("untouched"));
        start();
        QCOMPARE(boxText(),
                 securityText(QStringLiteral("Demo"),
                              { withValues(Msg::RunOpensWith,
                                           { viewer, QStringLiteral("https://example.org/") }) }));
    }

    // What the map wrote is shown as text, cut, with its hidden characters spelled out:
    // markup stays markup-free, a "[p2]" in the title stays as it is, and only the first
    // targets are listed.
    void securityQuestionShowsValuesAsText()
    {
        // The program path holds markup; the question must show it escaped.
        const QString app = fakeProgram(QStringLiteral("apps/<i>viewer</i>"));
        QStringList targets;
        // 23 targets: the question lists the first 20, then andMore(3).
        for (int i = 1; i <= 23; ++i)
            targets.append(QStringLiteral("https://example.org/%1").arg(i));
        // The title carries a link, a literal "[p2]" and a hidden character, which the question
        // must show as the escaped text "<U+202E>".
        TShortcut *tile =
            newTile(record({ { "title", QStringLiteral("<a href=\"x\">Pay</a> [p2]\u202E") },
                             { "opendo", on },
                             { "open", targets.join(QLatin1Char(';')) },
                             { "openappopening", on },
                             { "openappfullfilepath", app },
                             { "localfileexecuteinbash", on },
                             { "localfilecontent", QString(2500, QLatin1Char('x')) } }));
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(150, 25));
        QStringList listed = targets.mid(0, 20);
        listed.append(andMore(3));
        // The chosen application's part comes before the local file's part.
        QCOMPARE(
            boxText(),
            securityText(
                QStringLiteral("&lt;a href=&quot;x&quot;&gt;Pay&lt;/a&gt; [p2]&lt;U+202E&gt;"),
                { withValues(Msg::RunOpensWith,
                             { app.toHtmlEscaped(), listed.join(QStringLiteral("<br>")) }),
                  withValues(Msg::RunFile, { QString(2000, QLatin1Char('x')) + andMore(500) }) }));
    }

    void securityOffWithoutMap()
    {
        // With no current map, the ScopedHook stays in force until the end of the test.
        const ScopedHook<TMap *> noMap(App::setCurrentMap, nullptr);
        TShortcut *tile = newTile(record({ { "executeinbash", on }, { "clipboardpastedo", on } }));
        // Nothing is asked even though executeinbash is on. The paste with no text gives an empty
        // clipboard, which proves the run went ahead.
        tile->selfClick(tile);
        QCOMPARE(App::ModalGetCurrent(), nullptr);
        QCOMPARE(Tx::ClipboardRead(), QString());
    }

    void informationBox()
    {
        TShortcut *tile = newTile(
            record({ { "showinfo", on }, { "showinfocontent", QStringLiteral("On {OS}") } }));
        // executenow runs the shortcut without its information box; only executeshowinfo shows it,
        // with {OS} expanded.
        tile->CommandExecute(QString(), QStringLiteral("executenow"), QString());
        QCOMPARE(App::ModalGetCurrent(), nullptr);
        tile->CommandExecute(QString(), QStringLiteral("executeshowinfo"), QString());
        auto *box = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QVERIFY(box);
        QCOMPARE(box->Msg()->text(), QStringLiteral("On OS-LINUX"));
    }

    void openList_data()
    {
        QTest::addColumn<bool>("withApp");
        QTest::newRow("default opener") << false;
        QTest::newRow("chosen application") << true;
    }
    void openList()
    {
        QFETCH(bool, withApp);
        const QString app = fakeProgram(QStringLiteral("apps/viewer"));
        // The whole list loses its outer spaces, each part keeps its inner and trailing ones, the
        // line break goes, and the empty parts from ";;;" start nothing. That leaves "/tmp/a b.txt
        // " and " <home>/c.txt".
        TShortcut *tile =
            newTile(record({ { "opendo", on },
                             { "open", QStringLiteral(" /tmp/a b.txt ;\r\n {HOMEPATH}/c.txt;;; ") },
                             { "openappopening", withApp ? on : QStringLiteral("0") },
                             { "openappfullfilepath", app } }));
        tile->CommandExecute(QString(), QStringLiteral("executenow"), QString());
        const QString program = withApp ? app : qEnvironmentVariable("KEYLOFT_OPENER");
        QStringList expected = { program + QStringLiteral("|/tmp/a b.txt "),
                                 program + QStringLiteral("| ") + m_home->path()
                                     + QStringLiteral("/c.txt") };
        // calls() sorts its lines, and the two starts may finish in either order, so the expected
        // list is sorted too.
        expected.sort();
        QTRY_COMPARE(calls(), expected);
    }

    // The option's byte-order mark goes only into files that are opened: a script the
    // terminal runs must start with its first line.
    void localFile_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("noBom");
        QTest::addColumn<bool>("withApp");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<bool>("terminal");
        const QString echo = QStringLiteral("echo {OS}\n");
        const QString script = QStringLiteral("#!/bin/sh\necho {OS}\n");
        // ".txt" is kept as given. The mark is asked for, and the file is opened, so it starts
        // with the mark.
        QTest::newRow("with dot") << QStringLiteral(".txt") << echo << false << false
                                  << QStringLiteral(".txt") << true << false;
        // Spaces are trimmed and a dot is added. localfilenobom is on, so there is no mark.
        QTest::newRow("without dot") << QStringLiteral(" txt ") << echo << true << false
                                     << QStringLiteral(".txt") << false << false;
        // An "sh" file goes to the terminal with "-e" and never gets the mark.
        QTest::newRow("script") << QStringLiteral("sh") << echo << true << false
                                << QStringLiteral(".sh") << false << true;
        // Even with the mark asked for, a script the terminal runs gets none.
        QTest::newRow("script, mark asked for") << QStringLiteral("sh") << echo << false << false
                                                << QStringLiteral(".sh") << false << true;
        // No extension, but content starting with "#!" is run by the terminal. The name then has
        // no suffix.
        QTest::newRow("script by its first line, mark asked for")
            << QString() << script << false << false << QString() << false << true;
        // Handed to a chosen application, the same script is only opened, so it gets the mark.
        QTest::newRow("script opened with a chosen application, mark asked for")
            << QStringLiteral("sh") << echo << false << true << QStringLiteral(".sh") << true
            << false;
        // No extension and plain content: opened by the desktop opener, with the mark.
        QTest::newRow("none") << QString() << echo << false << false << QString() << true << false;
        // A dot and sixteen characters mixing case, a digit, "_", "+" and "-", all kept as
        // written.
        QTest::newRow("every allowed character, longest")
            << QStringLiteral(".Ab9_+-cdefghijkl") << echo << true << false
            << QStringLiteral(".Ab9_+-cdefghijkl") << false << false;
    }
    void localFile()
    {
        QFETCH(QString, extension);
        QFETCH(QString, content);
        QFETCH(bool, noBom);
        QFETCH(bool, withApp);
        QFETCH(QString, suffix);
        QFETCH(bool, bom);
        QFETCH(bool, terminal);
        // Switched off in memory only, so the click runs without a question.
        m_map->DataSet(QStringLiteral("securitymessagesshow"), QStringLiteral("0"));
        const QString app = fakeProgram(QStringLiteral("apps/editor"));
        TShortcut *tile =
            newTile(record({ { "localfileexecuteinbash", on },
                             { "localfilecontent", content },
                             { "localfileextension", extension },
                             { "localfilenobom", noBom ? on : QStringLiteral("0") },
                             { "localfileappopening", withApp ? on : QStringLiteral("0") },
                             { "localfileappfullfilepath", app } }));
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(150, 25));

        // Exactly one file must appear in the temp folder for this run.
        const QStringList files = QDir(App::TempPath()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString name = files.first();
        const QString today = Tx::FormatDateInternalPattern(QDateTime::currentDateTime());
        // Expected name: "file", today's date in the internal pattern, "-", digits, then the
        // suffix. For ".txt" that is "file<date>-<digits>.txt".
        QVERIFY2(QRegularExpression(QStringLiteral("^file") + today + QStringLiteral("-\\d+")
                                    + QRegularExpression::escape(suffix) + QLatin1Char('$'))
                     .match(name)
                     .hasMatch(),
                 qPrintable(name));
        const QString path = App::TempPath() + name;
        QCOMPARE(
            readBytes(path),
            (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray())
                + content.replace(QStringLiteral("{OS}"), QStringLiteral("OS-LINUX")).toUtf8());
        // Its owner's alone: no one else reads what a shortcut writes.
        QCOMPARE(fileMode(path), 0700);
        // The chosen application wins over both; otherwise the terminal with "-e" for scripts,
        // otherwise the desktop opener. The file's full path is always the last argument.
        QString opener = qEnvironmentVariable("KEYLOFT_OPENER");
        if (terminal)
            opener = qEnvironmentVariable("TERMINAL") + QStringLiteral("|-e");
        if (withApp)
            opener = app;
        QTRY_COMPARE(calls(), QStringList { opener + QLatin1Char('|') + path });
    }

    // A chosen application that is not there or does not start is named; nothing after it
    // runs: the window stays as it is.
    void appNotStarted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("forLocalFile");
        QTest::addColumn<QString>("why");
        const QString viewer = QStringLiteral("my <viewer>");
        // A null program means nothing is written, so the path does not exist.
        QTest::newRow("missing") << viewer << QByteArray() << false << false
                                 << QStringLiteral("no such file");
        // The same for a name ending in ".desktop".
        QTest::newRow("missing launcher") << QStringLiteral("viewer.desktop") << QByteArray()
                                          << false << false << QStringLiteral("no such file");
        // The recorder is written but its execute bit is not set.
        QTest::newRow("not executable")
            << viewer << QByteArray(recorder) << false << false << QStringLiteral("not executable");
        // The file is executable, but its bytes are no program that can start.
        QTest::newRow("no program") << viewer
                                    << QByteArray("\x7f"
                                                  "ELF garbage")
                                    << true << false << QStringLiteral("did not start");
        // The chosen application for the local file is missing, while the target still goes to the
        // desktop opener.
        QTest::newRow("missing, for the local file")
            << viewer << QByteArray() << false << true << QStringLiteral("no such file");
    }
    void appNotStarted()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, program);
        QFETCH(bool, executable);
        QFETCH(bool, forLocalFile);
        QFETCH(QString, why);
        m_map->DataSet(QStringLiteral("securitymessagesshow"), QStringLiteral("0"));
        const QString app = m_home->file(QStringLiteral("apps/") + name);
        if (!program.isNull()) {
            QVERIFY(writeBytes(app, program));
            if (executable)
                QVERIFY(QFile::setPermissions(app, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QString flag =
            forLocalFile ? QStringLiteral("localfileappopening") : QStringLiteral("openappopening");
        // afteractioninimize is on so that a minimized window would show the run went past the
        // failure. The same path serves both the target's application and the local file's.
        TJson json(record({ { "opendo", on },
                            { "open", QStringLiteral("https://example.org/") },
                            { "localfileexecuteinbash", forLocalFile ? on : QStringLiteral("0") },
                            { "localfilenobom", on },
                            { "openappfullfilepath", app },
                            { "localfileappfullfilepath", app },
                            { "afteractioninimize", on } }));
        json.DataSet(flag, on);
        TShortcut *tile = newTile(json.JSonString());
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(150, 25));

        // The message names the full path, HTML-escaped, since the name may hold markup.
        QCOMPARE(boxText(), withValues(Msg::AppNotStarted, { app.toHtmlEscaped() }));
        QVERIFY(!(m_window->windowState() & Qt::WindowMinimized));
        // The log is flushed before it is read. It must name the path followed by ": " and the
        // row's reason.
        Tx::logFlush();
        const QString log = QString::fromUtf8(readBytes(Tx::logFilePath()));
        QVERIFY2(log.contains(app + QStringLiteral(": ")) && log.contains(why), qPrintable(log));
        // Only the desktop's opener started, for the target, when the file was the one refused.
        const QStringList started = forLocalFile
            ? QStringList { qEnvironmentVariable("KEYLOFT_OPENER")
                            + QStringLiteral("|https://example.org/") }
            : QStringList();
        // The first check waits for the opener when one is expected; the second, after the pause,
        // shows nothing else came later.
        QTRY_COMPARE(calls(), started);
        QTest::qWait(300); // nothing else may start within this time
        QCOMPARE(calls(), started);
    }

    // An extension that is more than one plain name part is refused before anything is done:
    // no file, no folder, nothing written where it would have led, nothing started.
    void localFileExtensionRefused_data()
    {
        QTest::addColumn<QString>("extension");
        // One row per value from HostileValues, named by the first element of its pair.
        for (const auto &[name, extension] : HostileValues::extensions())
            QTest::newRow(name) << extension;
    }
    void localFileExtensionRefused()
    {
        QFETCH(QString, extension);
        // A file one level above the temp folder, where a "../" extension could lead.
        const QString victim = App::TempPath() + QStringLiteral("../victim");
        QVERIFY(writeBytes(victim, "mine"));
        TShortcut *tile = newTile(record({ { "localfileexecuteinbash", on },
                                           { "localfilecontent", QStringLiteral("echo hi\n") },
                                           { "localfileextension", extension },
                                           { "clipboardpastedo", on },
                                           { "clipboardpastetext", QStringLiteral("ran") } }));
        tile->CommandExecute(QString(), QStringLiteral("executenow"), QString());

        // The refusal is message 164, with the trimmed, escaped extension and its line breaks
        // turned into "<br>".
        QCOMPARE(boxText(),
                 App::msg(164).replace(QStringLiteral("[p1]"),
                                       extension.trimmed().toHtmlEscaped().replace(
                                           QLatin1Char('\n'), QStringLiteral("<br>"))));
        // Hidden and system entries count too. QDir lists nothing for a folder that does not
        // exist, so this also holds when it was never made.
        QCOMPARE(
            QDir(App::TempPath())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList());
        QCOMPARE(readBytes(victim), QByteArray("mine"));
        // The paste, which comes after the local file among the actions, did not happen either:
        // the refusal stops the whole shortcut.
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("untouched"));
        QTest::qWait(300); // nothing may start within this time
        QCOMPARE(calls(), QStringList());
    }

    // The local file is always a new one: names already taken, by links or by files, are
    // passed over and left as they are.
    void localFileIsAlwaysNew()
    {
        // A file outside the temp folder that the planted links point to.
        const QString victim = m_home->file(QStringLiteral(".bashrc"));
        QVERIFY(writeBytes(victim, "mine"));
        // The same name stem localFile expects, with the tick as the digits.
        const QString stem = App::TempPath() + QStringLiteral("file")
            + Tx::FormatDateInternalPattern(QDateTime::currentDateTime()) + QLatin1Char('-');
        QVERIFY(QDir().mkpath(App::TempPath()));
        QStringList planted;
        // From the current tick to 1000 past Tx::NextUniqueTick(), every name the shortcut could
        // pick is planted.
        const uint32_t first = Tx::GetTickCount();
        const uint32_t last = Tx::NextUniqueTick() + 1000;
        for (uint32_t tick = first; tick <= last; ++tick) {
            const QString path = stem + QString::number(tick) + QStringLiteral(".sh");
            // Odd ticks get a plain file, even ticks a symlink to the victim.
            QVERIFY(tick % 2 ? writeBytes(path, "planted") : QFile::link(victim, path));
            planted.append(QFileInfo(path).fileName());
        }
        TShortcut *tile = newTile(record({ { "localfileexecuteinbash", on },
                                           { "localfilecontent", QStringLiteral("echo new\n") },
                                           { "localfileextension", QStringLiteral("sh") },
                                           { "localfilenobom", on } }));
        tile->CommandExecute(QString(), QStringLiteral("executenow"), QString());

        // Neither the victim behind the links nor any planted file may change.
        QCOMPARE(readBytes(victim), QByteArray("mine"));
        for (const QString &name : std::as_const(planted)) {
            const QFileInfo info(App::TempPath() + name);
            if (info.isSymLink())
                QCOMPARE(info.symLinkTarget(), victim);
            else
                QCOMPARE(readBytes(info.filePath()), QByteArray("planted"));
        }
        // Whatever is left after removing the planted names is what the shortcut created; exactly
        // one may remain.
        QStringList created = QDir(App::TempPath()).entryList(QDir::Files | QDir::System);
        for (const QString &name : std::as_const(planted))
            created.removeOne(name);
        QCOMPARE(created.size(), 1);
        const QString path = App::TempPath() + created.first();
        // No mark, since localfilenobom is on.
        QCOMPARE(readBytes(path), QByteArray("echo new\n"));
        QTRY_COMPARE(
            calls(),
            QStringList { qEnvironmentVariable("TERMINAL") + QStringLiteral("|-e|") + path });
    }

    void localFileNotWritten()
    {
        // TempPath ends with a separator. Chopping it gives the folder's own path, where a plain
        // file is placed so the folder cannot be made.
        QString temp = App::TempPath();
        temp.chop(1);
        QVERIFY(writeBytes(temp, "a file where the folder should be"));
        TShortcut *tile = newTile(record(
            { { "localfileexecuteinbash", on }, { "localfileextension", QStringLiteral("sh") } }));
        tile->CommandExecute(QString(), QStringLiteral("executenow"), QString());
        // Message 166 names the temp path, separator included.
        QCOMPARE(boxText(), App::msg(166).replace(QStringLiteral("[p1]"), App::TempPath()));
        QTest::qWait(300); // nothing may start within this time
        QCOMPARE(calls(), QStringList());
    }

    // A target that a program would take for an option stops the whole shortcut, whichever
    // program was to get it.
    void optionLikeTargetRefused_data() { openList_data(); }
    void optionLikeTargetRefused()
    {
        QFETCH(bool, withApp);
        // Starts with "-", so a program would read it as an option.
        const QString target = QStringLiteral("-c__import__('os').system('<id>')");
        TShortcut *tile =
            newTile(record({ { "opendo", on },
                             { "open", QStringLiteral("https://example.org/;") + target },
                             { "openappopening", withApp ? on : QStringLiteral("0") },
                             { "openappfullfilepath", fakeProgram(QStringLiteral("apps/python3")) },
                             { "clipboardpastedo", on },
                             { "clipboardpastetext", QStringLiteral("ran") } }));
        tile->CommandExecute(QString(), QStringLiteral("executenow"), QString());
        QCOMPARE(boxText(), App::msg(165).replace(QStringLiteral("[p1]"), target.toHtmlEscaped()));
        // The paste does not happen: the refusal comes before any action.
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("untouched"));
        QTest::qWait(300); // nothing may start within this time
        QCOMPARE(calls(), QStringList());
    }

    // Both after-actions run: the main window is minimized and one quit request reaches the
    // watcher.
    void afterActions()
    {
        TShortcut *tile =
            newTile(record({ { "afteractioninimize", on }, { "afteractionclose", on } }));
        tile->CommandExecute(QString(), QStringLiteral("executenow"), QString());
        QVERIFY(m_window->windowState() & Qt::WindowMinimized);
        QTRY_COMPARE(m_quit.quits, 1);
    }

    void clicksWithinASecondRunOnce()
    {
        TestClock clock;
        TShortcut *tile = newTile(
            record({ { "opendo", on }, { "open", QStringLiteral("https://example.org/") } }));
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(150, 25));
        // 999 after the first click is still inside the one-second window, so the second click is
        // ignored.
        clock.advance(999);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(150, 25));
        QTRY_COMPARE(calls().size(), 1);
        // Waits so that a late second start would still be seen.
        QTest::qWait(300); // no second start may come within this time
        QCOMPARE(calls().size(), 1);

        // A click on the glyph does nothing.
        clock.advance(1000);
        QTest::mouseClick(tile, Qt::LeftButton, {}, TShortcut::GlyphRect().center());
        QTest::qWait(300); // nothing may start within this time
        QCOMPARE(calls().size(), 1);
    }

    // Dropped anywhere on another tile, a glyph moves its record there; on its own tile or in
    // the gap right of a tile, nothing moves.
    void dropMovesRecord_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("moves");
        // Every point on another tile's face counts as a drop on that tile.
        QTest::newRow("on the picture") << TShortcut::GlyphRect().center() << true;
        QTest::newRow("on the title") << QPoint(150, 12) << true;
        QTest::newRow("on the details") << QPoint(100, 40) << true;
        QTest::newRow("on the gear") << QPoint(App::StdWidth - 49, 16) << true;
        // This point is not taken as a drop on the tile.
        QTest::newRow("in the gap on its right") << QPoint(App::StdWidth - 10, 25) << false;
    }
    void dropMovesRecord()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, moves);
        // Four tiles titled "0" to "3", in map order.
        const QList<TShortcut *> tiles = mapTiles(4);
        int refreshed = 0;
        // Counts the map view refreshes; a successful move asks for exactly one.
        const ScopedHook<std::function<void()>> refresh(App::setMapViewRefreshHook,
                                                        [&] { ++refreshed; });
        // A glyph dropped on its own tile is refused, and nothing refreshes.
        QVERIFY(!dropGlyph(tiles[0], tiles[0], at));
        QCOMPARE(refreshed, 0);
        // Dropping tile 0 on tile 2 puts record 0 right after "2": 0,1,2,3 becomes 1,2,0,3.
        QCOMPARE(dropGlyph(tiles[0], tiles[2], at), moves);
        QCOMPARE(refreshed, moves ? 1 : 0);
        QCOMPARE(storedTitles(),
                 moves ? QStringList({ QStringLiteral("1"), QStringLiteral("2"),
                                       QStringLiteral("0"), QStringLiteral("3") })
                       : QStringList({ QStringLiteral("0"), QStringLiteral("1"),
                                       QStringLiteral("2"), QStringLiteral("3") }));
    }

    // A move that cannot be stored says so and writes nothing: the place cannot be written,
    // or the file no longer reads as a map (whose records must not be saved as none).
    void failedMoveSaysSo_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("message");
        QTest::newRow("folder in the file's place") << true << Msg::MapNotSaved;
        QTest::newRow("file damaged since") << false << Msg::MapNoLongerAMap;
    }
    void failedMoveSaysSo()
    {
        QFETCH(bool, folder);
        QFETCH(int, message);
        const QList<TShortcut *> tiles = mapTiles(2);
        const QString path = m_map->FullFilePath();
        // The map's file is replaced after the tiles exist, so the move finds something else on
        // disk.
        QVERIFY(QFile::remove(path));
        if (folder)
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeBytes(path, "not a map"));
        // The target still takes the drop; it is storing the move that fails.
        QVERIFY(dropGlyph(tiles[0], tiles[1], TShortcut::GlyphRect().center()));
        auto *alert = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QVERIFY(alert);
        // The message names the map by its file name only, not the full path.
        QCOMPARE(alert->Msg()->text(),
                 App::msg(message).replace(QStringLiteral("[p1]"), QStringLiteral("test.keyloft")));
        // The damaged file is left byte for byte as it was.
        if (!folder)
            QCOMPARE(readBytes(path), QByteArray("not a map"));
    }

    // Another program reordered the map and added a shortcut meanwhile: the dropped shortcut
    // lands after the one it was dropped on wherever that stands now, what the other program
    // wrote is kept, and the user is told so in one line.
    void dropKeepsWhatAnotherProgramWrote()
    {
        const QList<TShortcut *> tiles = mapTiles(3);
        QStringList elsewhere;
        // The other program's order is 0, new, 2, 1: a record added, and 1 and 2 swapped.
        for (const char *title : { "0", "new", "2", "1" })
            elsewhere.append(newShortcut({ { "title", QString::fromLatin1(title) } }));
        writeMapElsewhere(m_map->FullFilePath(), elsewhere);

        // Tile 0 is dropped on tile 1, which now stands last. Record 0 leaves its place and goes
        // after it, giving new, 2, 1, 0.
        QVERIFY(dropGlyph(tiles[0], tiles[1], TShortcut::GlyphRect().center()));
        QCOMPARE(boxText(),
                 App::msg(Msg::MapWrittenElsewhere)
                     .replace(QStringLiteral("[p1]"), QStringLiteral("test.keyloft")));
        QCOMPARE(storedTitles(),
                 QStringList({ QStringLiteral("new"), QStringLiteral("2"), QStringLiteral("1"),
                               QStringLiteral("0") }));
    }

    // A map marked read-only keeps its order and its file: the tiles of such a map refuse the
    // glyph, and should a tile take it all the same, the move itself refuses.
    void readOnlyMapRefusesDrop_data()
    {
        QTest::addColumn<bool>("tilesReadOnly");
        QTest::newRow("read-only tiles") << true;
        QTest::newRow("tiles not told") << false;
    }
    void readOnlyMapRefusesDrop()
    {
        QFETCH(bool, tilesReadOnly);
        // The read-only mark is set on the map before the tiles are made.
        m_map->DataSet(QStringLiteral("readonly"), on);
        const QList<TShortcut *> tiles = mapTiles(2);
        for (TShortcut *tile : tiles)
            tile->setReadOnly(tilesReadOnly);
        // Checks that the mark is in the file itself before any drop.
        QVERIFY(TMap(m_map->FullFilePath()).ReadOnly());
        const QByteArray before = readBytes(m_map->FullFilePath());
        int refreshed = 0;
        const ScopedHook<std::function<void()>> refresh(App::setMapViewRefreshHook,
                                                        [&] { ++refreshed; });
        // Read-only tiles refuse the drop. Tiles that were not told take it, but the move then
        // refuses. In both cases the view is not refreshed, and the file and its order stay the
        // same.
        QCOMPARE(dropGlyph(tiles[0], tiles[1], TShortcut::GlyphRect().center()), !tilesReadOnly);
        QCOMPARE(refreshed, 0);
        QCOMPARE(readBytes(m_map->FullFilePath()), before);
        QCOMPARE(storedTitles(), QStringList({ QStringLiteral("0"), QStringLiteral("1") }));
    }

    // Pulling a glyph away starts a drag, unless the map is read-only.
    void dragOnlyOnWritableMaps_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("writable") << false;
        QTest::newRow("read-only") << true;
    }
    void dragOnlyOnWritableMaps()
    {
        QFETCH(bool, readOnly);
        TShortcut *tile = newTile(record({}));
        tile->setReadOnly(readOnly);
        const QPoint from = TShortcut::GlyphRect().center();
        // A move before the press gives the widget a known pointer position to measure the drag
        // from.
        QTest::mouseMove(tile, from);
        QTest::mousePress(tile, Qt::LeftButton, {}, from);
        // Three times the drag distance straight down, well past the threshold.
        QTest::mouseMove(tile, from + QPoint(0, 3 * QApplication::startDragDistance()));
        // The offscreen platform ends a drag at once; its QDrag is deleted later.
        QCOMPARE(tile->findChildren<QDrag *>().size(), readOnly ? 0 : 1);
        // The button is released so no press is left pending.
        QTest::mouseRelease(tile, Qt::LeftButton, {}, from);
    }

    // Over the settings button only the button lights up, grey or, pressed on it, orange;
    // elsewhere the whole tile does. The tile follows the pointer only while it is inside.
    void settingsButtonLooks_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<uint>("tileColor");
        QTest::addColumn<uint>("buttonColor");
        QTest::addColumn<bool>("tracking");
        // Opaque black, the background every test tile gets.
        const uint black = 0xFF000000;
        const uint hover = TMyButton::HoverColor;
        const uint pressed = TMyButton::PressedColor;
        // Pointer over the tile: the tile lights up and the button stays dark.
        QTest::newRow("over the tile")
            << QStringList { QStringLiteral("tile") } << false << hover << black << true;
        QTest::newRow("tile, then button")
            << QStringList { QStringLiteral("tile"), QStringLiteral("button") } << false << black
            << hover << true;
        // Coming back from the button to the tile moves the light back to the tile.
        QTest::newRow("button, then tile")
            << QStringList { QStringLiteral("button"), QStringLiteral("tile") } << false << hover
            << black << true;
        QTest::newRow("pressed on the button")
            << QStringList { QStringLiteral("tile"), QStringLiteral("button"),
                             QStringLiteral("press") }
            << false << black << pressed << true;
        // Pressed on the button and dragged off, the orange goes and the tile lights up as when
        // hovered.
        QTest::newRow("pressed on the button, dragged off it")
            << QStringList { QStringLiteral("button"), QStringLiteral("press"),
                             QStringLiteral("tile") }
            << false << hover << black << true;
        // A press on the tile turns the tile orange.
        QTest::newRow("pressed on the tile")
            << QStringList { QStringLiteral("tile"), QStringLiteral("press") } << false << pressed
            << black << true;
        // Once the pointer leaves, nothing is lit and tracking stops.
        QTest::newRow("left from the button")
            << QStringList { QStringLiteral("tile"), QStringLiteral("button"),
                             QStringLiteral("out") }
            << false << black << black << false;
        // No button: its place is part of the tile.
        QTest::newRow("read-only, where the button was")
            << QStringList { QStringLiteral("tile"), QStringLiteral("button") } << true << hover
            << hover << true;
    }
    void settingsButtonLooks()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, readOnly);
        QFETCH(uint, tileColor);
        QFETCH(uint, buttonColor);
        QFETCH(bool, tracking);
        TShortcut *tile = newTile(record({}));
        tile->setReadOnly(readOnly);
        // Tracking starts off and is only switched on while the pointer is inside.
        QVERIFY(!tile->hasMouseTracking());
        const QPoint onTile(150, 25);
        const QPoint onButton = tile->SettingsRect().center();
        QPoint at;
        // "press" presses where the pointer last went, and "out" moves the pointer over the window
        // outside the tile. Any other step moves onto the tile or the button.
        for (const QString &step : steps) {
            if (step == QStringLiteral("press")) {
                QTest::mousePress(tile, Qt::LeftButton, {}, at);
            } else if (step == QStringLiteral("out")) {
                QTest::mouseMove(m_window.get(), QPoint(400, 300));
            } else {
                at = step == QStringLiteral("tile") ? onTile : onButton;
                QTest::mouseMove(tile, at);
            }
        }
        const QImage picture = tile->grab().toImage();
        // Below the button, clear of texts and glyph; and the button's frame, left of its
        // picture.
        QCOMPARE(picture.pixel(225, 45), QRgb(tileColor));
        QCOMPARE(picture.pixel(tile->SettingsRect().left() + 1, onButton.y()), QRgb(buttonColor));
        QCOMPARE(tile->hasMouseTracking(), tracking);
        // Released over the window, so the press ends without a click on the tile.
        if (steps.contains(QStringLiteral("press")))
            QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(400, 300));
    }

    // The icon is dark on a black tile and light otherwise; a key name whose colour is the
    // tile's is drawn white.
    void glyphLooks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<uint>("tile");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("light");
        // (9, 32) lies on the icon, which is drawn dark on a black tile.
        QTest::newRow("icon on black") << QString() << uint(0xFF000000) << QPoint(9, 32) << false;
        QTest::newRow("icon on grey") << QString() << uint(0xFF808080) << QPoint(9, 32) << true;
        // A key name drawn in the tile's own colour would vanish, so it is drawn white instead.
        QTest::newRow("key in tile colour")
            << QStringLiteral("F5") << uint(0xFF1E90FF) << QPoint(2, 22) << true;
        // A four-part key gets only an outline; the centre point stays dark on black.
        QTest::newRow("four parts: outline only")
            << QStringLiteral("CTRL-MAJ-ALT-K") << uint(0xFF000000) << QPoint(22, 22) << false;
    }
    void glyphLooks()
    {
        QFETCH(QString, key);
        QFETCH(uint, tile);
        QFETCH(QPoint, point);
        QFETCH(bool, light);
        QImage image(44, 44, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        TShortcutGlyph::paintGlyph(painter, 44, 0xFF1E90FF, tile, key);
        painter.end();
        // A grey level above 160 counts as light, the same threshold tileTexts uses.
        QCOMPARE(qGray(image.pixel(point)) > 160, light);
    }

    // The key on the glyph reads in the interface language: "Maj" draws other pixels than
    // "Shift", while a combination with no word to translate draws the same.
    void glyphInTheLanguage()
    {
        const auto glyph = [](const char *key) {
            QImage image(44, 44, QImage::Format_ARGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            TShortcutGlyph::paintGlyph(painter, 44, 0xFF1E90FF, 0xFF000000,
                                       QString::fromLatin1(key));
            painter.end();
            return image;
        };
        const QImage shiftEnglish = glyph("CTRL-MAJ-1");
        const QImage digitEnglish = glyph("CTRL-1");
        // Switches the interface to French; the reload is expected to return 0.
        App::IniWrite(QStringLiteral("LanguageId"), QStringLiteral("french"));
        QCOMPARE(Tx::LanguageManagement(), 0);
        // "MAJ" is drawn as a translated word, so its pixels change. "CTRL-1" has no word to
        // translate and is drawn pixel for pixel the same.
        QVERIFY(glyph("CTRL-MAJ-1") != shiftEnglish);
        QCOMPARE(glyph("CTRL-1"), digitEnglish);
    }

    // A tile lays out, paints and names to screen readers only the start of a long text.
    void longTextsAreCut()
    {
        TMyButtonAccessible::install();
        TShortcut *tile = newTile(record({}));
        // {OS} expands to the eight characters "OS-LINUX" before cutting, so 5,000,000 + 8
        // characters shrink to the first 300 followed by andMore(5,000,008 - 300).
        tile->setTitle(QString(5'000'000, QChar(0x200B)) + QStringLiteral("{OS}"));
        QStringList lines;
        for (int i = 1; i <= 25; ++i)
            lines.append(QStringLiteral("line %1").arg(i));
        // 25 lines: the first 20 are kept, then a line break and andMore(5).
        tile->setDetails(lines.join(QLatin1Char('\n')));
        QCOMPARE(tile->Title(), QString(300, QChar(0x200B)) + andMore(5'000'008 - 300));
        QCOMPARE(tile->Details(),
                 lines.mid(0, 20).join(QLatin1Char('\n')) + QLatin1Char('\n') + andMore(5));
        // Screen readers get the cut title, not the five-million-character one.
        QCOMPARE(QAccessible::queryAccessibleInterface(tile)->text(QAccessible::Name),
                 tile->Title());
        // Painting such a tile still yields a picture.
        QVERIFY(!tile->grab().isNull());
    }

    void tileTexts()
    {
        TShortcut *tile = newTile(record({}));
        tile->setTitle(QStringLiteral("Home {HOMEPATH}"));
        tile->setDetails(QStringLiteral("on {OS}"));
        // {HOMEPATH} expands to this test's home folder.
        QCOMPARE(tile->Title(), QStringLiteral("Home ") + m_home->path());
        QCOMPARE(tile->Details(), QStringLiteral("on OS-LINUX"));
        QVERIFY(tile->objectName().startsWith(QStringLiteral("shortcut")));
        // The glyph's place is fixed, and other tests compute points from it.
        QCOMPARE(TShortcut::GlyphRect(), QRect(4, 3, 44, 44));

        // The settings button opens the editor for this tile; on a read-only map it is gone
        // and a click there runs the shortcut like anywhere else on the tile.
        TestClock clock;
        TShortcut *edited = nullptr;
        {
            // The handler only records which tile asked for the editor. Leaving this scope puts
            // the previous handler back, before the checks below.
            const ScopedHook<std::function<void(TShortcut *)>> editor(
                App::setShortcutSettingsShowHandler, [&](TShortcut *source) { edited = source; });
            // A click on the settings button opens the editor for this tile and runs nothing.
            QTest::mouseClick(tile, Qt::LeftButton, {}, tile->SettingsRect().center());
            QCOMPARE(edited, tile);
            tile->setReadOnly(true);
            edited = nullptr;
            // A new record with a paste shows whether the next click runs the shortcut.
            tile->setJsonString(record(
                { { "clipboardpastedo", on }, { "clipboardpastetext", QStringLiteral("ran") } }));
            // Moves past the one-second guard, so the second click on the tile counts.
            clock.advance(1000);
            QTest::mouseClick(tile, Qt::LeftButton, {}, tile->SettingsRect().center());
        }
        QCOMPARE(edited, nullptr);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("ran"));

        // The glyph follows the tile: dark icon at rest, light icon while hovered.
        tile->setGlyphColor(0xFF1E90FF);
        tile->setReadOnly(false);
        // The pointer over the window but off the tile leaves the tile at rest.
        QTest::mouseMove(m_window.get(), QPoint(400, 300));
        QVERIFY(qGray(tile->grab().toImage().pixel(4 + 9, 3 + 32)) < 160);
        QTest::mouseMove(tile, QPoint(150, 25));
        QVERIFY(qGray(tile->grab().toImage().pixel(4 + 9, 3 + 32)) > 160);
    }

private:
    // A tile of the open map whose shortcut the user has seen there (saved in the editor).
    TShortcut *newTile(const QString &json)
    {
        // Stores the record as saved for this map's file, so the shortcut counts as seen and shows
        // no preview.
        ShortcutTrust::Saved(m_map->FullFilePath(), json);
        return newUnseenTile(json);
    }

    TShortcut *newUnseenTile(const QString &json)
    {
        // Parented to the window, so cleanup deletes it with the window.
        auto *tile = new TShortcut(m_window.get());
        tile->resize(265, 50);
        // A black background, which the glyph and hover checks assume.
        tile->setBackgroundColor(0xFF000000);
        tile->setJsonString(json);
        // Called after the record is set, so the layout uses the record's texts.
        tile->Resize();
        tile->show();
        return tile;
    }

    // What the box on top says.
    static QString boxText()
    {
        // A fixed text instead of a crash when no box is open, so a failing QCOMPARE shows what
        // happened.
        auto *box = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        return box ? box->Msg()->text() : QStringLiteral("no box is open");
    }

    // Shortcuts titled 0, 1, ... added to the map, each with its tile.
    QList<TShortcut *> mapTiles(int count)
    {
        QList<TShortcut *> tiles;
        for (int i = 0; i < count; ++i) {
            // The record is read back under key i. That is the one just added only when the map
            // starts with no shortcuts.
            m_map->UpdateShortcut(
                record({ { "id", QStringLiteral("-1") }, { "title", QString::number(i) } }));
            TShortcut *tile = newTile(m_map->DataGet(QString::number(i)));
            // The tile's id is its index in the map, which the drop code uses to find the records
            // to move.
            tile->setId(i);
            tiles.append(tile);
        }
        return tiles;
    }

    // The titles in the map's file, in their order.
    QStringList storedTitles() const
    {
        // Read from the file, so the check sees what was stored, not the map in memory.
        const TMap back(m_map->FullFilePath());
        QStringList titles;
        const int count = back.DataGet(QStringLiteral("listcount")).toInt();
        for (int i = 0; i < count; ++i)
            titles.append(TJson(back.DataGet(QString::number(i))).DataGet(QStringLiteral("title")));
        return titles;
    }

    // Drags source's glyph over target and drops it at a point; true when target took it.
    static bool dropGlyph(TShortcut *source, TShortcut *target, QPoint at)
    {
        return TestMapWindow::drop(source, target, at);
    }

    // The recorder with read, write and execute for the owner, placed under the home folder. Tests
    // pass its path wherever a program is chosen.
    QString fakeProgram(const QString &relative)
    {
        const QString path = m_home->file(relative);
        writeBytes(path, recorder);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // One line per started program: its path and arguments joined by "|", sorted.
    QStringList calls() const
    {
        QStringList result;
        const QDir folder(m_calls);
        // Only "*.done" files are read. The recorder renames its file after writing, so a record
        // still being written is never read.
        for (const QString &name : folder.entryList({ QStringLiteral("*.done") }, QDir::Files)) {
            QStringList arguments =
                QString::fromUtf8(readBytes(folder.filePath(name))).split(QChar(u'\0'));
            // Each argument ends with a NUL, so splitting leaves an empty last element: "a\0b\0"
            // gives a, b, "".
            arguments.removeLast();
            result.append(arguments.join(QLatin1Char('|')));
        }
        // Sorted so that programs started in any order compare alike.
        result.sort();
        return result;
    }

    // Hooks and variables live in optionals so init can set them per test and cleanup can undo
    // them in a chosen order.
    std::optional<ScopedHook<QObject *>> m_mainForm;
    std::optional<ScopedHook<TMap *>> m_currentMap;
    std::optional<ScopedEnv> m_recordDir;
    std::optional<ScopedEnv> m_opener;
    std::optional<ScopedEnv> m_terminal;
    std::unique_ptr<TestUiHome> m_home;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<TMap> m_map;
    // The folder the recorder writes into, under the home folder.
    QString m_calls;
    // Installed on the application in init, and reset to zero quits there.
    QuitWatcher m_quit;
};

QTEST_MAIN(TestShortcut)
#include "tst_shortcut.moc"
