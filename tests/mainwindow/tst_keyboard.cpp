// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/QuitWatcher.h"
#include "common/RecordingOpener.h"
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestPixels.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "core/cTxColor.h"
#include "documents/cMap.h"
#include "editors/cAppSettingsEditor.h"
#include "editors/cPasswordGet.h"
#include "editors/cPasswordSet.h"
#include "editors/cShortcutSettings.h"
#include "execution/cTxClipboard.h"
#include "execution/u_shortcutTrust.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cMapView.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cMyButtonLastFile.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "platform/cChoosers.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMemo.h"
#include "toolkit/cMenuCombo.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using TestKeys::openBoxText;
using TestKeys::openPanel;
using TestKeys::press;
using TestKeys::type;
using TestMapWindow::openEditor;

namespace {

// Value given to each flag key that a record in these tests turns on, such as confirmationdialog,
// clipboardpastedo or newcolumn.
const QString on = QStringLiteral("-1");

// A tile that leaves the window as it is after running, unless the pairs say otherwise.
QString record(const RecordPairs &pairs)
{
    // The defaults come first and the caller's pairs after them in one list, which is how titled
    // and pasting below give a tile their own title.
    return newShortcut(
        RecordPairs { { "title", QStringLiteral("Tile") }, { "afteractionnothing", on } } + pairs);
}

} // namespace

