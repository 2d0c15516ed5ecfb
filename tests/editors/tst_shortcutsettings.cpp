// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RecordingOpener.h"
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "common/TestLanguages.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestPixels.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cRunCommand.h"
#include "editors/cSharePreview.h"
#include "editors/cShortcutSettings.h"
#include "execution/cParameters.h"
#include "execution/cTxClipboard.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "platform/cChoosers.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cColorPicker.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMemo.h"
#include "toolkit/cMyButtonStd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using TestMapWindow::openEditor;

namespace {

// The value a stored record uses for a set check box or radio button; onlyMinusOneChecks shows
// that "1" and "true" leave the control unchecked.
const QString on = QStringLiteral("-1");

// The full shortcut as the editor stores it.
QString fullRecordAsSaved() { return recordOf(fullShortcutPairs()); }

// The same shortcut as another program may have stored it: only the keys that are set.
QString fullRecord()
{
    // Starts from the id "-1" and skips the first of fullShortcutPairs(). It then copies only the
    // pairs whose value is not "0", so switches that are off and zero counts are left out, unlike
    // in fullRecordAsSaved().
    TJson json;
    json.DataSet(QStringLiteral("id"), QStringLiteral("-1"));
    for (const auto &[key, value] : fullShortcutPairs().mid(1)) {
        if (value != QStringLiteral("0"))
            json.DataSet(QString::fromLatin1(key), value);
    }
    // Serialises the reduced record. exportThenImport shows that saving it once through the editor
    // fills in every key that fullRecordAsSaved() holds.
    return json.JSonString();
}

// A stored record without its id.
QString withoutId(const QString &text)
{
    // Parses the stored text and drops its "id" key, so two records can be compared by content
    // alone. For example, a source stored with id 0 and its copy stored with id 1 differ only in
    // that key.
    TJson json(text);
    json.DataRemove(QStringLiteral("id"));
    return json.JSonString();
}

} // namespace

