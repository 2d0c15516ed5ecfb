// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RecordingOpener.h"
#include "common/TestClick.h"
#include "common/TestClock.h"
#include "common/TestFiles.h"
#include "common/TestMainWindowHome.h"
#include "common/TestPixels.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "documents/cMap.h"
#include "editors/cAppSettingsEditor.h"
#include "localization/cLanguages.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/mainform.h"
#include "platform/cChoosers.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMenuCombo.h"
#include "toolkit/cMyButtonMenu.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cMyListCommand.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

// A key pressed where the keyboard is, as a user presses it.
void press(Qt::Key key)
{
    // On failure QVERIFY returns only from this helper, so the calling test records the failure
    // but runs on to its next line.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, key);
}

// True only when a button of that object name exists under the dialog and is visible; a missing
// name gives false rather than a crash. The tests use it to read which of Quit, Save and Cancel
// the bottom row offers.
bool shows(const TAppSettingsEditor *dialog, const char *button)
{
    const auto *found = dialog->findChild<TMyButtonStd *>(QString::fromLatin1(button));
    return found && found->isVisible();
}

} // namespace

// Each test gets a fresh home and clock from init; the main window is made later by start(),
// directly or through openFromTile, and every test body drives the dialog through the window's
// settings tile.
class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls init before every test function and every data row, so each row starts from a new
    // settings file and a clock it alone advances.
    void init()
    {
        m_home = std::make_unique<TestMainWindowHome>();
        m_clock = std::make_unique<TestClock>();
    }
    // Teardown runs in reverse of construction: the window, made last by start(), is destroyed
    // first, while the clock and home still exist.
    void cleanup()
    {
        m_window.reset();
        m_clock.reset();
        m_home.reset();
    }

    // The settings tile opens the dialog; on a screen 600 high it keeps 25 free.
    void opensFromTheSettingsTile()
    {
        // openFromTile gives nullptr if the tile never appears or the current modal is not this
        // editor, hence the check.
        TAppSettingsEditor *dialog = openFromTile();
        QVERIFY(dialog);
        QCOMPARE(dialog->Caption(), App::msg(40));
        QCOMPARE(dialog->Box()->size(), QSize(500, 575));
        // Every control that can take focus and is shown must carry an accessible name or have a
        // label as its buddy; the failing control's object name is printed.
        for (QWidget *control : dialog->Box()->findChildren<QWidget *>()) {
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisible())
                continue;
            // The search runs over every label of the whole dialog, not only the box, because a
            // buddy label may sit anywhere in it.
            const auto *buddy = [&]() -> QLabel * {
                for (QLabel *label : dialog->findChildren<QLabel *>())
                    if (label->buddy() == control)
                        return label;
                return nullptr;
            }();
            QVERIFY2(
                !QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty()
                    || buddy,
                qPrintable(control->objectName()));
        }
    }

    void escapeWritesNothing()
    {
        // Written before the dialog opens, so the dialog starts with the last-map choice selected.
        App::IniWrite(App::Setting::BootOption, QStringLiteral("1"));
        // A QPointer turns null once the dialog is deleted, which is what the later wait tests.
        QPointer<TAppSettingsEditor> dialog = openFromTile();
        // The snapshot is taken after opening, so only writes caused by Escape would show in the
        // comparison.
        const QByteArray before = readBytes(App::SettingsFilePath());
        QVERIFY(
            dialog->findChild<QRadioButton *>(QStringLiteral("FBootLoadLastFile"))->isChecked());
        QVERIFY(shows(dialog, "FRecordQuit") && !shows(dialog, "FRecordSave"));
        press(Qt::Key_Escape);
        // QTRY_VERIFY keeps processing events until the dialog is gone, allowing for a deletion
        // that happens later in the event loop.
        QTRY_VERIFY(!dialog);
        QCOMPARE(readBytes(App::SettingsFilePath()), before);
    }

    // A chosen folder shows Save and Cancel; Escape cancels back to the stored folder, Return
    // saves and the dialog stays open.
    void folderChoiceCancelledThenSaved()
    {
        const QString chosen = m_home->file(QStringLiteral("elsewhere"));
        TAppSettingsEditor *dialog = openFromTile();
        const QString stored = App::IniRead(App::Setting::DefaultPath);
        QVERIFY(!stored.isEmpty());
        auto *folder = dialog->findChild<QLabel *>(QStringLiteral("FDefaultpath"));
        QCOMPARE(folder->text(), stored);

        // An empty answer from the chooser counts as a cancelled choice: the label stays and no
        // change is pending.
        Choosers::setNextFileName(QString());
        clickButton(dialog, "FPathChoose");
        QVERIFY(!dialog->DataChange());

        Choosers::setNextFileName(chosen);
        clickButton(dialog, "FPathChoose");
        QCOMPARE(folder->text(), chosen);
        QVERIFY(shows(dialog, "FRecordSave") && shows(dialog, "FRecordCancel"));
        // With a change pending, Escape cancels the change, not the dialog: the label reverts and
        // Quit returns.
        press(Qt::Key_Escape);
        QCOMPARE(folder->text(), stored);
        QVERIFY(shows(dialog, "FRecordQuit"));

        Choosers::setNextFileName(chosen);
        clickButton(dialog, "FPathChoose");
        // Return saves the folder, yet the dialog stays the current modal with nothing pending.
        press(Qt::Key_Return);
        QCOMPARE(App::IniRead(App::Setting::DefaultPath), chosen);
        QCOMPARE(App::ModalGetCurrent(), dialog);
        QVERIFY(shows(dialog, "FRecordQuit") && !shows(dialog, "FRecordSave"));
    }

    void saveWritesWhatIsShown_data()
    {
        QTest::addColumn<QString>("boot");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<QString>("typedEmail");
        QTest::addColumn<QStringList>("stored"); // bootoption, bootfullfilepath, transparent,
                                                 // useremail
        QTest::newRow("given map, none chosen")
            << QStringLiteral("FBootLoadSpecificFile") << false << QString()
            << QStringList { QStringLiteral("2"), QString(), QStringLiteral("0"), QString() };
        QTest::newRow("last map, transparent, e-mail trimmed")
            << QStringLiteral("FBootLoadLastFile") << true << QStringLiteral("  ann@example.org ")
            << QStringList { QStringLiteral("1"), QString(), QStringLiteral("-1"),
                             QStringLiteral("ann@example.org") };
    }
    void saveWritesWhatIsShown()
    {
        QFETCH(QString, boot);
        QFETCH(bool, transparent);
        QFETCH(QString, typedEmail);
        QFETCH(QStringList, stored);
        TAppSettingsEditor *dialog = openFromTile();
        // Radio buttons and the check box are clicked at a fixed point inside them, as a mouse
        // user would.
        QTest::mouseClick(dialog->findChild<QRadioButton *>(boot), Qt::LeftButton, {},
                          QPoint(8, 8));
        if (transparent)
            QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("FTransparent")),
                              Qt::LeftButton, {}, QPoint(8, 8));
        auto *email = dialog->findChild<QLineEdit *>(QStringLiteral("FUserEmail"));
        // Focus goes to the field so that press() sends Return from there; keyClicks itself
        // targets the field directly.
        email->setFocus();
        QTest::keyClicks(email, typedEmail);
        // Every row makes at least one change, so Return means Save here.
        QVERIFY(dialog->DataChange());
        press(Qt::Key_Return);
        using App::Setting;
        // The list form of IniRead returns the values in the order asked, matching the order of
        // the stored column.
        QCOMPARE(App::IniRead({ Setting::BootOption, Setting::BootFullFilePath,
                                Setting::Transparent, Setting::UserEmail }),
                 stored);
    }

    // Settings that cannot be written say so; the form keeps the change, and Return stores it
    // once the file can be written again.
    void failedSaveKeepsTheForm()
    {
        TAppSettingsEditor *dialog = openFromTile();
        const QString path = App::SettingsFilePath();
        const QByteArray before = readBytes(path);
        // A folder where the file was: not even root can write the file there.
        QVERIFY(QFile::remove(path));
        // A folder is made at the settings file's own path, so the next write of settings fails.
        QVERIFY(QDir().mkpath(path));
        auto *email = dialog->findChild<QLineEdit *>(QStringLiteral("FUserEmail"));
        email->setFocus();
        QTest::keyClicks(email, QStringLiteral("ann@example.org"));
        press(Qt::Key_Return);
        // The failure shows as a message box that becomes the current modal, above the dialog.
        const auto *alert = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QVERIFY(alert);
        QCOMPARE(alert->Msg()->text(), App::msg(211));
        // Escape closes only the message box; the wait ends once the dialog is current again with
        // its change still pending.
        press(Qt::Key_Escape);
        QTRY_COMPARE(App::ModalGetCurrent(), dialog);
        QVERIFY(dialog->DataChange());
        QCOMPARE(email->text(), QStringLiteral("ann@example.org"));

        // The folder is removed and the earlier bytes restored, so the retry writes over an
        // ordinary file.
        QVERIFY(QDir(path).removeRecursively());
        QVERIFY(writeBytes(path, before));
        // A second later, so that the double-click guard lets the second Save through.
        m_clock->advance(1500);
        press(Qt::Key_Return);
        QVERIFY(!dialog->DataChange());
        QCOMPARE(App::IniRead(App::Setting::UserEmail), QStringLiteral("ann@example.org"));
    }

    // The form keeps as much room on the right as on the left, and the start-up map's line
    // takes room only once there is a map to name. Without $EMAIL, the e-mail field hints
    // nothing.
    void formLayout()
    {
        // The specific-map choice with no path means the path line stays hidden at first.
        App::IniWrite(App::Setting::BootOption, QStringLiteral("2"));
        App::IniWrite(App::Setting::BootFullFilePath, QString());
        TAppSettingsEditor *dialog = openFromTile();
        QVERIFY(dialog);
        QVERIFY(TestPixels::waitShown(dialog));
        const QWidget *form = dialog->findChild<QWidget *>(QStringLiteral("Form"));
        QVERIFY(form);
        for (const char *name : { "FUserEmail", "FAppLanguage", "FDefaultpath" }) {
            const QWidget *control = form->findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY(control && control->isVisible());
            const QRect place = control->geometry();
            // The right gap is the form width minus one minus the control's right edge; for a form
            // 460 wide and a control from 20 to 439, 460 - 1 - 439 = 20 equals the left edge.
            QCOMPARE(form->width() - 1 - place.right(), place.left());
        }
        auto *email = dialog->findChild<QLineEdit *>(QStringLiteral("FUserEmail"));
        QCOMPARE(email->placeholderText(), QString());

        const auto *last = dialog->findChild<QRadioButton *>(QStringLiteral("FBootLoadLastFile"));
        const auto *specific =
            dialog->findChild<QRadioButton *>(QStringLiteral("FBootLoadSpecificFile"));
        const auto *choose = dialog->findChild<TMyButtonStd *>(QStringLiteral("FBootFileChoose"));
        QVERIFY(specific->isChecked());
        // The usual gap is measured between the two radio buttons; with no map named, the choose
        // button keeps that same gap below the specific-map choice.
        const int usual = specific->geometry().top() - last->geometry().bottom();
        QCOMPARE(choose->geometry().top() - specific->geometry().bottom(), usual);
        // Once a map is chosen, its line comes between them.
        Choosers::setNextFileName(m_home->file(QStringLiteral("start.keyloft")));
        clickButton(dialog, "FBootFileChoose");
        auto *path = dialog->findChild<QLabel *>(QStringLiteral("FBootFileFullFilePath"));
        // Layout changes land through events, so both checks wait rather than read at once.
        QTRY_VERIFY(path->isVisible());
        QTRY_VERIFY(choose->geometry().top() - specific->geometry().bottom()
                    >= usual + path->height());
    }

    // The e-mail address is the creator of read-only maps; emptied, $EMAIL counts again.
    void emailFallsBackToTheEnvironment()
    {
        ScopedEnv email("EMAIL", "env@example.org");
        App::IniWrite(App::Setting::UserEmail, QStringLiteral("set@example.org"));
        // A stored address takes precedence over $EMAIL.
        QCOMPARE(App::UserEmail(), QStringLiteral("set@example.org"));
        TAppSettingsEditor *dialog = openFromTile();
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("FUserEmail"));
        QCOMPARE(field->text(), QStringLiteral("set@example.org"));
        // Emptied, the field shows what counts then.
        QCOMPARE(field->placeholderText(), QStringLiteral("env@example.org"));
        field->setFocus();
        field->selectAll();
        // Selecting all and pressing Delete empties the field, so Return stores an empty address
        // and App::UserEmail falls back to $EMAIL.
        press(Qt::Key_Delete);
        press(Qt::Key_Return);
        QCOMPARE(App::IniRead(App::Setting::UserEmail), QString());
        QCOMPARE(App::UserEmail(), QStringLiteral("env@example.org"));
    }

    // A language picked takes effect at once and closes the dialog; changes pending are lost.
    // The menu's Quit changes nothing.
    void language_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::newRow("french") << true;
        QTest::newRow("menu quit") << false;
    }
    void language()
    {
        QFETCH(bool, pick);
        QPointer<TAppSettingsEditor> dialog = openFromTile();
        // The ticked box leaves a change pending; the last line of the test checks that it was
        // never stored in either row.
        QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("FTransparent")),
                          Qt::LeftButton, {}, QPoint(8, 8));
        clickButton(dialog, "FAppLanguage");
        // The language button opens a combo menu as the current modal.
        auto *menu = qobject_cast<TMenuCombo *>(App::ModalGetCurrent());
        QVERIFY(menu);
        if (pick) {
            // Only direct children of the list are taken, so each entry is one language button of
            // the menu.
            const QList<TMyButtonMenu *> entries =
                menu->Menu()->List()->findChildren<TMyButtonMenu *>(Qt::FindDirectChildrenOnly);
            const auto french =
                std::find_if(entries.begin(), entries.end(), [](const TMyButtonMenu *entry) {
                    return entry->Title() == QStringLiteral("Français");
                });
            QVERIFY(french != entries.end());
            QTest::mouseClick(*french, Qt::LeftButton);
            QTRY_VERIFY(!dialog);
            QCOMPARE(App::IniRead(App::Setting::LanguageId), QStringLiteral("french"));
            // The loaded texts change at once: message 3 now reads "french".
            QCOMPARE(App::msg(3), QStringLiteral("french"));
        } else {
            // Escape closes the menu alone; the dialog comes back with the language unchanged and
            // its change still pending.
            press(Qt::Key_Escape);
            QTRY_COMPARE(App::ModalGetCurrent(), dialog.data());
            QCOMPARE(App::IniRead(App::Setting::LanguageId), QStringLiteral("english"));
            QVERIFY(dialog->DataChange());
        }
        QCOMPARE(App::IniRead(App::Setting::Transparent), QStringLiteral("0"));
    }

    void dataFolderOpensInTheFileManager()
    {
        // The path the file manager was asked to open is read back from the file named by
        // opener.Opened().
        RecordingOpener opener(*m_home);
        TAppSettingsEditor *dialog = openFromTile();
        clickButton(dialog, "FAppSystemFolder");
        // The expected folder is the private documents path with the product name appended, passed
        // through checkPath.
        const QString own =
            Tx::checkPath(Tx::getStdPath(Tx::getStdPath_::privatedocs) + App::ProductName);
        QVERIFY(Tx::dirExists(own));
        QTRY_COMPARE(QString::fromUtf8(readBytes(opener.Opened())), own);
    }

    // What the dialog saves decides the map the next start opens.
    void bootOptionAtTheNextStart_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("opened"); // "", "last" or "given"
        QTest::newRow("nothing") << QStringLiteral("FBootNothing") << QString();
        QTest::newRow("last map") << QStringLiteral("FBootLoadLastFile") << QStringLiteral("last");
        QTest::newRow("given map")
            << QStringLiteral("FBootLoadSpecificFile") << QStringLiteral("given");
    }
    void bootOptionAtTheNextStart()
    {
        QFETCH(QString, choice);
        QFETCH(QString, opened);
        const QString given = m_home->file(QStringLiteral("maps/given.keyloft"));
        const QString last = m_home->file(QStringLiteral("maps/last.keyloft"));
        // Each map is created holding one shortcut titled by its base name, "given" or "last", so
        // both are maps that a start can open.
        for (const QString &path : { given, last })
            TMap(path).UpdateShortcut(newShortcut({ { "title", QFileInfo(path).baseName() } }));
        // The first start opens the last map from its arguments, so that map is the one a last-map
        // start reopens.
        m_arguments = { last };
        TAppSettingsEditor *dialog = openFromTile();
        QTRY_COMPARE(m_window->MapCur() ? m_window->MapCur()->FullFilePath() : QString(), last);
        QTest::mouseClick(dialog->findChild<QRadioButton *>(choice), Qt::LeftButton, {},
                          QPoint(8, 8));
        if (opened == QStringLiteral("given")) {
            Choosers::setNextFileName(given);
            clickButton(dialog, "FBootFileChoose");
        }
        // Return saves the choice, then Escape closes the dialog, which by then has nothing
        // pending.
        press(Qt::Key_Return);
        press(Qt::Key_Escape);
        // The window is destroyed before the second start, so the second TFmainform starts as a
        // fresh run.
        m_window.reset();

        // With no arguments, only the saved boot option decides the map opened.
        m_arguments.clear();
        start();
        const QString expected = opened.isEmpty() ? QString()
            : opened == QStringLiteral("last")    ? last
                                                  : given;
        // The first view is built once the start map is chosen.
        QTRY_VERIFY(settingsTile());
        QCOMPARE(m_window->MapCur() ? m_window->MapCur()->FullFilePath() : QString(), expected);
    }

    // The dialog as it shows: the green frame whole, every visible button titled.
    void renders()
    {
        TAppSettingsEditor *dialog = openFromTile();
        QVERIFY(TestPixels::waitShown(dialog));
        const QPixmap picture = m_window->grab();
        // The grab is saved as a picture in the render folder before the checks run, so it can be
        // looked at even when a check fails.
        QVERIFY(picture.save(renderFolder() + QStringLiteral("/app-settings.png")));
        const QImage image = picture.toImage();
        const auto placeIn = [this](const QWidget *widget) {
            return TestPixels::placeIn(widget, m_window.get());
        };
        // A frame gap count of zero means the green frame around the box is drawn whole.
        QCOMPARE(TestPixels::frameGaps(image, placeIn(dialog->Box())), 0);
        for (const TMyButtonStd *button : dialog->findChildren<TMyButtonStd *>()) {
            // TestPixels::ofColour, given black and 96, must count more than 20 pixels inside each
            // visible button; a button whose title is not drawn fails and is named.
            if (button->isVisible())
                QVERIFY2(TestPixels::ofColour(image, placeIn(button), Qt::black, 96) > 20,
                         qPrintable(button->objectName()));
        }
        // The same count applies to the folder label, so its path text must be drawn too.
        const QWidget *folder = dialog->findChild<QLabel *>(QStringLiteral("FDefaultpath"));
        QVERIFY(TestPixels::ofColour(image, placeIn(folder), Qt::black, 96) > 20);
    }