// One key press does one thing, whichever control has the focus and whatever the press
// opens or closes.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and each data row, so every test starts with a
    // fresh home and nothing written by one test reaches the next.
    void init() { m_home = std::make_unique<TestMainWindowHome>(); }
    // The window is destroyed before the home it was started in; resetting a null window, when a
    // test never started one, does nothing.
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    // Confirmation, security question and information box each take their own Return.
    void eachQuestionTakesItsOwnReturn()
    {
        // Opened() is read before the run: the test later waits for that path to exist, as the
        // sign that the run got past both questions.
        const RecordingOpener opener(*m_home);
        const QString opened = opener.Opened();
        // Passing true sets securitymessagesshow in the map, so F5 meets the confirmation first
        // and then the security question before anything runs.
        openMap({ record({ { "shortcut", QStringLiteral("F5") },
                           { "confirmationdialog", on },
                           { "localfileexecuteinbash", on },
                           { "localfilecontent", QStringLiteral("echo hi") },
                           { "localfileextension", QStringLiteral("txt") },
                           { "showinfo", on },
                           { "showinfocontent", QStringLiteral("Info seen") } }) },
                true);

        // The first box is the confirmation; its Return must not also answer the security question
        // that opens after it.
        press(Qt::Key_F5);
        QVERIFY(openBoxText().startsWith(QStringLiteral("Run the shortcut")));
        press(Qt::Key_Return);
        // The security question names the tile: [p1] in the RunAsk message is replaced by the
        // tile's title, "Tile".
        QVERIFY(openBoxText().startsWith(
            App::msg(Msg::RunAsk).replace(QStringLiteral("[p1]"), QStringLiteral("Tile"))));
        // No temp file exists while the security question is open, so the bash content has not
        // been written before it is answered.
        QCOMPARE(tempFiles(), QStringList());
        press(Qt::Key_Return);
        // The second Return answers only the security question; the run then goes on and the info
        // box opens with its own text.
        QCOMPARE(openBoxText(), QStringLiteral("Info seen"));
        QTRY_VERIFY(QFileInfo::exists(opened));
        // Still there once every fade has ended.
        QTest::qWait(TModal::FadeMs + 100);
        QCOMPARE(openBoxText(), QStringLiteral("Info seen"));
        press(Qt::Key_Return);
        // Only the third Return closes the info box, and then no modal is left.
        QTRY_VERIFY(!App::ModalGetCurrent());
    }

    // A new shortcut's editor with details but no title: Return tries to save and gets the alert
    // instead.
    void returnOnSaveShowsTheAlert()
    {
        openMap({}, false);
        // A null tile opens the editor for a new shortcut, so its title field starts empty.
        TShortcutSettings *editor = openEditor(nullptr);
        // Focus on the details field keeps the typed text out of the title, which is what makes
        // the save fail.
        editor->findChild<QLineEdit *>(QStringLiteral("FDetails"))->setFocus();
        type(QStringLiteral("no title"));
        press(Qt::Key_Return);
        QCOMPARE(openBoxText(), App::msg(150));
        QTest::qWait(TModal::FadeMs + 100); // the alert may not close within this time
        QCOMPARE(openBoxText(), App::msg(150));
    }

    // The first Escape takes the changes back, the second closes the editor.
    void escapeRevertsThenCloses()
    {
        openMap({ record({ { "details", QStringLiteral("stored") } }) }, false);
        // The map holds one shortcut whose details are "stored", so a revert has a known value to
        // go back to.
        TShortcutSettings *editor = openEditor(tiles().first());
        auto *details = editor->findChild<QLineEdit *>(QStringLiteral("FDetails"));
        details->setFocus();
        type(QStringLiteral(" and typed"));
        // Typing marks the editor changed, which is why the first Escape reverts rather than
        // closes.
        QVERIFY(editor->DataChange());
        press(Qt::Key_Escape);
        // After the first Escape the editor is still the open panel.
        QCOMPARE(openPanel(), static_cast<TModal *>(editor));
        QCOMPARE(details->text(), QStringLiteral("stored"));
        QVERIFY(!editor->DataChange());
        press(Qt::Key_Escape);
        // Closing() is checked rather than the panel being gone, since the editor may still be on
        // its way out when the check runs.
        QVERIFY(editor->Closing());
    }

    void escapeInTheNewPasswordDialog()
    {
        openMap({}, false);
        TJson command;
        // The dialog is built from a JSON command naming the window as target and passwordcurset
        // as the procedure.
        command.DataSet(QStringLiteral("targetname"), m_window->objectName());
        command.DataSet(QStringLiteral("procname"), QStringLiteral("passwordcurset"));
        auto *dialog = new TPasswordSet(m_window.get(), command.JSonString());
        // The typed text lands in the new dialog's FPassword field, which the first Escape then
        // empties.
        type(QStringLiteral("abc"));
        press(Qt::Key_Escape);
        QCOMPARE(openPanel(), static_cast<TModal *>(dialog));
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("FPassword"))->text(), QString());
        press(Qt::Key_Escape);
        QVERIFY(dialog->Closing());
    }

    // What Return and Escape do depends on the control that has the focus, and it is one
    // thing each time.
    void oneThingPerControl_data()
    {
        // Each row names the control to focus by object name, the key pressed and the outcome
        // expected.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        // Outcomes: "saved" closes the editor and writes the file, "reverted" puts the details
        // back, "new line" adds a line to the memo, and any other value is the key name the key
        // field shows.
        QTest::addColumn<QString>("outcome");
        QTest::newRow("text field, return")
            << QStringLiteral("FTitle") << int(Qt::Key_Return) << QStringLiteral("saved");
        QTest::newRow("check box, escape")
            << QStringLiteral("FIsSeparator") << int(Qt::Key_Escape) << QStringLiteral("reverted");
        QTest::newRow("memo, return") << QStringLiteral("FClipboardPasteText")
                                      << int(Qt::Key_Return) << QStringLiteral("new line");
        QTest::newRow("key field, return")
            << QStringLiteral("FShortcut") << int(Qt::Key_Return) << QStringLiteral("Return");
        QTest::newRow("key field, escape")
            << QStringLiteral("FShortcut") << int(Qt::Key_Escape) << QStringLiteral("Esc");
    }
    void oneThingPerControl()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        openMap({ record({ { "details", QStringLiteral("stored") } }) }, false);
        TShortcutSettings *editor = openEditor(tiles().first());
        auto *details = editor->findChild<QLineEdit *>(QStringLiteral("FDetails"));
        // setText gives each row one unsaved change without moving the focus or typing.
        details->setText(QStringLiteral("changed"));
        // QWidget is looked up because the control may be a line edit, a check box or a memo.
        editor->findChild<QWidget *>(control)->setFocus();
        // Key(key) turns the int that the data table stores back into a key.
        press(Qt::Key(key));
        // A key field names the key once the press has ended.
        if (control == QStringLiteral("FShortcut"))
            QTRY_COMPARE(editor->findChild<QLineEdit *>(control)->text(), outcome);
        // Only the text field row saves; it must close the editor and leave the other rows' checks
        // unreached.
        if (outcome == QStringLiteral("saved")) {
            QVERIFY(editor->Closing());
            // The file is read anew through a fresh TMap, and record "0", the only shortcut, must
            // hold the details typed before Return.
            QCOMPARE(TJson(TMap(mapPath()).DataGet(QStringLiteral("0")))
                         .DataGet(QStringLiteral("details")),
                     QStringLiteral("changed"));
            return;
        }
        // In every other row the same key leaves the editor open, doing just the one thing.
        QCOMPARE(openPanel(), static_cast<TModal *>(editor));
        // Only Escape on the check box takes the details back to "stored"; Return in the memo and
        // both keys in the key field leave "changed".
        QCOMPARE(details->text(),
                 outcome == QStringLiteral("reverted") ? QStringLiteral("stored")
                                                       : QStringLiteral("changed"));
        // DataChange stays true unless the change was reverted.
        QCOMPARE(editor->DataChange(), outcome != QStringLiteral("reverted"));
        // The memo started empty, so the one Return leaves just a newline in it.
        if (outcome == QStringLiteral("new line"))
            QCOMPARE(editor->findChild<TMemo *>(control)->Text(), QStringLiteral("\n"));
        else if (outcome != QStringLiteral("reverted"))
            QCOMPARE(editor->findChild<QLineEdit *>(control)->text(), outcome);
    }

    // While an alert is open, typing reaches nothing behind it; once it is answered the
    // control at fault has the keyboard.
    void alertHoldsTheKeyboard()
    {
        openMap({}, false);
        TShortcutSettings *editor = openEditor(nullptr);
        auto *title = editor->findChild<QLineEdit *>(QStringLiteral("FTitle"));
        auto *details = editor->findChild<QLineEdit *>(QStringLiteral("FDetails"));
        details->setFocus();
        // With details typed and no title, Return brings the alert instead of saving.
        type(QStringLiteral("d"));
        press(Qt::Key_Return);
        QCOMPARE(openBoxText(), App::msg(150));
        // Each of these would change the title, move the focus or toggle a control if it reached
        // the editor behind the alert.
        type(QStringLiteral("zz"));
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        press(Qt::Key_Backtab);
        // The title is still empty and the details still hold only "d", so none of the keys got
        // through.
        QCOMPARE(title->text(), QString());
        QCOMPARE(details->text(), QStringLiteral("d"));
        QCOMPARE(openBoxText(), App::msg(150));
        // Escape answers the alert; the focus then goes to the empty title field, the control at
        // fault.
        press(Qt::Key_Escape);
        // QTRY because the focus moves only once the alert has closed.
        QTRY_COMPARE(QApplication::focusWidget(), title);
        QCOMPARE(openPanel(), static_cast<TModal *>(editor));
        type(QStringLiteral("ok"));
        QCOMPARE(title->text(), QStringLiteral("ok"));
    }

    // The Return that unlocks a map does not also run the map's tile bound to Return.
    void returnThatUnlocksRunsNothing()
    {
        // "before" is on the clipboard so that a run of the Return tile would show as "ran".
        Tx::copyString(QStringLiteral("before"));
        // The map is written with the password, so start meets the password prompt before any tile
        // exists.
        writeMap({ record({ { "shortcut", QStringLiteral("RETURN") },
                            { "clipboardpastedo", on },
                            { "clipboardpastetext", QStringLiteral("ran") } }) },
                 false, QStringLiteral("s3cret"));
        start();
        QTRY_VERIFY(qobject_cast<TPasswordGet *>(App::ModalGetCurrent()));
        type(QStringLiteral("s3cret"));
        press(Qt::Key_Return);
        // One tile in the view proves the map opened after the Return.
        QTRY_COMPARE(tiles().size(), 1);
        // The clipboard still holds "before": the Return that unlocked the map did not run the
        // tile bound to it.
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("before"));
    }

    // At first start the language menu answers the keyboard; Escape cannot dismiss it there.
    void firstStartLanguageFromTheKeyboard()
    {
        // An empty language id is what makes start show the language menu.
        App::IniWrite(QStringLiteral("LanguageId"), QString());
        start();
        QTRY_VERIFY(qobject_cast<TMenuCombo *>(openPanel()));
        // Escape leaves the menu open; at first start there is no way past it but a choice.
        press(Qt::Key_Escape);
        QVERIFY(qobject_cast<TMenuCombo *>(openPanel()));
        // Down then Return picks the entry one below the start, which in this menu is french, and
        // stores it.
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(App::IniRead(QStringLiteral("LanguageId")), QStringLiteral("french"));
        QTRY_VERIFY(!App::ModalGetCurrent());
    }

    void wrongPasswordIsSaid()
    {
        writeMap({ record({}) }, false, QStringLiteral("s3cret"));
        start();
        QTRY_VERIFY(qobject_cast<TPasswordGet *>(openPanel()));
        type(QStringLiteral("guess"));
        press(Qt::Key_Return);
        // The message names the map by its file name, keys.keyloft, put for [p1].
        QTRY_COMPARE(openBoxText(),
                     App::msg(160).replace(QStringLiteral("[p1]"), QStringLiteral("keys.keyloft")));
        // A wrong password leaves no map open.
        QVERIFY(!m_window->MapCur());
    }

    // Escape dismisses the prompt; the window still offers its menu.
    void escapeDismissesThePrompt()
    {
        writeMap({ record({}) }, false, QStringLiteral("s3cret"));
        start();
        QTRY_VERIFY(qobject_cast<TPasswordGet *>(openPanel()));
        press(Qt::Key_Escape);
        QTRY_VERIFY(!App::ModalGetCurrent());
        // ViewContent exists once the window has built its view without a map.
        QTRY_VERIFY(m_window->ViewContent());
        QVERIFY(!m_window->ViewContent()->findChildren<TMenuMain *>().isEmpty());
        QVERIFY(!m_window->MapCur());
    }

    // The page keys scroll the columns when no panel is open.
    void pageKeysScrollTheView()
    {
        // 60 tiles do not fit in the window's columns, so the horizontal scroll bar has room to
        // move.
        QStringList records;
        for (int i = 0; i < 60; ++i)
            records.append(record({}));
        openMap(records, false);
        QScrollBar *bar = m_window->View()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        press(Qt::Key_PageDown);
        // PageDown from 0 moves one page step: value == pageStep.
        QCOMPARE(bar->value(), bar->pageStep());
        press(Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        press(Qt::Key_PageUp);
        // PageUp from the end moves one page step back: maximum − pageStep.
        QCOMPARE(bar->value(), bar->maximum() - bar->pageStep());
        press(Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        // With the editor open the page keys reach the panel and not the view, so End leaves the
        // bar at 0.
        openEditor(nullptr);
        press(Qt::Key_End);
        QCOMPARE(bar->value(), 0);
    }

    // Tab goes round the command tiles, the recent maps and the shortcuts, column by column;
    // Shift+Tab goes back. Screen readers hear each framed tile by its caption.
    void tabGoesRoundTheTilesInReadingOrder()
    {
        // A and B share the first column; C starts a new one.
        openMap({ titled(QStringLiteral("A")), titled(QStringLiteral("B")),
                  titled(QStringLiteral("C"), { { "newcolumn", on } }) },
                false);
        // The expected round: enabled command tiles from the top, then recent map tiles, then the
        // shortcut tiles in tiles() order.
        QList<TMyButton *> expected;
        for (TMenuMain *tile : headTiles<TMenuMain>()) {
            if (!tile->Disabled())
                expected.append(tile);
        }
        for (TMyButtonLastFile *tile : headTiles<TMyButtonLastFile>())
            expected.append(tile);
        for (TShortcut *tile : tiles())
            expected.append(tile);
        // 9 enabled command tiles, 1 recent map tile for keys.keyloft and 3 shortcuts: 13 stops.
        QCOMPARE(expected.size(), 9 + 1 + 3);
        QStringList names;
        for (const TMyButton *tile : std::as_const(expected))
            names.append(tile->Title());

        QList<QWidget *> framed;
        QStringList announced;
        // One press more than there are tiles: the extra press must wrap round to the first tile.
        for (qsizetype i = 0; i <= expected.size(); ++i) {
            press(Qt::Key_Tab);
            framed.append(QApplication::focusWidget());
            announced.append(announcedFocus());
        }
        // The wrapped press lands on the first tile; taking it off leaves one entry per tile.
        QCOMPARE(framed.takeLast(), expected.first());
        QCOMPARE(framed, QList<QWidget *>(expected.cbegin(), expected.cend()));
        // The extra press's announcement is dropped too, leaving one name per tile in the round's
        // order.
        announced.removeLast();
        QCOMPARE(announced, names);

        framed.clear();
        // Shift+Tab from the first tile wraps backwards: with 13 tiles the first press frames
        // expected[12] and the 13th is back on expected[0], so prepending rebuilds expected in
        // order.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            press(Qt::Key_Tab, Qt::ShiftModifier);
            framed.prepend(QApplication::focusWidget());
        }
        QCOMPARE(framed, QList<QWidget *>(expected.cbegin(), expected.cend()));
    }

    // Up and down stay in the column; left and right go to the tile nearest in height in the
    // next column, from the shortcuts to the recent maps and the menu.
    void arrowsGoToTheNeighbouringTile()
    {
        openMap({ titled(QStringLiteral("A")), titled(QStringLiteral("B")),
                  titled(QStringLiteral("C"), { { "newcolumn", on } }),
                  titled(QStringLiteral("D")) },
                false);
        // With no tile framed yet, Shift+Tab frames the last tile, D.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(framedTitle(), QStringLiteral("D"));
        // Trace: D's column is C over D, so Up from D gives C and Up again stays at the top; Left
        // goes to A, level with C; Down gives B and stays there; Right goes to D, level with B;
        // Left back to B, then to the recent map tile, to "New shortcut", Down to "Open", and
        // Right back to the recent map tile.
        const QList<std::pair<Qt::Key, QString>> steps = {
            { Qt::Key_Up, QStringLiteral("C") },
            { Qt::Key_Up, QStringLiteral("C") },
            { Qt::Key_Left, QStringLiteral("A") },
            { Qt::Key_Down, QStringLiteral("B") },
            { Qt::Key_Down, QStringLiteral("B") },
            { Qt::Key_Right, QStringLiteral("D") },
            { Qt::Key_Left, QStringLiteral("B") },
            { Qt::Key_Left, QStringLiteral("keys.keyloft") },
            { Qt::Key_Left, App::msg(Msg::MenuShortcutNew) },
            { Qt::Key_Down, App::msg(Msg::MenuOpen) },
            { Qt::Key_Right, QStringLiteral("keys.keyloft") },
        };
        for (const auto &[key, title] : steps) {
            press(key);
            QCOMPARE(framedTitle(), title);
        }
    }

    // Return and Space click the framed tile; the Menu key and Shift+F10 open its settings.
    void keysOnTheFramedTile_data()
    {
        // runs is true where the key clicks the tile and false where it opens its settings.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("runs");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
        QTest::newRow("menu") << int(Qt::Key_Menu) << int(Qt::NoModifier) << false;
        QTest::newRow("shift+f10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false;
    }
    void keysOnTheFramedTile()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, runs);
        Tx::copyString(QStringLiteral("before"));
        // The pasting tile has an empty key, so the press of the row reaches it only through the
        // frame.
        openMap({ pasting(QStringLiteral("Paste"), QString()), titled(QStringLiteral("Other")) },
                false);
        // Shift+Tab frames the last tile, Other, and Up moves the frame to Paste above it.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        press(Qt::Key_Up);
        QCOMPARE(framedTitle(), QStringLiteral("Paste"));
        press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // QTRY because a run may finish after the press returns; for settings keys the clipboard
        // must stay at "before".
        QTRY_COMPARE(Tx::ClipboardRead(), runs ? QStringLiteral("ran") : QStringLiteral("before"));
        auto *editor = qobject_cast<TShortcutSettings *>(openPanel());
        // An editor is open exactly when the key did not run the tile, and it is the framed tile's
        // editor.
        QCOMPARE(editor != nullptr, !runs);
        if (editor)
            QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("FTitle"))->text(),
                     QStringLiteral("Paste"));
    }

    // The window's own keys do what their tiles do, and the tiles show them.
    void standardKeysDoWhatTheirTilesDo_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // command is the id of the command tile whose tooltip must show the key; empty for help,
        // which has no tile checked.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("tooltip");
        // Outcomes: "editor", "settings" and "help" name what opens; "other:" plus titles means
        // the map at the chosen path is now current and stores those titles; "quit" means one
        // quit.
        QTest::addColumn<QString>("outcome");
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("new shortcut") << int(Qt::Key_N) << ctrl << QStringLiteral("shortcutnew")
                                      << QStringLiteral("Ctrl+N") << QStringLiteral("editor");
        // A new map stores no shortcuts, hence "other:" with no titles.
        QTest::newRow("new map") << int(Qt::Key_N) << int(ctrl | Qt::ShiftModifier)
                                 << QStringLiteral("new") << QStringLiteral("Ctrl+Shift+N")
                                 << QStringLiteral("other:");
        QTest::newRow("open") << int(Qt::Key_O) << ctrl << QStringLiteral("open")
                              << QStringLiteral("Ctrl+O") << QStringLiteral("other:Other");
        // Save as writes the open map's one tile, "Tile", into the chosen file.
        QTest::newRow("save as") << int(Qt::Key_S) << ctrl << QStringLiteral("save")
                                 << QStringLiteral("Ctrl+S") << QStringLiteral("other:Tile");
        QTest::newRow("settings") << int(Qt::Key_Comma) << ctrl << QStringLiteral("settings")
                                  << QStringLiteral("Ctrl+,") << QStringLiteral("settings");
        QTest::newRow("quit") << int(Qt::Key_Q) << ctrl << QStringLiteral("exitapp")
                              << QStringLiteral("Ctrl+Q") << QStringLiteral("quit");
        QTest::newRow("help") << int(Qt::Key_F1) << int(Qt::NoModifier) << QString() << QString()
                              << QStringLiteral("help");
    }
    void standardKeysDoWhatTheirTilesDo()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, command);
        QFETCH(QString, tooltip);
        QFETCH(QString, outcome);
        const RecordingOpener opener(*m_home);
        // Installed on the whole application, the watcher counts quits, so every row can check
        // that only Ctrl+Q quits.
        QuitWatcher quit;
        qApp->installEventFilter(&quit);
        const QString other = m_home->file(QStringLiteral("maps/other.keyloft"));
        // Only the open row needs a map already at the chosen path, holding one tile titled Other.
        if (outcome == QStringLiteral("other:Other"))
            writeOwnMap(other, { record({ { "title", QStringLiteral("Other") } }) });
        // The next file chooser answers with this path, for the new, open and save as rows alike.
        Choosers::setNextFileName(other);
        openMap({ record({}) }, false);
        if (!command.isEmpty())
            QCOMPARE(commandTile(command)->toolTip(), tooltip);

        press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Each outcome needs its own check, and rows that open no panel fall through to the quit
        // check alone.
        if (outcome == QStringLiteral("editor"))
            QVERIFY(qobject_cast<TShortcutSettings *>(openPanel()));
        else if (outcome == QStringLiteral("settings"))
            QVERIFY(qobject_cast<TAppSettingsEditor *>(openPanel()));
        else if (outcome == QStringLiteral("help"))
            QTRY_VERIFY(QFileInfo::exists(opener.Opened()));
        else if (outcome.startsWith(QStringLiteral("other:"))) {
            // The map is swapped in later than the press, so the test waits for MapCur to point at
            // the chosen file.
            QTRY_VERIFY(m_window->MapCur() && m_window->MapCur()->FullFilePath() == other);
            // mid(6) drops "other:": "other:Tile" gives "Tile", and "other:" gives an empty
            // string, meaning no titles.
            const QString titles = outcome.mid(6);
            QCOMPARE(storedTitles(other),
                     titles.isEmpty() ? QStringList() : QStringList { titles });
        }
        // Every row checks the quit count: 1 for Ctrl+Q, 0 for the others.
        if (outcome == QStringLiteral("quit"))
            QTRY_COMPARE(quit.quits, 1);
        else
            QCOMPARE(quit.quits, 0);
    }

    // A shortcut of the map bound to a key of the window runs instead; without a map, the
    // greyed-out "New shortcut" does nothing from its key either.
    void theMapsKeysComeFirst()
    {
        Tx::copyString(QStringLiteral("before"));
        // The map's own tile is bound to Ctrl+N, the window's key for a new shortcut.
        openMap({ pasting(QStringLiteral("Mine"), QStringLiteral("CTRL-N")) }, false);
        press(Qt::Key_N, Qt::ControlModifier);
        // Ctrl+N runs the map's tile, and no shortcut editor opens alongside it.
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("ran"));
        QVERIFY(!openPanel());

        // Closing the map greys "New shortcut", which is then checked from its key.
        m_window->onCloseMap();
        // commandTile may be null until the view is built again, so it is tested before Disabled
        // is read.
        QTRY_VERIFY(commandTile(QStringLiteral("shortcutnew"))
                    && commandTile(QStringLiteral("shortcutnew"))->Disabled());
        press(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!openPanel());
    }

    // The frame is drawn by Keyloft, and stands out 3:1 from the tile it goes round.
    void theFrameStandsOut_data()
    {
        // shortcut picks which kind of tile is framed: a command tile or a shortcut tile.
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("command tile") << false;
        QTest::newRow("shortcut tile") << true;
    }
    void theFrameStandsOut()
    {
        QFETCH(bool, shortcut);
        openMap({ titled(QStringLiteral("A")) }, false);
        // From no frame, Tab frames the first command tile and Shift+Tab the last shortcut tile,
        // here A.
        press(Qt::Key_Tab, shortcut ? Qt::ShiftModifier : Qt::NoModifier);
        auto *tile = qobject_cast<TMyButton *>(QApplication::focusWidget());
        QVERIFY(tile);
        QCOMPARE(qobject_cast<TShortcut *>(tile) != nullptr, shortcut);
        // The tile's place in the window's coordinates, so its pixels can be read from a grab of
        // the whole window.
        const QRect place = TestPixels::placeIn(tile, m_window.get());
        // Each call grabs the window anew, so the second check sees the window after the frame has
        // moved.
        const auto contrast = [this, &place] {
            const QImage image = m_window->grab().toImage();
            const int y = place.top() + place.height() / 2;
            // The frame's band at the tile's left edge, and the tile between its picture and
            // its texts.
            constexpr int GapX = 50;
            // The left edge, halfway down the tile, is where the frame's band is drawn while the
            // tile is framed.
            const QRgb edge = image.pixel(place.left(), y);
            const QRgb face = image.pixel(place.left() + GapX, y);
            return Tx::ContrastRatio(edge, face);
        };
        QVERIFY2(contrast() >= 3.0, qPrintable(QString::number(contrast())));
        // Without the frame the edge is the tile's, but for its antialiased rim.
        press(Qt::Key_Tab);
        QVERIFY2(contrast() < 1.5, qPrintable(QString::number(contrast())));
    }

