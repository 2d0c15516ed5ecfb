// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RecordingOpener.h"
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "documents/cMap.h"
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
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMemo.h"
#include "toolkit/cMenuCombo.h"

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

const QString on = QStringLiteral("-1");

// A tile that leaves the window as it is after running, unless the pairs say otherwise.
QString record(const RecordPairs &pairs)
{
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
    void init() { m_home = std::make_unique<TestMainWindowHome>(); }
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    // Confirmation, security question and information box each take their own Return.
    void eachQuestionTakesItsOwnReturn()
    {
        const RecordingOpener opener(*m_home);
        const QString opened = opener.Opened();
        openMap({ record({ { "shortcut", QStringLiteral("F5") },
                           { "confirmationdialog", on },
                           { "localfileexecuteinbash", on },
                           { "localfilecontent", QStringLiteral("echo hi") },
                           { "localfileextension", QStringLiteral("txt") },
                           { "showinfo", on },
                           { "showinfocontent", QStringLiteral("Info seen") } }) },
                true);

        press(Qt::Key_F5);
        QVERIFY(openBoxText().startsWith(QStringLiteral("Run the shortcut")));
        press(Qt::Key_Return);
        QVERIFY(openBoxText().startsWith(
            App::msg(Msg::RunAsk).replace(QStringLiteral("[p1]"), QStringLiteral("Tile"))));
        QCOMPARE(tempFiles(), QStringList());
        press(Qt::Key_Return);
        QCOMPARE(openBoxText(), QStringLiteral("Info seen"));
        QTRY_VERIFY(QFileInfo::exists(opened));
        // Still there once every fade has ended.
        QTest::qWait(TModal::FadeMs + 100);
        QCOMPARE(openBoxText(), QStringLiteral("Info seen"));
        press(Qt::Key_Return);
        QTRY_VERIFY(!App::ModalGetCurrent());
    }

    void returnOnSaveShowsTheAlert()
    {
        openMap({}, false);
        TShortcutSettings *editor = openEditor(nullptr);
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
        TShortcutSettings *editor = openEditor(tiles().first());
        auto *details = editor->findChild<QLineEdit *>(QStringLiteral("FDetails"));
        details->setFocus();
        type(QStringLiteral(" and typed"));
        QVERIFY(editor->DataChange());
        press(Qt::Key_Escape);
        QCOMPARE(openPanel(), static_cast<TModal *>(editor));
        QCOMPARE(details->text(), QStringLiteral("stored"));
        QVERIFY(!editor->DataChange());
        press(Qt::Key_Escape);
        QVERIFY(editor->Closing());
    }

    void escapeInTheNewPasswordDialog()
    {
        openMap({}, false);
        TJson command;
        command.DataSet(QStringLiteral("targetname"), m_window->objectName());
        command.DataSet(QStringLiteral("procname"), QStringLiteral("passwordcurset"));
        auto *dialog = new TPasswordSet(m_window.get(), command.JSonString());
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
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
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
        details->setText(QStringLiteral("changed"));
        editor->findChild<QWidget *>(control)->setFocus();
        press(Qt::Key(key));
        // A key field names the key once the press has ended.
        if (control == QStringLiteral("FShortcut"))
            QTRY_COMPARE(editor->findChild<QLineEdit *>(control)->text(), outcome);
        if (outcome == QStringLiteral("saved")) {
            QVERIFY(editor->Closing());
            QCOMPARE(TJson(TMap(mapPath()).DataGet(QStringLiteral("0")))
                         .DataGet(QStringLiteral("details")),
                     QStringLiteral("changed"));
            return;
        }
        QCOMPARE(openPanel(), static_cast<TModal *>(editor));
        QCOMPARE(details->text(),
                 outcome == QStringLiteral("reverted") ? QStringLiteral("stored")
                                                       : QStringLiteral("changed"));
        QCOMPARE(editor->DataChange(), outcome != QStringLiteral("reverted"));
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
        type(QStringLiteral("d"));
        press(Qt::Key_Return);
        QCOMPARE(openBoxText(), App::msg(150));
        type(QStringLiteral("zz"));
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        press(Qt::Key_Backtab);
        QCOMPARE(title->text(), QString());
        QCOMPARE(details->text(), QStringLiteral("d"));
        QCOMPARE(openBoxText(), App::msg(150));
        press(Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), title);
        QCOMPARE(openPanel(), static_cast<TModal *>(editor));
        type(QStringLiteral("ok"));
        QCOMPARE(title->text(), QStringLiteral("ok"));
    }

    // The Return that unlocks a map does not also run the map's tile bound to Return.
    void returnThatUnlocksRunsNothing()
    {
        Tx::copyString(QStringLiteral("before"));
        writeMap({ record({ { "shortcut", QStringLiteral("RETURN") },
                            { "clipboardpastedo", on },
                            { "clipboardpastetext", QStringLiteral("ran") } }) },
                 false, QStringLiteral("s3cret"));
        start();
        QTRY_VERIFY(qobject_cast<TPasswordGet *>(App::ModalGetCurrent()));
        type(QStringLiteral("s3cret"));
        press(Qt::Key_Return);
        QTRY_COMPARE(tiles().size(), 1);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("before"));
    }

    // At first start the language menu answers the keyboard; Escape cannot dismiss it there.
    void firstStartLanguageFromTheKeyboard()
    {
        App::IniWrite(QStringLiteral("LanguageId"), QString());
        start();
        QTRY_VERIFY(qobject_cast<TMenuCombo *>(openPanel()));
        press(Qt::Key_Escape);
        QVERIFY(qobject_cast<TMenuCombo *>(openPanel()));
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
        QTRY_COMPARE(openBoxText(),
                     App::msg(160).replace(QStringLiteral("[p1]"), QStringLiteral("keys.keyloft")));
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
        QTRY_VERIFY(m_window->ViewContent());
        QVERIFY(!m_window->ViewContent()->findChildren<TMenuMain *>().isEmpty());
        QVERIFY(!m_window->MapCur());
    }

    // The page keys scroll the columns when no panel is open.
    void pageKeysScrollTheView()
    {
        QStringList records;
        for (int i = 0; i < 60; ++i)
            records.append(record({}));
        openMap(records, false);
        QScrollBar *bar = m_window->View()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        press(Qt::Key_PageDown);
        QCOMPARE(bar->value(), bar->pageStep());
        press(Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        press(Qt::Key_PageUp);
        QCOMPARE(bar->value(), bar->maximum() - bar->pageStep());
        press(Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        openEditor(nullptr);
        press(Qt::Key_End);
        QCOMPARE(bar->value(), 0);
    }

private:
    QString mapPath() const { return m_home->file(QStringLiteral("maps/keys.keyloft")); }

    void writeMap(const QStringList &records, bool securityQuestions,
                  const QString &password = QString())
    {
        QDir().mkpath(m_home->file(QStringLiteral("maps")));
        TMap map(mapPath());
        for (const QString &text : records)
            map.UpdateShortcut(text);
        if (securityQuestions)
            map.DataSet(QStringLiteral("securitymessagesshow"), on);
        if (!password.isEmpty())
            QVERIFY(map.SetPassword(password));
        map.cleanupfileandsave();
        // The user's own map: its risky shortcuts were accepted once in its preview.
        ShortcutTrust::Accept(map, ShortcutTrust::Unseen(map));
    }

    void start()
    {
        m_window = std::make_unique<TFmainform>(QStringList { mapPath() });
        QVERIFY(!m_window->StartFailed());
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void openMap(const QStringList &records, bool securityQuestions)
    {
        writeMap(records, securityQuestions);
        start();
        QTRY_VERIFY(m_window->MapCur());
        // The columns in sight, at least: those far out of it are made as it scrolls.
        QTRY_COMPARE(tiles().isEmpty(), records.isEmpty());
    }

    QList<TShortcut *> tiles() const { return TestMapWindow::tiles(m_window.get()); }

    QStringList tempFiles() const { return QDir(App::TempPath()).entryList(QDir::Files); }

    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TFmainform> m_window;
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