private:
    // Built from m_arguments, which are empty unless a test sets them; a failed start is recorded,
    // but callers carry on after this returns.
    void start()
    {
        m_window = std::make_unique<TFmainform>(m_arguments);
        QVERIFY(!m_window->StartFailed());
    }
    // The tile is awaited for QTest::qWaitFor's default time; without it the result is nullptr,
    // and after the click the current modal is returned only if it is the editor.
    TAppSettingsEditor *openFromTile()
    {
        start();
        TMenuMain *tile = nullptr;
        if (!QTest::qWaitFor([&] { return (tile = settingsTile()) != nullptr; }))
            return nullptr;
        QTest::mouseClick(tile, Qt::LeftButton);
        return qobject_cast<TAppSettingsEditor *>(App::ModalGetCurrent());
    }
    // Gives nullptr until the main window has a view, and also while the settings tile is
    // disabled.
    TMenuMain *settingsTile() const
    {
        if (!m_window->ViewContent())
            return nullptr;
        for (TMenuMain *tile : m_window->ViewContent()->findChildren<TMenuMain *>()) {
            if (tile->IdString() == QStringLiteral("settings") && !tile->Disabled())
                return tile;
        }
        return nullptr;
    }
    // Buttons are found by object name anywhere under the dialog and are clicked through
    // clickPastGuard together with the test clock.
    void clickButton(TAppSettingsEditor *dialog, const char *name)
    {
        auto *button = dialog->findChild<TMyButtonStd *>(QString::fromLatin1(name));
        clickPastGuard(*m_clock, button);
    }

    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TFmainform> m_window;
    std::unique_ptr<TestClock> m_clock;
    // Passed to every window that start() makes; bootOptionAtTheNextStart fills it for the first
    // start and empties it for the second.
    QStringList m_arguments;
};

// QTEST_MAIN builds a full widget application, which these window and pixel tests need.
QTEST_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