private:
    // What screen readers find focused in the window: the name they announce.
    QString announcedFocus() const
    {
        // Screen readers ask the window's accessible interface which child has the focus.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
        QAccessibleInterface *focused = window ? window->focusChild() : nullptr;
        // A child not in the focused state counts as nothing announced, giving an empty string.
        return focused && focused->state().focused ? focused->text(QAccessible::Name) : QString();
    }

    static QString titled(const QString &title, const RecordPairs &more = {})
    {
        // The title pair comes before the extra pairs, and record puts its defaults ahead of both.
        return record(RecordPairs { { "title", title } } + more);
    }

    // A tile that puts "ran" on the clipboard.
    static QString pasting(const QString &title, const QString &key)
    {
        return record({ { "title", title },
                        { "shortcut", key },
                        { "clipboardpastedo", on },
                        { "clipboardpastetext", QStringLiteral("ran") } });
    }

    // The command or recent map tiles of the view, from the top.
    template<typename Tile>
    QList<Tile *> headTiles() const
    {
        // findChildren searches the whole content, and the sort by y puts them from the top;
        // std::sort keeps no set order among tiles at the same y.
        QList<Tile *> found = m_window->ViewContent()->findChildren<Tile *>();
        std::sort(found.begin(), found.end(),
                  [](const Tile *a, const Tile *b) { return a->y() < b->y(); });
        return found;
    }

    TMenuMain *commandTile(const QString &id) const
    {
        // Command tiles are told apart by IdString, such as shortcutnew or open.
        for (TMenuMain *tile : headTiles<TMenuMain>()) {
            if (tile->IdString() == id)
                return tile;
        }
        // Null when no tile has the id, as before the view is built.
        return nullptr;
    }

    static QString framedTitle()
    {
        // Empty when the focus is not on a tile, as when a panel holds it.
        auto *tile = qobject_cast<TMyButton *>(QApplication::focusWidget());
        return tile ? tile->Title() : QString();
    }

    // The file name keys.keyloft is what the recent map tile and the wrong-password message show.
    QString mapPath() const { return m_home->file(QStringLiteral("maps/keys.keyloft")); }

    void writeMap(const QStringList &records, bool securityQuestions,
                  const QString &password = QString())
    {
        // The maps folder is created before the map is written into it.
        QDir().mkpath(m_home->file(QStringLiteral("maps")));
        TMap map(mapPath());
        // Records go into the map in list order, which is the order of the tiles in the view.
        for (const QString &text : records)
            map.UpdateShortcut(text);
        // Security questions are turned on only when asked, so other tests run tiles without a
        // second box.
        if (securityQuestions)
            map.DataSet(QStringLiteral("securitymessagesshow"), on);
        if (!password.isEmpty())
            QVERIFY(map.SetPassword(password));
        // The map is written once, after all its records, the flag and the password are set.
        map.cleanupfileandsave();
        // The user's own map: its risky shortcuts were accepted once in its preview.
        ShortcutTrust::Accept(map, ShortcutTrust::Unseen(map));
    }

    void start()
    {
        // The map path is the window's only start argument, so it opens that map, asking for its
        // password if it has one.
        m_window = std::make_unique<TFmainform>(QStringList { mapPath() });
        QVERIFY(!m_window->StartFailed());
        // Key presses go to the active window's focus, so the window is made active and the test
        // waits until it is.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void openMap(const QStringList &records, bool securityQuestions)
    {
        // Maps opened this way never have a password: openMap then waits for the map itself to be
        // current.
        writeMap(records, securityQuestions);
        start();
        // MapCur is set only once the load has run.
        QTRY_VERIFY(m_window->MapCur());
        // The columns in sight, at least: those far out of it are made as it scrolls.
        QTRY_COMPARE(tiles().isEmpty(), records.isEmpty());
    }

    QList<TShortcut *> tiles() const { return TestMapWindow::tiles(m_window.get()); }

    // The names of plain files in the app's temp folder, used to see that nothing has been written
    // yet.
    QStringList tempFiles() const { return QDir(App::TempPath()).entryList(QDir::Files); }

    // Declared before m_window, so when the test object is destroyed the window also goes first.
    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TFmainform> m_window;
};

// QTEST_MAIN creates the application and runs every private slot as a test, with init and cleanup
// around each.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