// Each test builds a fresh home folder, writes a map file there, opens a main window on it and
// drives the shortcut editor through widgets found by object name. Results are checked against
// what is read back from the map file on disk.
class TestShortcutSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each test function gets its own home, so map files, settings and queued chooser answers from
    // one test do not reach the next.
    void init() { m_home = std::make_unique<TestMainWindowHome>(); }
    void cleanup()
    {
        // The window was opened on a map file inside the home, so it is destroyed before the home
        // that holds that file.
        m_window.reset();
        m_home.reset();
    }

    // Opening the editor with no tile gives a new-shortcut form. The map already has a record
    // titled "kept", and the form still starts with an empty title.
    void newShortcutForm()
    {
        openMap({ newShortcut({ { "title", QStringLiteral("kept") } }) });
        TShortcutSettings *editor = openEditor(nullptr);
        QCOMPARE(editor->objectName().left(13), QStringLiteral("TFormSettings"));
        // The box is 500 pixels wide and 95% of the window's height, rounded. For example, a
        // window 800 pixels tall gives a box 760 pixels tall.
        QCOMPARE(editor->Box()->size(), QSize(500, qRound(m_window->height() * 0.95)));
        QVERIFY(lineEdit(editor, "FTitle")->text().isEmpty());
        QVERIFY(radio(editor, "FColorAuto")->isChecked());
        QVERIFY(radio(editor, "FAfterActionMinimize")->isChecked());
        QVERIFY(!radio(editor, "FColorManual")->isChecked());
        QVERIFY(!checkBox(editor, "FOpenDo")->isChecked());
        // For a new record, only Import of the four tool buttons is enabled, and the record strip
        // offers Quit, New and Delete.
        QCOMPARE(enabledTools(editor), QStringList { QStringLiteral("FBtnImport") });
        QCOMPARE(shownRecordButtons(editor),
                 QStringList({ QStringLiteral("FRecordQuit"), QStringLiteral("FRecordNew"),
                               QStringLiteral("FRecordDelete") }));

        // Return on the untouched form does not close it; the editor is still the current modal.
        // Escape then closes it, and the map keeps its single record.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(App::ModalGetCurrent(), editor);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!App::ModalGetCurrent());
        QCOMPARE(storedRecords().size(), 1);
    }

    // An existing tile opens with Export and Copy Command enabled. Duplicate stays disabled here
    // because this record's id is 0, as duplicateNeedsIdAboveZero checks.
    void changesSwitchTheButtons()
    {
        openMap({ newShortcut({ { "title", QStringLiteral("one") } }) });
        TShortcutSettings *editor = openEditor(tiles().first());
        QCOMPARE(enabledTools(editor),
                 QStringList({ QStringLiteral("FBtnExport"), QStringLiteral("FBtnCopyCommand") }));
        lineEdit(editor, "FDetails")->setText(QStringLiteral("typed"));
        // Any edit marks the form as changed. The strip then shows only Save and Cancel, and every
        // tool button is disabled until the change is saved or undone.
        QVERIFY(editor->DataChange());
        QCOMPARE(shownRecordButtons(editor),
                 QStringList({ QStringLiteral("FRecordSave"), QStringLiteral("FRecordCancel") }));
        QCOMPARE(enabledTools(editor), QStringList());

        // Return in a multi-line field is a new line, not Save.
        memo(editor, "FClipboardPasteText")->setFocus();
        // The Return is sent to whichever widget actually has focus, so that the memo's own key
        // handling is what gets tested.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(editor->DataChange());
        QCOMPARE(memo(editor, "FClipboardPasteText")->Text(), QStringLiteral("\n"));

        lineEdit(editor, "FTitle")->setFocus();
        // Return in a single-line field saves the record and closes the editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!App::ModalGetCurrent());
        QCOMPARE(TJson(storedRecords().value(0)).DataGet(QStringLiteral("details")),
                 QStringLiteral("typed"));
    }

    // Each row names the title to type, the buttons to force on and off, the message id the alert
    // must show, and the control that should hold focus once the alert is answered.
    void validation_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("unchecked");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("focus");
        const QStringList none;
        QTest::newRow("title of spaces")
            << QStringLiteral("   ") << none << none << 150 << QStringLiteral("FTitle");
        QTest::newRow("no colour choice")
            << QStringLiteral("t") << none << QStringList { QStringLiteral("FColorAuto") } << 151
            << QStringLiteral("FColorAuto");
        // Choosing manual colour without ever picking a colour is refused with the same message as
        // having no colour choice at all, and focus goes back to FColorAuto.
        QTest::newRow("manual colour never picked")
            << QStringLiteral("t") << QStringList { QStringLiteral("FColorManual") } << none << 151
            << QStringLiteral("FColorAuto");
        QTest::newRow("clipboard without text")
            << QStringLiteral("t") << QStringList { QStringLiteral("FClipboardPasteDo") } << none
            << 153 << QStringLiteral("FClipboardPasteDo");
        QTest::newRow("open without targets")
            << QStringLiteral("t") << QStringList { QStringLiteral("FOpenDo") } << none << 154
            << QStringLiteral("FOpen");
        QTest::newRow("open with no application")
            << QStringLiteral("t") << QStringList { QStringLiteral("FOpenAppOpening") } << none
            << 155 << QStringLiteral("FOpenAppFullFilePath");
        QTest::newRow("local file with no application")
            << QStringLiteral("t") << QStringList { QStringLiteral("FLocalFileAppOpening") } << none
            << 157 << QStringLiteral("FLocalFileAppFullFilePath");
        QTest::newRow("no after-action")
            << QStringLiteral("t") << none << QStringList { QStringLiteral("FAfterActionMinimize") }
            << 156 << QStringLiteral("FAfterActionNothing");
    }
    // Each row starts from a new-shortcut form on an empty map, breaks one rule and expects
    // RecordSave to refuse with a specific alert.
    void validation()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, unchecked);
        QFETCH(int, message);
        QFETCH(QString, focus);
        openMap({});
        TShortcutSettings *editor = openEditor(nullptr);
        lineEdit(editor, "FTitle")->setText(title);
        for (const QString &name : checked)
            editor->findChild<QAbstractButton *>(name)->setChecked(true);
        // An exclusive button group does not let its checked button be unchecked directly.
        // Exclusivity is therefore switched off around setChecked(false), which leaves no radio in
        // the group checked.
        for (const QString &name : unchecked) {
            auto *button = editor->findChild<QAbstractButton *>(name);
            button->group()->setExclusive(false);
            button->setChecked(false);
            button->group()->setExclusive(true);
        }
        // RecordSave returns false when the form fails a check. It shows the alert and writes
        // nothing, as the final storedRecords() check confirms.
        QVERIFY(!editor->RecordSave(QString()));
        QCOMPARE(alertText(), App::msg(message));
        // The alert holds the keyboard; once it is answered, the control at fault has it.
        QCOMPARE(QApplication::focusWidget(), App::ModalGetCurrent());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(storedRecords().isEmpty());
    }

    // The stored record starts with "after action nothing" and "colour auto" on, and holds an info
    // text of 300 characters. This checks what the save does to values that were typed or loaded.
    void savedAsNormalised()
    {
        openMap({ newShortcut({ { "title", QStringLiteral("one") },
                                { "afteractionnothing", on },
                                { "colorauto", on },
                                { "showinfocontent", QString(300, QLatin1Char('i')) } }) });
        TShortcutSettings *editor = openEditor(tiles().first());
        // The file extension is written with spaces and dots around and inside it.
        lineEdit(editor, "FLocalFileExtension")->setText(QStringLiteral(" .s.h "));
        lineEdit(editor, "FShortcut")->setText(QStringLiteral("ctrl-k"));
        // The extension " .s.h " is saved as "sh" and shown that way in the field; the key text
        // "ctrl-k" is stored upper-cased as "CTRL-K".
        QVERIFY(editor->RecordSave(QString()));
        QCOMPARE(lineEdit(editor, "FLocalFileExtension")->text(), QStringLiteral("sh"));
        const TJson stored(storedRecords().value(0));
        QCOMPARE(stored.DataGet(QStringLiteral("id")), QStringLiteral("0"));
        QCOMPARE(stored.DataGet(QStringLiteral("localfileextension")), QStringLiteral("sh"));
        QCOMPARE(stored.DataGet(QStringLiteral("shortcut")), QStringLiteral("CTRL-K"));
        // The 300-character info text comes back cut to 269 characters once it is saved through
        // the editor.
        QCOMPARE(stored.DataGet(QStringLiteral("showinfocontent")), QString(269, QLatin1Char('i')));
        QCOMPARE(stored.DataGet(QStringLiteral("afteractioninimize")), QStringLiteral("0"));
        QCOMPARE(stored.DataGet(QStringLiteral("afteractionnothing")), on);
        // The editor closes after a save and the view shows the stored record.
        QTRY_VERIFY(!App::ModalGetCurrent());
        // The tile is refreshed from the file, so its JSON matches the stored record exactly,
        // including the defaults the editor wrote.
        QTRY_COMPARE(tiles().first()->JsonString(), storedRecords().value(0));
    }

    // Only the exact text "-1" counts as on. "1" and "true" are both read as off.
    void onlyMinusOneChecks_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("checked");
        QTest::newRow("-1") << on << true;
        QTest::newRow("1") << QStringLiteral("1") << false;
        QTest::newRow("true") << QStringLiteral("true") << false;
    }
    void onlyMinusOneChecks()
    {
        QFETCH(QString, value);
        QFETCH(bool, checked);
        // The same value goes into a check box ("opendo") and into a radio of the after-action
        // group, so both kinds of control are tested.
        openMap({ newShortcut({ { "title", QStringLiteral("t") },
                                { "opendo", value },
                                { "afteractionclose", value } }) });
        TShortcutSettings *editor = openEditor(tiles().first());
        QCOMPARE(checkBox(editor, "FOpenDo")->isChecked(), checked);
        QCOMPARE(radio(editor, "FAfterActionClose")->isChecked(), checked);
        // The form opens cleared with the new-record defaults, and only "-1" overrides them.
        QCOMPARE(radio(editor, "FAfterActionMinimize")->isChecked(), !checked);
    }

    // Escape with unsaved edits does not close the editor. It reloads the form from the stored
    // record and clears the change flag, so a second Escape would close it.
    void cancelShowsTheStoredRecord()
    {
        openMap({ newShortcut(
            { { "title", QStringLiteral("t") }, { "shortcut", QStringLiteral("F5") } }) });
        TShortcutSettings *editor = openEditor(tiles().first());
        QCOMPARE(lineEdit(editor, "FShortcut")->text(), QStringLiteral("F5"));
        checkBox(editor, "FNewColumn")->setChecked(true);
        lineEdit(editor, "FShortcut")->clear();
        // Before this key, one check box was ticked and the key field was emptied; both edits are
        // undone by the reload.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QVERIFY(!editor->DataChange());
        QCOMPARE(App::ModalGetCurrent(), editor);
        QVERIFY(!checkBox(editor, "FNewColumn")->isChecked());
        QCOMPARE(lineEdit(editor, "FShortcut")->text(), QStringLiteral("F5"));
    }

    // The key field captures the combination pressed and names it in the desktop's form, for
    // example Ctrl+Shift+K. A second key replaces the first one instead of being added to it.
    void keyCapture()
    {
        openMap({});
        TShortcutSettings *editor = openEditor(nullptr);
        QLineEdit *field = lineEdit(editor, "FShortcut");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(field->text(), QStringLiteral("Ctrl+Shift+K"));
        QTest::keyClick(field, Qt::Key_F7);
        QTRY_COMPARE(field->text(), QStringLiteral("F7"));
        // Tab and Shift+Tab (Shift pressed first) move on and leave the binding as it was.
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), checkBox(editor, "FIsSeparator"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), field);
        // Backtab sent together with Shift, the way it arrives when Shift is pressed first, is
        // also treated as focus movement and not captured.
        QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
        // The capture shows up asynchronously, as the QTRY checks above show, so a short wait is
        // needed before asserting that nothing changed.
        QTest::qWait(20); // a captured key would have been named by now
        QCOMPARE(field->text(), QStringLiteral("F7"));
    }

    // A combination typed reads as the desktop names keys, in the interface language and
    // like the hint's example; the map stores it in its own form, as ever.
    void keyShownInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("stored"); // how MAJ-RETURN reads
        QTest::addColumn<QString>("shown");
        // The stored key text is the same "MAJ-RETURN" in both rows; only the way it is shown
        // depends on the language.
        QTest::newRow("english") << QStringLiteral("english") << QStringLiteral("Shift+Return")
                                 << QStringLiteral("Ctrl+Shift+1");
        QTest::newRow("french") << QStringLiteral("french") << QStringLiteral("Maj+Entrée")
                                << QStringLiteral("Ctrl+Maj+1");
    }
    // The language is written to the settings before the window opens, so the form is built in
    // that language.
    void keyShownInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        App::IniWrite(QStringLiteral("LanguageId"), language);
        openMap({ newShortcut(
            { { "title", QStringLiteral("t") }, { "shortcut", QStringLiteral("MAJ-RETURN") } }) });
        TShortcutSettings *editor = openEditor(tiles().first());
        QLineEdit *field = lineEdit(editor, "FShortcut");
        QCOMPARE(field->text(), stored);
        // The hint's example reads as the field does.
        QVERIFY2(field->accessibleDescription().contains(QStringLiteral("Ctrl+1")),
                 qPrintable(field->accessibleDescription()));
        field->setFocus();
        // In both languages, the combination is saved in the map's own form, "CTRL-MAJ-1",
        // whatever text the field showed.
        TestKeys::press(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(field->text(), shown);
        button(editor, "FRecordSave")->click();
        QTRY_VERIFY(!App::ModalGetCurrent());
        QCOMPARE(TJson(storedRecords().value(0)).DataGet(QStringLiteral("shortcut")),
                 QStringLiteral("CTRL-MAJ-1"));
        // Opened again, the stored combination reads the same.
        editor = openEditor(tiles().first());
        QCOMPARE(lineEdit(editor, "FShortcut")->text(), shown);
    }

    // The key field says which other tile has the combination pressed, until a free one is
    // pressed; the tile being edited has its own combination.
    void keyConflict_data()
    {
        // With forNew, the editor is for a new shortcut, so F5 (held by "Build") is a conflict.
        // Otherwise the editor is on "Build" itself, so F5 is its own key and raises no warning.
        QTest::addColumn<bool>("forNew");
        QTest::newRow("new shortcut") << true;
        QTest::newRow("a tile's own") << false;
    }
    void keyConflict()
    {
        QFETCH(bool, forNew);
        // The first and third tiles share the combination in different letter case. The warning
        // names only the first tile, "Mail <b>", and shows its angle brackets as plain text.
        openMap({ newShortcut({ { "title", QStringLiteral("Mail <b>") },
                                { "shortcut", QStringLiteral("CTRL-K") } }),
                  newShortcut({ { "title", QStringLiteral("Build") },
                                { "shortcut", QStringLiteral("F5") } }),
                  newShortcut({ { "title", QStringLiteral("Mail again") },
                                { "shortcut", QStringLiteral("ctrl-k") } }) });
        TShortcutSettings *editor = openEditor(forNew ? nullptr : tiles().at(1));
        QLineEdit *field = lineEdit(editor, "FShortcut");
        auto *warning = editor->findChild<QLabel *>(QStringLiteral("FShortcutConflict"));
        // The warning label is hidden until a pressed key matches another tile's combination.
        QVERIFY(!warning->isVisible());
        field->setFocus();
        TestKeys::press(Qt::Key_K, Qt::ControlModifier);
        QTRY_COMPARE(field->text(), QStringLiteral("Ctrl+K"));
        QVERIFY(warning->isVisible());
        QCOMPARE(warning->text(),
                 QStringLiteral("Ctrl+K is already the key combination of “Mail <b>”"));
        // The same text is added to the end of the field's accessible description, so assistive
        // tools announce the conflict too.
        QVERIFY(field->accessibleDescription().endsWith(warning->text()));
        // F6 belongs to no tile, so the warning disappears as soon as it is pressed.
        TestKeys::press(Qt::Key_F6);
        QTRY_VERIFY(!warning->isVisible());
        TestKeys::press(Qt::Key_F5);
        QTRY_COMPARE(field->text(), QStringLiteral("F5"));
        QCOMPARE(warning->isVisible(), forNew);
        QCOMPARE(field->accessibleDescription().endsWith(warning->text()), forNew);
    }

    // The colour changes under the wheel only while the list has the focus.
    void wheelOverTheColours()
    {
        openMap({});
        TShortcutSettings *editor = openEditor(nullptr);
        auto *picker = editor->findChild<TColorPicker *>(QStringLiteral("FColorChoose"));
        const int colour = picker->currentIndex();
        // Sends one notch of downward wheel movement (-120) to the centre of the picker. It
        // returns whether the picker accepted the event.
        const auto wheel = [picker] {
            const QPoint inside = picker->rect().center();
            QWheelEvent event(inside, picker->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(picker, &event);
            return event.isAccepted();
        };
        // An unfocused picker ignores the wheel and leaves its index unchanged.
        QVERIFY(!wheel());
        QCOMPARE(picker->currentIndex(), colour);
        picker->setFocus();
        QVERIFY(wheel());
        QVERIFY(picker->currentIndex() != colour);
    }

    void choosers()
    {
        openMap({});
        TShortcutSettings *editor = openEditor(nullptr);
        auto *targets = memo(editor, "FOpen");
        const QString folder = m_home->file(QStringLiteral("picked"));
        QDir().mkpath(folder);
        // File answers are queued before the chooser runs; filechoose takes them in order instead
        // of showing a dialog.
        Choosers::setNextFileNames(
            { folder + QStringLiteral("/a.txt"), folder + QStringLiteral("/b c.txt") });
        editor->filechoose();
        // Several picked files are joined with ";\r\n", the file names are kept as they are
        // including spaces, and the folder they came from is remembered as "lastopenpath".
        QCOMPARE(targets->Text(),
                 folder + QStringLiteral("/a.txt;\r\n") + folder + QStringLiteral("/b c.txt"));
        QCOMPARE(App::IniRead(QStringLiteral("lastopenpath")), folder);

        targets->clear();
        // The folder answer has spaces around it, which are trimmed before the path is added.
        Choosers::setNextFileName(QStringLiteral(" /srv/share "));
        editor->folderchoose();
        QCOMPARE(targets->Text(), QStringLiteral("/srv/share"));
        Choosers::setNextFileName(QStringLiteral("/srv/other"));
        editor->folderchoose();
        // A second folder is appended with ";" as separator; unlike files, folders are joined
        // without a line break.
        QCOMPARE(targets->Text(), QStringLiteral("/srv/share;/srv/other"));

        // An empty answer, as when the chooser is cancelled, leaves the targets unchanged.
        Choosers::setNextFileName(QString());
        editor->folderchoose();
        QCOMPARE(targets->Text(), QStringLiteral("/srv/share;/srv/other"));
        Choosers::setNextFileName(QStringLiteral("/usr/bin/viewer"));
        // The button passed in selects which application field receives the path: here the
        // local-file one, while the open-with field stays empty.
        editor->appchoose(button(editor, "FLocalFileAppChoose"));
        QCOMPARE(memo(editor, "FLocalFileAppFullFilePath")->Text(),
                 QStringLiteral("/usr/bin/viewer"));
        QVERIFY(memo(editor, "FOpenAppFullFilePath")->Text().isEmpty());
    }

    // An answer queued for a chooser that never came does not answer the next test's chooser.
    void leftoverChooserAnswerIsDropped()
    {
        // Queues an answer that no chooser takes, then replaces the home the same way cleanup and
        // init would.
        Choosers::setNextFileName(QStringLiteral("/left/over"));
        // What this test's cleanup and the next one's init do.
        m_home.reset();
        m_home = std::make_unique<TestMainWindowHome>();
        openMap({});
        TShortcutSettings *editor = openEditor(nullptr);
        Choosers::setNextFileName(QStringLiteral("/srv/fresh"));
        // The folder chooser gets the answer queued after the new home was made, "/srv/fresh", and
        // not the leftover "/left/over".
        editor->folderchoose();
        QCOMPARE(memo(editor, "FOpen")->Text(), QStringLiteral("/srv/fresh"));
    }

    void exportThenImport()
    {
        // The map starts from the reduced record that holds only the keys that are set.
        openMap({ fullRecord() });
        // Saved once through the editor, the record holds every key the editor writes.
        QVERIFY(openEditor(tiles().first())->RecordSave(QString()));
        QTRY_VERIFY(!App::ModalGetCurrent());
        QTRY_COMPARE(tiles().first()->JsonString(), storedRecords().value(0));
        // Comparing without ids shows that a single save through the editor writes every key of
        // the full record as the editor stores it.
        QCOMPARE(withoutId(storedRecords()[0]), withoutId(fullRecordAsSaved()));

        TShortcutSettings *source = openEditor(tiles().first());
        // Export puts one line of Base64 on the clipboard, with no line breaks. It decodes to the
        // record's JSON with its id removed, and closes the editor without adding a record.
        source->ShortcutExport();
        const QString line = Tx::ClipboardRead();
        QVERIFY(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
        QCOMPARE(TJson(QString::fromUtf8(QByteArray::fromBase64(line.toLatin1())))
                     .DataGet(QStringLiteral("id")),
                 QString());
        QTRY_VERIFY(!App::ModalGetCurrent());
        QCOMPARE(storedRecords().size(), 1);

        TShortcutSettings *copy = openEditor(nullptr);
        // Import opens a share preview over the new-shortcut form. Return accepts the preview,
        // which fills the form and marks it as changed.
        copy->ShortcutImport();
        QVERIFY(qobject_cast<TSharePreview *>(App::ModalGetCurrent()));
        TestKeys::press(Qt::Key_Return);
        QTRY_COMPARE(App::ModalGetCurrent(), copy);
        QVERIFY(copy->DataChange());
        QVERIFY(copy->RecordSave(QString()));
        const QStringList stored = storedRecords();
        QCOMPARE(stored.size(), 2);
        // The imported copy is saved as a second record with id 1, and its content equals the
        // source's.
        QCOMPARE(TJson(stored[1]).DataGet(QStringLiteral("id")), QStringLiteral("1"));
        QCOMPARE(withoutId(stored[1]), withoutId(stored[0]));
    }

    // The command line a desktop key runs the shortcut by, on the clipboard; a title held by
    // another shortcut too names none, and the clipboard keeps what it held.
    void copyCommandLine()
    {
        // Two tiles share the title "Twice", so a command line for either of them could not tell
        // which one to run.
        openMap({ newShortcut({ { "title", QStringLiteral("Mail") } }),
                  newShortcut({ { "title", QStringLiteral("Twice") } }),
                  newShortcut({ { "title", QStringLiteral("Twice") } }) });
        // Known clipboard contents, so the test can show that a refused copy leaves the clipboard
        // untouched.
        Tx::copyString(QStringLiteral("before"));
        TShortcutSettings *editor = openEditor(tiles().at(1));
        button(editor, "FBtnCopyCommand")->click();
        // A title that is not unique gives message 251 and puts nothing on the clipboard. Return
        // closes the box and leaves the editor, and Escape then closes the editor.
        QCOMPARE(TestKeys::openBoxText(), App::msg(251));
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("before"));
        TestKeys::press(Qt::Key_Return);
        QTRY_COMPARE(App::ModalGetCurrent(), editor);
        TestKeys::press(Qt::Key_Escape);
        QTRY_VERIFY(!App::ModalGetCurrent());

        editor = openEditor(tiles().at(0));
        button(editor, "FBtnCopyCommand")->click();
        QCOMPARE(TestKeys::openBoxText(), App::msg(252));
        // For a unique title, the clipboard receives the same text TRunCommand::CommandLine builds
        // from the program folder, the map path and the title. That text includes a quoted --run
        // argument.
        QCOMPARE(Tx::ClipboardRead(),
                 TRunCommand::CommandLine(QCoreApplication::applicationDirPath(), mapPath(),
                                          QStringLiteral("Mail")));
        QVERIFY(Tx::ClipboardRead().contains(QStringLiteral(" --run '")));
    }

    void importOfNoRecord_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("title");
        // "%%%" is not Base64, and this row expects the title to come out empty. Valid Base64
        // whose content is no record leaves the typed title "kept" in place.
        QTest::newRow("not Base64") << QStringLiteral("%%%") << QString();
        QTest::newRow("Base64 of no record")
            << QString::fromLatin1(QByteArray("plain words").toBase64()) << QStringLiteral("kept");
    }
    void importOfNoRecord()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, title);
        openMap({});
        TShortcutSettings *editor = openEditor(nullptr);
        lineEdit(editor, "FTitle")->setText(QStringLiteral("kept"));
        // The typed title is marked as not a change, so the form counts as unedited when the
        // import runs.
        editor->setDataChange(false);
        Tx::copyString(clipboard);
        editor->ShortcutImport();
        QCOMPARE(lineEdit(editor, "FTitle")->text(), title);
    }

    void duplicate()
    {
        // Duplicating is tested on the second record, id 1, because id 0 cannot be duplicated.
        openMap({ newShortcut({ { "title", QStringLiteral("zero") } }),
                  newShortcut({ { "title", QStringLiteral("one") },
                                { "colorauto", on },
                                { "afteractionnothing", on } }) });
        QTRY_COMPARE(tiles().size(), 2);
        TShortcutSettings *editor = openEditor(tiles()[1]);
        const QString source = storedRecords()[1];
        // The duplicate is appended as record 2 with the same title and settings, while the source
        // stays byte for byte as it was. An information box with message 91 confirms it.
        editor->ShortcutDuplicate();
        auto *info = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QVERIFY(info);
        QCOMPARE(info->Msg()->text(), App::msg(91));
        const QStringList stored = storedRecords();
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[1], source);
        QCOMPARE(TJson(stored[2]).DataGet(QStringLiteral("title")), QStringLiteral("one"));
        QCOMPARE(TJson(stored[2]).DataGet(QStringLiteral("afteractionnothing")), on);
        // After duplicating, the editor stays open but now edits the copy with id 2.
        QCOMPARE(editor->CurShortcut()->Id(), 2);
        QVERIFY(editor->isVisible());

        // The editor now stands for the copy: deleting removes the copy, not the source.
        editor->CommandExecute(QString(), QStringLiteral("deleteshortcutnow"), QString());
        QCOMPARE(storedRecords().size(), 2);
        QCOMPARE(storedRecords()[1], source);
    }

    // Row "id 0" opens the first record and row "id 1" the second; only the second has Duplicate
    // enabled.
    void duplicateNeedsIdAboveZero_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("id 0") << 0 << false;
        QTest::newRow("id 1") << 1 << true;
    }
    void duplicateNeedsIdAboveZero()
    {
        QFETCH(int, tile);
        QFETCH(bool, enabled);
        openMap({ newShortcut({ { "title", QStringLiteral("zero") } }),
                  newShortcut({ { "title", QStringLiteral("one") } }) });
        QTRY_COMPARE(tiles().size(), 2);
        TShortcutSettings *editor = openEditor(tiles()[tile]);
        QCOMPARE(button(editor, "FBtnDuplicate")->isEnabled(), enabled);
    }

    void deleteAsksFirst()
    {
        openMap({ newShortcut({ { "title", QStringLiteral("zero") } }),
                  newShortcut({ { "title", QStringLiteral("one") } }) });
        QTRY_COMPARE(tiles().size(), 2);
        TShortcutSettings *editor = openEditor(tiles()[0]);
        // The Delete button first asks with message 18. Return answers it without deleting: the
        // editor comes back and both records stay.
        button(editor, "FRecordDelete")->click();
        QVERIFY(qobject_cast<TDialogBox *>(App::ModalGetCurrent()));
        QCOMPARE(alertText(), App::msg(18));
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_COMPARE(App::ModalGetCurrent(), editor);
        QCOMPARE(storedRecords().size(), 2);

        // The command deletes the first record directly and closes the editor, which leaves only
        // "one".
        editor->CommandExecute(QString(), QStringLiteral("deleteshortcutnow"), QString());
        QTRY_VERIFY(!App::ModalGetCurrent());
        QCOMPARE(storedRecords().size(), 1);
        QCOMPARE(TJson(storedRecords()[0]).DataGet(QStringLiteral("title")), QStringLiteral("one"));
    }

    void colours()
    {
        // A manual colour with an alpha component, stored as "#80123456", is shown by its text in
        // the picker.
        openMap({ newShortcut({ { "title", QStringLiteral("t") },
                                { "colormanual", on },
                                { "afteractionnothing", on },
                                { "colorfinal", QStringLiteral("#80123456") } }) });
        TShortcutSettings *editor = openEditor(tiles().first());
        auto *picker = editor->findChild<TColorPicker *>(QStringLiteral("FColorChoose"));
        QCOMPARE(picker->currentText(), QStringLiteral("#80123456"));
        // Choosing "Cyan" in the picker is stored as "Aqua".
        picker->setCurrentIndex(picker->findText(QStringLiteral("Cyan")));
        QVERIFY(editor->DataChange());
        QVERIFY(editor->RecordSave(QString()));
        QCOMPARE(TJson(storedRecords()[0]).DataGet(QStringLiteral("colorfinal")),
                 QStringLiteral("Aqua"));
    }

    // The empty colour shows in the user's language and is stored as ever.
    void noColourInFrench()
    {
        // The empty colour entry, index 0, shows message 163 in French. Choosing it stores "Null"
        // whatever the interface language.
        App::IniWrite(QStringLiteral("LanguageId"), QStringLiteral("french"));
        openMap({ newShortcut({ { "title", QStringLiteral("t") },
                                { "colormanual", on },
                                { "afteractionnothing", on },
                                { "colorfinal", QStringLiteral("Red") } }) });
        TShortcutSettings *editor = openEditor(tiles().first());
        auto *picker = editor->findChild<TColorPicker *>(QStringLiteral("FColorChoose"));
        QCOMPARE(picker->itemText(0), App::msg(163));
        picker->setCurrentIndex(0);
        QVERIFY(editor->RecordSave(QString()));
        QCOMPARE(TJson(storedRecords()[0]).DataGet(QStringLiteral("colorfinal")),
                 QStringLiteral("Null"));
    }

    // This save is for a new record while the map already holds "kept".
    void failedSaveKeepsTheForm()
    {
        openMap({ newShortcut({ { "title", QStringLiteral("kept") } }) });
        TShortcutSettings *editor = openEditor(nullptr);
        lineEdit(editor, "FTitle")->setText(QStringLiteral("changed"));
        // A folder where the map file was: nothing can be written there.
        QVERIFY(QFile::remove(mapPath()));
        QVERIFY(QDir().mkpath(mapPath()));
        QVERIFY(!editor->RecordSave(QString()));
        QCOMPARE(alertText(), App::msg(158));
        QVERIFY(editor->isVisible());
        QVERIFY(editor->DataChange());
        QCOMPARE(lineEdit(editor, "FTitle")->text(), QStringLiteral("changed"));

        // Once the place can be written again, saving stores the new record once.
        QVERIFY(QDir(mapPath()).removeRecursively());
        QVERIFY(editor->RecordSave(QString()));
        const QStringList stored = storedRecords();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(TJson(stored[0]).DataGet(QStringLiteral("title")), QStringLiteral("kept"));
        QCOMPARE(TJson(stored[1]).DataGet(QStringLiteral("title")), QStringLiteral("changed"));
    }

    // The map's folder removed while the map is open: the next save puts the whole map back.
    void removedFolderSavedAgain()
    {
        openMap({ newShortcut({ { "title", QStringLiteral("kept") } }) });
        TShortcutSettings *editor = openEditor(nullptr);
        QLineEdit *title = lineEdit(editor, "FTitle");
        title->setFocus();
        QTest::keyClicks(title, QStringLiteral("new"));
        // Removes the folder that holds the map while the editor has typed text in it.
        QVERIFY(QDir(QFileInfo(mapPath()).path()).removeRecursively());
        // Return saves anyway: the folder and map file are created again with both the old record
        // and the new one, and the form is no longer marked as changed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!editor->DataChange());
        const QStringList stored = storedRecords();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(TJson(stored[0]).DataGet(QStringLiteral("title")), QStringLiteral("kept"));
        QCOMPARE(TJson(stored[1]).DataGet(QStringLiteral("title")), QStringLiteral("new"));
    }

    // A delete that cannot be stored says so; the editor stays on the record, and deleting
    // again once the map can be written deletes it once.
    void failedDeleteSaysSo()
    {
        openMap({ newShortcut({ { "title", QStringLiteral("one") } }),
                  newShortcut({ { "title", QStringLiteral("two") } }) });
        TShortcutSettings *editor = openEditor(tiles().first());
        // Keeps the file's bytes so the map can be put back after the failed delete.
        const QByteArray stored = readBytes(mapPath());
        QVERIFY(QFile::remove(mapPath()));
        QVERIFY(QDir().mkpath(mapPath()));
        // With a folder in place of the file, the delete cannot be written. The command shows
        // message 170 and the editor stays open on "one", not closing.
        editor->CommandExecute(QString(), QStringLiteral("deleteshortcutnow"), QString());
        QCOMPARE(alertText(), App::msg(170));
        QVERIFY(editor->isVisible() && !editor->Closing());
        QCOMPARE(lineEdit(editor, "FTitle")->text(), QStringLiteral("one"));

        QVERIFY(QDir(mapPath()).removeRecursively());
        QVERIFY(writeBytes(mapPath(), stored));
        // Once the original bytes are back, the same command deletes "one" a single time and
        // leaves "two".
        editor->CommandExecute(QString(), QStringLiteral("deleteshortcutnow"), QString());
        QCOMPARE(storedRecords().size(), 1);
        QCOMPARE(TJson(storedRecords()[0]).DataGet(QStringLiteral("title")), QStringLiteral("two"));
    }

    // The editor open on a new shortcut with a title typed; meanwhile another program writes
    // the map with two other shortcuts; Return saves: all three are in the file, and one line
    // tells the user.
    void saveKeepsWhatAnotherProgramWrote()
    {
        openMap({});
        // Clicking the new-shortcut tile opens the editor as the current modal.
        newShortcutTile()->selfClick(nullptr);
        auto *editor = qobject_cast<TShortcutSettings *>(App::ModalGetCurrent());
        QVERIFY(editor);
        QLineEdit *title = lineEdit(editor, "FTitle");
        title->setFocus();
        QTest::keyClicks(title, QStringLiteral("mine"));
        // Writes two records to the map file from outside the window after the editor was opened,
        // so the window's copy of the map is out of date.
        writeMapElsewhere(mapPath(),
                          { newShortcut({ { "title", QStringLiteral("one") } }),
                            newShortcut({ { "title", QStringLiteral("two") } }) });

        // The save reads the file again and appends the new record after the two it found, in the
        // file's order. One message box then tells the user the map was written elsewhere.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(
            storedTitles(mapPath()),
            QStringList({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("mine") }));
        QTRY_COMPARE(openBoxTexts(), QStringList { writtenElsewhereText() });
        // Return dismisses that box. The editor has already closed, and the view reloads to three
        // tiles.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!App::ModalGetCurrent());
        QTRY_COMPARE(tiles().size(), 3);
    }

    // Each change of the editor is made to what another program left in the file, which
    // reordered it and added a shortcut: a changed or deleted shortcut is found again by its
    // text; one that the other program changed too is kept, and the change saved as new.
    void changesFindTheirShortcutAgain_data()
    {
        // The map starts as "a b" and the editor is on the second tile, "b". Example row "save
        // change": the other program left "b x a", "b" is found first by its text, and the change
        // replaces it, giving "mine x a". Example row "changed there too": the other program left
        // "a y", "b" is no longer found, so "mine" is appended as new.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("elsewhere");
        QTest::addColumn<QStringList>("stored");
        const auto list = [](const char *titles) {
            return QString::fromLatin1(titles).split(QLatin1Char(' '));
        };
        // A new record is appended after everything the other program wrote.
        QTest::newRow("save new") << QStringLiteral("new") << list("b x a") << list("b x a mine");
        QTest::newRow("save change")
            << QStringLiteral("change") << list("b x a") << list("mine x a");
        QTest::newRow("change of a shortcut changed there too")
            << QStringLiteral("change") << list("a y") << list("a y mine");
        // The duplicate is appended as a copy of "b", which is found again at its new position.
        QTest::newRow("duplicate")
            << QStringLiteral("duplicate") << list("b x a") << list("b x a b");
        // Delete removes "b" where the other program moved it, and leaves the record it added.
        QTest::newRow("delete") << QStringLiteral("delete") << list("b x a") << list("x a");
    }
    void changesFindTheirShortcutAgain()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, elsewhere);
        QFETCH(QStringList, stored);
        openMap({ newShortcut({ { "title", QStringLiteral("a") } }),
                  newShortcut({ { "title", QStringLiteral("b") } }) });
        // Only the "new" row opens an empty form; the others edit "b".
        TShortcutSettings *editor =
            openEditor(action == QStringLiteral("new") ? nullptr : tiles()[1]);
        QVERIFY(editor);
        QStringList records;
        for (const QString &title : std::as_const(elsewhere))
            records.append(newShortcut({ { "title", title } }));
        writeMapElsewhere(mapPath(), records);

        if (action == QStringLiteral("duplicate")) {
            editor->ShortcutDuplicate();
        } else if (action == QStringLiteral("delete")) {
            editor->CommandExecute(QString(), QStringLiteral("deleteshortcutnow"), QString());
        } else {
            QLineEdit *title = lineEdit(editor, "FTitle");
            title->setFocus();
            // The whole title is selected, so the typed text replaces "b" instead of being added
            // to it.
            title->selectAll();
            QTest::keyClicks(title, QStringLiteral("mine"));
            QTest::keyClick(title, Qt::Key_Return);
        }
        QCOMPARE(storedTitles(mapPath()), stored);
        // In every row the user is told that the map was written elsewhere.
        QTRY_VERIFY(openBoxTexts().contains(writtenElsewhereText()));
    }

    // Another program replaced the map by bytes that are no map: the save writes nothing and
    // says so, and the editor keeps what was typed.
    void saveOverAFileThatIsNoMapAnyMore()
    {
        openMap({ newShortcut({ { "title", QStringLiteral("kept") } }) });
        TShortcutSettings *editor = openEditor(nullptr);
        QLineEdit *title = lineEdit(editor, "FTitle");
        title->setFocus();
        QTest::keyClicks(title, QStringLiteral("mine"));
        // Bytes that are not a map are written over the map file while the editor holds typed
        // text.
        const QByteArray garbage =
            readBytes(QStringLiteral(KEYLOFT_TEST_DATA "/maps/garbage.keyloft"));
        QVERIFY(writeBytes(mapPath(), garbage));

        // The save writes nothing: the file keeps the same bytes. The alert shows MapNoLongerAMap
        // with [p1] replaced by the map's file name, and the editor stays open with the typed
        // title and its change flag.
        QTest::keyClick(title, Qt::Key_Return);
        QCOMPARE(readBytes(mapPath()), garbage);
        QCOMPARE(alertText(),
                 App::msg(Msg::MapNoLongerAMap)
                     .replace(QStringLiteral("[p1]"), QStringLiteral("test.keyloft")));
        QVERIFY(editor->isVisible() && !editor->Closing());
        QVERIFY(editor->DataChange());
        QCOMPARE(title->text(), QStringLiteral("mine"));
    }

    void textButtons()
    {
        // The recording opener makes the program write whatever it would open into the file named
        // by Opened(), so nothing is launched.
        const RecordingOpener opener(*m_home);
        const QString opened = opener.Opened();
        openMap({});
        TShortcutSettings *editor = openEditor(nullptr);
        TMemo *clip = memo(editor, "FClipboardPasteText");
        TMemo *content = memo(editor, "FLocalFileContent");
        Tx::copyString(QStringLiteral("from the clipboard"));
        // The local-file paste button fills only the local-file content; the clipboard-text memo
        // stays empty.
        editor->TextPaste(button(editor, "FLocalFilePasteText"));
        QCOMPARE(content->Text(), QStringLiteral("from the clipboard"));
        QVERIFY(clip->Text().isEmpty());
        // With an empty clipboard, pasting keeps the text already in the field.
        Tx::copyString(QString());
        editor->TextPaste(button(editor, "FLocalFilePasteText"));
        QCOMPARE(content->Text(), QStringLiteral("from the clipboard"));

        clip->setText(QStringLiteral("Built for {OS}"));
        // The switch replaces {OS} with its value and a second press puts the placeholder back.
        // The button of another field, FOpen, leaves this memo alone.
        editor->SwitchParameters(button(editor, "FClipboardPasteSwitchParameters"));
        QCOMPARE(clip->Text(), QStringLiteral("Built for OS-LINUX"));
        QVERIFY(!clip->Text().contains(QLatin1Char('{')));
        editor->SwitchParameters(button(editor, "FClipboardPasteSwitchParameters"));
        QCOMPARE(clip->Text(), QStringLiteral("Built for {OS}"));
        editor->SwitchParameters(button(editor, "FOpenSwitchParameters"));
        QCOMPARE(clip->Text(), QStringLiteral("Built for {OS}"));

        // Help goes through the opener. The recorded text is a path that, made canonical, is the
        // built English page for this editor.
        editor->ShowHelp();
        QTRY_VERIFY(QFile::exists(opened));
        QVERIFY(!builtPage(QStringLiteral("help/en/shortcut-editor.html")).isEmpty());
        QCOMPARE(QFileInfo(QString::fromUtf8(readBytes(opened))).canonicalFilePath(),
                 builtPage(QStringLiteral("help/en/shortcut-editor.html")));
    }

    void memoSizes()
    {
        openMap({});
        TShortcutSettings *editor = openEditor(nullptr);
        TMemo *clip = memo(editor, "FClipboardPasteText");
        clip->setFocus();
        // The clipboard memo grows to 300 pixels while it has focus and shrinks back to 80 once
        // focus leaves.
        QTRY_COMPARE(clip->height(), 300);
        TMemo *targets = memo(editor, "FOpen");
        targets->setFocus();
        QTRY_COMPARE(clip->height(), 80);
        // Waits one fade and a little more, so a field that grows on focus would already have
        // grown; FOpen stays 80 pixels high.
        QTest::qWait(TModal::FadeMs + 100); // a growing field would have grown by now
        QCOMPARE(targets->height(), 80);

        // Typing stops at 270 characters; a longer stored text is taken whole.
        TMemo *info = memo(editor, "FShowInfoContent");
        info->setFocus();
        // Typing 280 characters is cut off at 270, but setText takes 300 characters whole.
        QTest::keyClicks(info, QString(280, QLatin1Char('a')));
        QCOMPARE(info->Text().size(), 270);
        info->setText(QString(300, QLatin1Char('b')));
        QCOMPARE(info->Text().size(), 300);
    }

    // A new shortcut built in the window shows as a tile after the refresh and runs.
    void newShortcutEndToEnd()
    {
        const RecordingOpener opener(*m_home);
        const QString opened = opener.Opened();
        openMap({});
        QVERIFY(tiles().isEmpty());

        // The same route a user takes: the new-shortcut tile opens the editor, and the form is
        // filled through its controls.
        newShortcutTile()->selfClick(nullptr);
        auto *editor = qobject_cast<TShortcutSettings *>(App::ModalGetCurrent());
        QVERIFY(editor);
        QTest::keyClicks(lineEdit(editor, "FTitle"), QStringLiteral("Project wiki"));
        checkBox(editor, "FClipboardPasteDo")->setChecked(true);
        memo(editor, "FClipboardPasteText")->setText(QStringLiteral("copied text"));
        checkBox(editor, "FOpenDo")->setChecked(true);
        memo(editor, "FOpen")->setText(QStringLiteral("https://example.org/wiki"));
        // Without this choice, "after action minimize" would stay on as the new-record default.
        radio(editor, "FAfterActionNothing")->setChecked(true);
        button(editor, "FRecordSave")->click();
        QTRY_VERIFY(!App::ModalGetCurrent());
        QTRY_COMPARE(tiles().size(), 1);

        TShortcut *tile = tiles().first();
        QCOMPARE(tile->Title(), QStringLiteral("Project wiki"));
        // A click inside the new tile runs it. The clipboard gets the text and the URL goes to the
        // opener, both asynchronously.
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(150, 25));
        QTRY_COMPARE(Tx::ClipboardRead(), QStringLiteral("copied text"));
        QTRY_COMPARE(readBytes(opened), QByteArray("https://example.org/wiki"));
    }

    // In every language the form takes the box's width: long captions wrap whole, and a
    // focused field never scrolls the form sideways.
    void formFitsTheBox_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << QStringLiteral("english");
        QTest::newRow("french") << QStringLiteral("french");
    }
    void formFitsTheBox()
    {
        QFETCH(QString, language);
        App::IniWrite(QStringLiteral("LanguageId"), language);
        // The full record is loaded so that every optional part of the form is shown.
        openMap({ fullRecord() });
        TShortcutSettings *editor = openEditor(tiles().first());
        QScrollArea *container = editor->Container();
        QWidget *form = container->widget();
        // The clipboard memo is grown to its focused height first, so the check covers the form at
        // its tallest.
        memo(editor, "FClipboardPasteText")->setFocus();
        QTRY_COMPARE(memo(editor, "FClipboardPasteText")->height(), 300);
        QVERIFY(TestPixels::waitShown(editor));
        // The form fits the viewport's width and there is nothing to scroll sideways.
        QVERIFY(form->width() <= container->viewport()->width());
        QCOMPARE(container->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(form->x(), 0);
        // Each visible control whose height depends on its width must be tall enough for its
        // current width, which shows that wrapped captions are not clipped. Its right edge must
        // also lie inside the form.
        for (QWidget *control : form->findChildren<QWidget *>()) {
            if (!control->isVisible() || !control->hasHeightForWidth())
                continue;
            QVERIFY2(control->height() >= control->heightForWidth(control->width()),
                     qPrintable(control->objectName()));
            QVERIFY2(control->geometry().right() < form->width(),
                     qPrintable(control->objectName()));
        }
    }

    // The editor empty and filled, for looking at: renders/ in the build folder.
    void renders_data() { addRenderLanguageRows(); }
    // Each language row from addRenderLanguageRows() gives a language and a file-name suffix for
    // the pictures.
    void renders()
    {
        QFETCH(QString, language);
        QFETCH(QString, suffix);
        App::IniWrite(QStringLiteral("LanguageId"), language);
        openMap({ fullRecord() });
        const QString folder = renderFolder();
        QImage image;
        // Grabs the whole window, keeps the image in the shared image for the pixel checks that
        // follow, and saves it as a PNG whose name is built from the picture name and the row's
        // suffix.
        const auto save = [&](const QString &name) {
            const QPixmap picture = m_window->grab();
            image = picture.toImage();
            return picture.save(folder + QStringLiteral("/shortcut-editor-") + name + suffix
                                + QStringLiteral(".png"));
        };
        const auto placeIn = [this](const QWidget *widget) {
            return TestPixels::placeIn(widget, m_window.get());
        };
        // What the title field shows: black text, or only white.
        const auto titleInk = [&](TShortcutSettings *editor) {
            // Counts black pixels inside the title field, with a 6 by 4 pixel margin cut off,
            // using a colour tolerance of 96.
            return TestPixels::ofColour(
                image, placeIn(lineEdit(editor, "FTitle")).adjusted(6, 4, -6, -4), Qt::black, 96);
        };
        TShortcutSettings *empty = openEditor(nullptr);
        QVERIFY(TestPixels::waitShown(empty));
        QVERIFY(save(QStringLiteral("new")));
        // The box's frame has no gaps, and its close button shows more than 30 dark pixels.
        QCOMPARE(TestPixels::frameGaps(image, placeIn(empty->Box())), 0);
        QVERIFY(TestPixels::ofColour(image, placeIn(empty->GetBtnClose()), Qt::black, 128) > 30);
        // The empty form's title shows fewer than 20 black pixels, while the filled one shows more
        // than 50.
        QVERIFY(titleInk(empty) < 20);
        empty->CloseMe(QString());
        QTRY_VERIFY(!App::ModalGetCurrent());
        TShortcutSettings *filled = openEditor(tiles().first());
        QVERIFY(TestPixels::waitShown(filled));
        QVERIFY(save(QStringLiteral("filled")));
        QCOMPARE(TestPixels::frameGaps(image, placeIn(filled->Box())), 0);
        QVERIFY(titleInk(filled) > 50);
        // The picker shows a swatch of the chosen colour.
        QVERIFY(TestPixels::ofColour(image, placeIn(filled->findChild<TColorPicker *>()),
                                     QColor(0x2F, 0x4F, 0x4F), 8)
                > 100);
        // The viewport and button strip rectangles and the top-of-form image are kept so they can
        // be compared after scrolling.
        const QRect viewport = placeIn(filled->Container()->viewport());
        const QRect buttons = placeIn(filled->RecordButtons());
        const QImage top = image;
        QScrollBar *scroll = filled->Container()->verticalScrollBar();
        // Scrolls to the middle and then to the end, saving a picture each time.
        scroll->setValue(scroll->maximum() / 2);
        QVERIFY(save(QStringLiteral("filled-middle")));
        scroll->setValue(scroll->maximum());
        QVERIFY(save(QStringLiteral("filled-end")));
        // The form moves under the strip of record buttons, which stays.
        QVERIFY(image.copy(viewport) != top.copy(viewport));
        // After scrolling, the viewport's pixels differ from the first picture while the button
        // strip is identical and still has dark text.
        QCOMPARE(image.copy(buttons), top.copy(buttons));
        QVERIFY(TestPixels::ofColour(image, buttons, Qt::black, 96) > 60);
    }

private:
    QString mapPath() const { return m_home->file(QStringLiteral("maps/test.keyloft")); }

    // Writes the records as a fresh map file, opens a main window on it, and waits until a map is
    // current and one tile is shown per record. Failures stop the calling test at the failing
    // check.
    void openMap(const QStringList &records)
    {
        writeOwnMap(mapPath(), records);
        m_window = std::make_unique<TFmainform>(QStringList { mapPath() });
        QVERIFY(!m_window->StartFailed());
        QTRY_VERIFY(m_window->MapCur());
        QTRY_COMPARE(tiles().size(), records.size());
    }

    QList<TShortcut *> tiles() const { return TestMapWindow::tiles(m_window.get()); }

    // Returns the view's menu tile whose id is "shortcutnew", or nullptr if the view has none.
    TMenuMain *newShortcutTile() const
    {
        for (TMenuMain *tile : m_window->ViewContent()->findChildren<TMenuMain *>()) {
            if (tile->IdString() == QStringLiteral("shortcutnew"))
                return tile;
        }
        return nullptr;
    }

    // The records stored in the map file, in their order.
    QStringList storedRecords() const
    {
        // Reads a new TMap from disk on every call, so it reflects what was actually written and
        // not the window's copy. The records sit under the keys "0" to listcount-1, and a
        // listcount that Tx::intValue cannot read counts as zero records.
        const TMap map(mapPath());
        QStringList records;
        const int count = Tx::intValue(map.DataGet(QStringLiteral("listcount")), 0);
        for (int i = 0; i < count; ++i)
            records.append(map.DataGet(QString::number(i)));
        return records;
    }

    // The texts of the message boxes open over the window, from the lowest.
    QStringList openBoxTexts() const
    {
        QStringList texts;
        // Boxes that are already closing are skipped, so a box just dismissed is not counted.
        for (const TDialogBox *box : m_window->findChildren<TDialogBox *>()) {
            if (!box->Closing())
                texts.append(box->Msg()->text());
        }
        return texts;
    }

    static QString writtenElsewhereText()
    {
        return App::msg(Msg::MapWrittenElsewhere)
            .replace(QStringLiteral("[p1]"), QStringLiteral("test.keyloft"));
    }

    static QString alertText()
    {
        // Empty when the current modal is not a dialog box, for example when it is the editor
        // itself.
        auto *box = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        return box ? box->Msg()->text() : QString();
    }

    static QLineEdit *lineEdit(TShortcutSettings *editor, const char *name)
    {
        return editor->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    static QCheckBox *checkBox(TShortcutSettings *editor, const char *name)
    {
        return editor->findChild<QCheckBox *>(QString::fromLatin1(name));
    }
    static TMemo *memo(TShortcutSettings *editor, const char *name)
    {
        return editor->findChild<TMemo *>(QString::fromLatin1(name));
    }
    static TMyButtonStd *button(TShortcutSettings *editor, const char *name)
    {
        return editor->findChild<TMyButtonStd *>(QString::fromLatin1(name));
    }
    static QRadioButton *radio(TShortcutSettings *editor, const char *name)
    {
        return editor->findChild<QRadioButton *>(QString::fromLatin1(name));
    }

    // Checks the four tool buttons in a fixed order, so the list can be compared to an expected
    // list directly. The lookup assumes each button exists in the editor.
    static QStringList enabledTools(TShortcutSettings *editor)
    {
        QStringList names;
        for (const char *name :
             { "FBtnDuplicate", "FBtnExport", "FBtnCopyCommand", "FBtnImport" }) {
            if (editor->findChild<TMyButtonStd *>(QString::fromLatin1(name))->isEnabled())
                names.append(QString::fromLatin1(name));
        }
        return names;
    }

    static QStringList shownRecordButtons(TShortcutSettings *editor)
    {
        QStringList names;
        // Lists the visible buttons of the record strip in child order; widgets of other types in
        // the strip are skipped.
        for (QObject *child : editor->RecordButtons()->children()) {
            auto *button = qobject_cast<TMyButtonStd *>(child);
            if (button && button->isVisible())
                names.append(button->objectName());
        }
        return names;
    }

    // Made in init and destroyed in cleanup after the window.
    std::unique_ptr<TestMainWindowHome> m_home;
    // Made by openMap and destroyed before the home it reads from.
    std::unique_ptr<TFmainform> m_window;
};

QTEST_MAIN(TestShortcutSettings)
#include "tst_shortcutsettings.moc"
