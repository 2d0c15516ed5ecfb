// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HeldWorkers.h"
#include "common/RecordingOpener.h"
#include "common/TestClick.h"
#include "common/TestClock.h"
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "common/TestLanguages.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestPixels.h"
#include "common/TestRecords.h"
#include "common/TestService.h"
#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cPasswordHash.h"
#include "documents/cRecordKeys.h"
#include "editors/cMapSettings.h"
#include "editors/cParameter.h"
#include "editors/cParametersManagement.h"
#include "editors/cPasswordGet.h"
#include "editors/cPasswordSet.h"
#include "editors/cShortcutSettings.h"
#include "execution/cParameters.h"
#include "execution/cTxClipboard.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cMyButtonLastFile.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "online/cHttp.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMyButtonStd.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using TestKeys::openBoxText;
using TestKeys::openPanel;
using TestKeys::type;

namespace {

using Prepare = std::function<void(TMap &)>;

// Builds one parameter record as the map stores it, a JSON object with a name and a value; used
// both to fill maps and to compare what storedParameters reads back.
QString param(const QString &name, const QString &value)
{
    return TJson::FromPairs({ { ParamKey::Name, name }, { ParamKey::Value, value } });
}

// Adds the parameters to the map, name and value by turns.
Prepare withParameters(const QStringList &pairs)
{
    // Pairs are read two at a time; a last name without a value is dropped, because i + 1 must
    // still be inside the list. Each pair adds its own record, so a name given twice becomes two
    // records.
    return [pairs](TMap &map) {
        for (int i = 0; i + 1 < pairs.size(); i += 2)
            map.UpdateParams(QString(), param(pairs.at(i), pairs.at(i + 1)));
    };
}

// The names of the list's parameter rows, in the order TParameter::Rows gives them.
QStringList names(const QScrollArea *list)
{
    QStringList found;
    for (const TParameter *row : TParameter::Rows(list))
        found.append(row->Name());
    return found;
}

// The values of the list's parameter rows, in the same order as names, so the two lists line up
// index by index.
QStringList values(const QScrollArea *list)
{
    QStringList found;
    for (const TParameter *row : TParameter::Rows(list))
        found.append(row->Value());
    return found;
}

// The visible text buttons of a panel's form and strip, in their order.
QStringList shownButtons(const QWidget *panel)
{
    QStringList shown;
    // Hidden buttons are left out, so the lists compared in the tests hold only what the user can
    // see and press.
    for (const TMyButtonStd *button : panel->findChildren<TMyButtonStd *>()) {
        if (button->isVisible())
            shown.append(button->objectName());
    }
    return shown;
}

} // namespace

// Drives the map settings panel and its parameters editor through a real main window, with keys
// and clicks as a user makes them, then checks the map file on disk, the window's current map and
// what the panels show.
class TestMapSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh home and a controllable clock; the window is created later by
    // openMap, once the map file is written.
    void init()
    {
        m_home = std::make_unique<TestMainWindowHome>();
        m_clock.emplace();
    }
    // The window goes first, while the clock and home it was built with still exist.
    void cleanup()
    {
        m_window.reset();
        m_clock.reset();
        m_home.reset();
    }

    // The gear of the open map's tile opens the panel as the map is; Escape closes it and
    // the window builds its view again.
    void opening_data()
    {
        // The two rows invert every state, so each of the two state-dependent buttons shows its
        // other variant: hide or show questions, set or cancel password.
        QTest::addColumn<bool>("securityMessages");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("questions on, no password")
            << true << QString() << false
            << QStringList {
                   QStringLiteral("FBtnHelp"),         QStringLiteral("FBtnSecurityMessagesHide"),
                   QStringLiteral("FPasswordCurSet"),  QStringLiteral("FParametersManagement"),
                   QStringLiteral("FEarlierVersions"), QStringLiteral("FRecordQuit")
               };
        QTest::newRow("questions off, protected, read-only")
            << false << QStringLiteral("Tulip-93") << true
            << QStringList {
                   QStringLiteral("FBtnHelp"),           QStringLiteral("FBtnSecurityMessagesShow"),
                   QStringLiteral("FPasswordCurCancel"), QStringLiteral("FParametersManagement"),
                   QStringLiteral("FEarlierVersions"),   QStringLiteral("FRecordQuit")
               };
    }
    void opening()
    {
        QFETCH(bool, securityMessages);
        QFETCH(QString, password);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, shown);
        // The third argument is the password the new window is unlocked with; the first row's
        // empty password gets no prompt.
        openMap(
            {},
            [&](TMap &map) {
                // "[site]" is given twice with different values, to check which value the panel
                // shows for a repeated name.
                withParameters({ QStringLiteral("[site]"), QStringLiteral("example.org"),
                                 QStringLiteral("[dir]"), QStringLiteral("/srv/a"),
                                 QStringLiteral("[site]"), QStringLiteral("other.org") })(map);
                // The map stores booleans as "-1" for true and "0" for false.
                map.DataSet(QStringLiteral("securitymessagesshow"),
                            securityMessages ? QStringLiteral("-1") : QStringLiteral("0"));
                map.DataSet(QStringLiteral("readonly"),
                            readOnly ? QStringLiteral("-1") : QStringLiteral("0"));
                // Setting the first row's empty password must also succeed; that map then stays
                // unprotected and the panel offers to set one.
                QVERIFY(map.SetPassword(password));
            },
            password);
        QPointer<TMapSettings> settings = openSettings();
        QVERIFY(settings);
        QVERIFY(settings->objectName().startsWith(QStringLiteral("TMapSettings")));
        QCOMPARE(settings->Caption(), App::msg(200));
        QCOMPARE(settings->Box()->size(), QSize(420, 600));
        QCOMPARE(shownButtons(settings), shown);
        QCOMPARE(readOnlyBox(settings)->isChecked(), readOnly);
        // Only the placeholders that mean something here (no phone's folders), each with its
        // value on this machine.
        const QStringList listed = { QStringLiteral("{OS}"),
                                     QStringLiteral("{LANG}"),
                                     QStringLiteral("{PATHSEPARATOR}"),
                                     QStringLiteral("{HOMEPATH}"),
                                     QStringLiteral("{DESKTOPPATH}"),
                                     QStringLiteral("{TEMPPATH}"),
                                     QStringLiteral("{CACHEPATH}"),
                                     QStringLiteral("{DOCUMENTSPATH}"),
                                     QStringLiteral("{PUBLICPATH}"),
                                     QStringLiteral("{DOWNLOADSPATH}"),
                                     QStringLiteral("{PICTURESPATH}"),
                                     QStringLiteral("{MUSICPATH}"),
                                     QStringLiteral("{MOVIESPATH}"),
                                     QStringLiteral("{USERFOLDERNAME}") };
        QCOMPARE(names(settings->ParametersGlobal()), listed);
        const QStringList shownValues = values(settings->ParametersGlobal());
        // The first four values are the platform, the language, the path separator and this test's
        // home; {DOCUMENTSPATH} is its Documents folder, and no placeholder may show an empty
        // value.
        QCOMPARE(shownValues.mid(0, 4),
                 QStringList({ QStringLiteral("OS-LINUX"), QStringLiteral("en"),
                               QStringLiteral("/"), m_home->path() }));
        QCOMPARE(shownValues.at(listed.indexOf(QStringLiteral("{DOCUMENTSPATH}"))),
                 m_home->path() + QStringLiteral("/Documents"));
        QVERIFY(!shownValues.contains(QString()));
        // A name given twice shows the value its placeholder stands for, the first.
        QCOMPARE(names(settings->ParametersMap()),
                 QStringList({ QStringLiteral("[site]"), QStringLiteral("[dir]"),
                               QStringLiteral("[site]") }));
        QCOMPARE(values(settings->ParametersMap()),
                 QStringList({ QStringLiteral("example.org"), QStringLiteral("/srv/a"),
                               QStringLiteral("example.org") }));
        // Only with the questions on does the panel show message 62; Return dismisses it and the
        // keys must go back to the settings panel.
        if (securityMessages) {
            settings->MapSecurityMessagesShow();
            QCOMPARE(openBoxText(), App::msg(62));
            press(Qt::Key_Return);
            QTRY_COMPARE(openPanel(), settings.get());
        }

        // The view built now is held by a QPointer; its deletion after Escape shows that the
        // window built its view again.
        QPointer<QWidget> view = TestMapWindow::builtView(m_window.get());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!settings);
        QTRY_VERIFY(!view);
        // Read from disk, so the check box's state was stored in the map file and not only shown.
        QCOMPARE(TMap(mapPath()).ReadOnly(), readOnly);
    }

    // Set, then removed with the same text in the same opening; a text that differs only
    // in capitals is refused and changes nothing.
    void passwordSetThenRemoved()
    {
        openMap({});
        TMapSettings *settings = openSettings();
        // The set box has two fields: the password, then after Tab its repetition.
        click(button(settings, "FPasswordCurSet"));
        QVERIFY(qobject_cast<TPasswordSet *>(openPanel()));
        type(QStringLiteral("Tulip-93"));
        press(Qt::Key_Tab);
        type(QStringLiteral("Tulip-93"));
        press(Qt::Key_Return);
        QTRY_COMPARE(openPanel(), settings);
        // The file holds an argon2id hash, never the typed text, and the hash still matches the
        // password.
        QVERIFY(TMap(mapPath()).Password().startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(TMap(mapPath()).PasswordMatches(QStringLiteral("Tulip-93")));
        QCOMPARE(shownPasswordButton(settings), QStringLiteral("FPasswordCurCancel"));

        // The file bytes before the wrong answer, to prove below that a refused removal writes
        // nothing.
        const QByteArray stored = readBytes(mapPath());
        click(button(settings, "FPasswordCurCancel"));
        QVERIFY(qobject_cast<TPasswordGet *>(openPanel()));
        // The same password in other capitals is refused with message 68 and the file is left
        // untouched.
        type(QStringLiteral("tulip-93"));
        press(Qt::Key_Return);
        QTRY_COMPARE(openBoxText(), App::msg(68));
        QCOMPARE(readBytes(mapPath()), stored);
        press(Qt::Key_Return);
        QTRY_COMPARE(openPanel(), settings);
        QCOMPARE(shownPasswordButton(settings), QStringLiteral("FPasswordCurCancel"));

        // The same button opens the same kind of prompt again; the exact text now removes the
        // password.
        click(button(settings, "FPasswordCurCancel"));
        type(QStringLiteral("Tulip-93"));
        press(Qt::Key_Return);
        QTRY_COMPARE(openPanel(), settings);
        QCOMPARE(TMap(mapPath()).Password(), QString());
        QCOMPARE(shownPasswordButton(settings), QStringLiteral("FPasswordCurSet"));
    }

    // A password is hashed and checked off the interface thread. Meanwhile its box says it
    // works and takes no second Return, and the window runs on: a timer fires. Set, then
    // removed.
    void passwordWorkKeepsTheWindowRunning()
    {
        openMap({});
        TMapSettings *settings = openSettings();
        // The first pass sets the password and the second removes it, so the order of the two
        // values matters.
        for (const bool setting : { true, false }) {
            // While held exists the hashing work does not finish: the checks below find the map
            // unchanged until it is reset.
            auto held = std::make_unique<HeldWorkers>();
            click(button(settings, setting ? "FPasswordCurSet" : "FPasswordCurCancel"));
            type(QStringLiteral("Tulip-93"));
            if (setting) {
                press(Qt::Key_Tab);
                type(QStringLiteral("Tulip-93"));
            }
            // Count before the answer, so that afterwards exactly one handed-over job proves the
            // second Return started no other.
            const int handedOver = PasswordHash::WorkHandedOver();
            press(Qt::Key_Return);
            TModal *box = openPanel();
            QVERIFY(box && box != settings);
            // The set box works on its save button, the removal prompt on its quit button; either
            // shows the working text and is disabled.
            const auto *working = box->findChild<TMyButtonStd *>(
                QString::fromLatin1(setting ? "FRecordSave" : "FRecordQuit"));
            QCOMPARE(working->text(),
                     App::msg(setting ? Msg::PasswordSaving : Msg::PasswordChecking));
            QVERIFY(working->isVisible() && !working->isEnabled());
            bool fired = false;
            // The timer belongs to the box and fires only if the event loop keeps running while
            // the hash is pending.
            QTimer::singleShot(0, box, [&fired] { fired = true; });
            QTRY_VERIFY(fired);
            // A second Return during the work is ignored: the same box stays current.
            press(Qt::Key_Return);
            QCOMPARE(openPanel(), box);
            QCOMPARE(TMap(mapPath()).Password().isEmpty(), setting);

            // Releasing the work lets the result be stored and the box close back to the settings
            // panel.
            held.reset();
            QTRY_COMPARE(openPanel(), settings);
            QCOMPARE(PasswordHash::WorkHandedOver(), handedOver + 1);
            QCOMPARE(TMap(mapPath()).Password().isEmpty(), !setting);
            QCOMPARE(shownPasswordButton(settings),
                     setting ? QStringLiteral("FPasswordCurCancel")
                             : QStringLiteral("FPasswordCurSet"));
        }
    }

    // A password box closed while it works leaves the map as it was, whichever way it was
    // closed, and its late result goes nowhere.
    void passwordBoxClosedWhileItWorks_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("set, Escape") << true << true;
        QTest::newRow("set, close button") << true << false;
        QTest::newRow("remove, Escape") << false << true;
    }
    void passwordBoxClosedWhileItWorks()
    {
        QFETCH(bool, setting);
        QFETCH(bool, byEscape);
        const QString password = QStringLiteral("Pw-1");
        // To remove a password, the map is first protected with the same text and unlocked when
        // the window opens it.
        if (setting)
            openMap({});
        else
            openMap(
                {}, [&password](TMap &map) { QVERIFY(map.SetPassword(password)); }, password);
        TMapSettings *settings = openSettings();
        const QByteArray stored = readBytes(mapPath());
        // Held on the stack: the work started by Return stays pending until release, after the box
        // is gone.
        HeldWorkers held;
        click(button(settings, setting ? "FPasswordCurSet" : "FPasswordCurCancel"));
        type(password);
        if (setting) {
            press(Qt::Key_Tab);
            type(password);
        }
        press(Qt::Key_Return);
        QPointer<TModal> box = openPanel();
        QVERIFY(box && box != settings);
        if (byEscape)
            press(Qt::Key_Escape);
        else
            click(qobject_cast<TModalBox *>(box.get())->GetBtnClose());
        QTRY_VERIFY(!box);

        // The late result arrives only now; processEvents delivers it, and neither the file nor
        // the panel's password button may change.
        held.release();
        QCoreApplication::processEvents();
        QCOMPARE(openPanel(), settings);
        QCOMPARE(readBytes(mapPath()), stored);
        QCOMPARE(shownPasswordButton(settings),
                 setting ? QStringLiteral("FPasswordCurSet")
                         : QStringLiteral("FPasswordCurCancel"));
    }

    // Without a mouse: Tab reaches the panel's buttons and Space presses them.
    void buttonsWithoutMouse()
    {
        openMap({});
        TMapSettings *settings = openSettings();
        QWidget *set = button(settings, "FPasswordCurSet");
        // At most 12 Tabs, so a focus chain that never reaches the button fails at the compare
        // instead of looping forever.
        for (int i = 0; i < 12 && QApplication::focusWidget() != set; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), set);
        press(Qt::Key_Space);
        QVERIFY(qobject_cast<TPasswordSet *>(openPanel()));
    }

    // Both fields left empty set no password: the panel still offers to set one, and
    // removing one says there is none, without a prompt.
    void emptyPasswordSetsNone()
    {
        openMap({});
        TMapSettings *settings = openSettings();
        click(button(settings, "FPasswordCurSet"));
        // The first field ends empty after a real key edit, and its repetition is never touched.
        type(QStringLiteral("x"));
        press(Qt::Key_Backspace);
        press(Qt::Key_Return);
        QTRY_COMPARE(openPanel(), settings);
        QCOMPARE(TMap(mapPath()).Password(), QString());
        QCOMPARE(shownPasswordButton(settings), QStringLiteral("FPasswordCurSet"));

        // Called directly: with no password stored, message 67 is shown and no prompt is created.
        settings->PasswordCurCancel();
        QCOMPARE(openBoxText(), App::msg(67));
        QVERIFY(!settings->findChild<TPasswordGet *>());
    }

    // Whoever makes the map read-only becomes its creator; anyone else is refused each time
    // they try to lift it, and the creator can.
    void readOnlyBelongsToItsCreator()
    {
        openMap({});
        TMapSettings *settings = openSettings();
        QCheckBox *box = readOnlyBox(settings);
        // The user's email setting at the moment read-only is turned on becomes the map's creator.
        App::IniWrite(QStringLiteral("useremail"), QStringLiteral("ann@example.org"));
        toggle(box);
        QTRY_VERIFY(TMap(mapPath()).ReadOnly());
        QCOMPARE(TMap(mapPath()).Creator(), QStringLiteral("ann@example.org"));

        App::IniWrite(QStringLiteral("useremail"), QStringLiteral("bob@example.org"));
        const QByteArray stored = readBytes(mapPath());
        // Two tries show that the refusal repeats: each time message 230 appears, the box snaps
        // back to checked and the file bytes stay the same.
        for (int attempt = 0; attempt < 2; ++attempt) {
            toggle(box);
            QTRY_COMPARE(openBoxText(), App::msg(230));
            QVERIFY(box->isChecked());
            QCOMPARE(readBytes(mapPath()), stored);
            press(Qt::Key_Return);
            QTRY_COMPARE(openPanel(), settings);
        }

        // With the creator's email again the box can be cleared, and lifting read-only keeps the
        // creator.
        App::IniWrite(QStringLiteral("useremail"), QStringLiteral("ann@example.org"));
        toggle(box);
        QTRY_VERIFY(!TMap(mapPath()).ReadOnly());
        QVERIFY(!box->isChecked());
        QCOMPARE(TMap(mapPath()).Creator(), QStringLiteral("ann@example.org"));
    }

    void securityMessages_data()
    {
        QTest::addColumn<bool>("startOn");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("endOn");
        // Hiding the questions asks message 66, so Return confirms and Escape declines; showing
        // them asks nothing, which answer 0 marks.
        QTest::newRow("off, Return confirms")
            << true << QStringLiteral("FBtnSecurityMessagesHide") << int(Qt::Key_Return) << false;
        QTest::newRow("off, Escape declines")
            << true << QStringLiteral("FBtnSecurityMessagesHide") << int(Qt::Key_Escape) << true;
        QTest::newRow("on, without a question")
            << false << QStringLiteral("FBtnSecurityMessagesShow") << 0 << true;
    }
    void securityMessages()
    {
        QFETCH(bool, startOn);
        QFETCH(QString, buttonName);
        QFETCH(int, answer);
        QFETCH(bool, endOn);
        openMap({}, [startOn](TMap &map) {
            map.DataSet(QStringLiteral("securitymessagesshow"),
                        startOn ? QStringLiteral("-1") : QStringLiteral("0"));
        });
        QPointer<TMapSettings> settings = openSettings();
        click(settings->findChild<TMyButtonStd *>(buttonName));
        if (answer != 0) {
            QCOMPARE(openBoxText(), App::msg(66));
            press(Qt::Key(answer));
        }
        // A change closes the panel; no change keeps it open, which the wait below shows.
        const bool changed = startOn != endOn;
        if (changed) {
            QTRY_VERIFY(!settings);
        } else {
            QTRY_COMPARE(openPanel(), settings.get());
            QTest::qWait(TModal::FadeMs + 100); // a close would have ended within this time
            QVERIFY(settings && settings->isVisible());
        }
        QCOMPARE(TMap(mapPath()).SecurityMessagesShow(), endOn);
        // Once closed, the window's map is the stored one.
        if (changed)
            QTRY_COMPARE(App::CurrentMap()->SecurityMessagesShow(), endOn);
    }

    // A change that cannot be stored says so; the map and what the panel shows stay as they
    // were, and trying again once the file can be written stores it once.
    void failedSavesKeepTheStateShown()
    {
        openMap({});
        TMapSettings *settings = openSettings();
        const QByteArray stored = readBytes(mapPath());
        // With a folder in place of the file, each of the three saves below fails with message
        // 170.
        blockMapFile();

        // A failed set leaves the panel offering to set one and the window's map without a
        // password.
        setPassword(settings, QStringLiteral("Pw-1"));
        expectAlert(settings, 170);
        QCOMPARE(shownPasswordButton(settings), QStringLiteral("FPasswordCurSet"));
        QVERIFY(App::CurrentMap()->Password().isEmpty());

        QCheckBox *box = readOnlyBox(settings);
        toggle(box);
        expectAlert(settings, 170);
        QVERIFY(!box->isChecked());
        QVERIFY(!App::CurrentMap()->ReadOnly());

        // Return confirms hiding the questions; a failed save keeps the panel open where a stored
        // change closes it.
        click(button(settings, "FBtnSecurityMessagesHide"));
        press(Qt::Key_Return);
        expectAlert(settings, 170);
        QVERIFY(!settings->Closing());
        QVERIFY(App::CurrentMap()->SecurityMessagesShow());

        // The folder is removed and the original bytes written back, so the same action now
        // succeeds.
        QVERIFY(QDir(mapPath()).removeRecursively());
        QVERIFY(writeBytes(mapPath(), stored));
        setPassword(settings, QStringLiteral("Pw-1"));
        QTRY_COMPARE(openPanel(), settings);
        QCOMPARE(shownPasswordButton(settings), QStringLiteral("FPasswordCurCancel"));
        QVERIFY(TMap(mapPath()).PasswordMatches(QStringLiteral("Pw-1")));

        // Blocked again: a failed removal keeps the password on the panel and in the window's map.
        blockMapFile();
        click(button(settings, "FPasswordCurCancel"));
        type(QStringLiteral("Pw-1"));
        press(Qt::Key_Return);
        expectAlert(settings, 170);
        QCOMPARE(shownPasswordButton(settings), QStringLiteral("FPasswordCurCancel"));
        QVERIFY(App::CurrentMap()->PasswordMatches(QStringLiteral("Pw-1")));
    }

    // Another program added a shortcut while the panel was open: each change made here keeps
    // it, and one line says that the change was made to what that program left.
    void changesKeepWhatAnotherProgramWrote_data()
    {
        QTest::addColumn<QString>("change");
        // One row for each kind of change the panel can store.
        for (const char *change : { "password", "read-only", "security questions", "parameter" })
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void changesKeepWhatAnotherProgramWrote()
    {
        QFETCH(QString, change);
        const QString a = newShortcut({ { "title", QStringLiteral("a") } });
        openMap({ a });
        TMapSettings *settings = openSettings();
        QVERIFY(settings);
        // The file on disk now holds a and b, while the window's map, read when it opened, holds
        // only a.
        writeMapElsewhere(mapPath(), { a, newShortcut({ { "title", QStringLiteral("b") } }) });

        if (change == QStringLiteral("password")) {
            setPassword(settings, QStringLiteral("Pw-1"));
        } else if (change == QStringLiteral("read-only")) {
            toggle(readOnlyBox(settings));
        } else if (change == QStringLiteral("security questions")) {
            click(button(settings, "FBtnSecurityMessagesHide"));
            press(Qt::Key_Return);
        } else {
            TParametersManagement *editor = openParameters(settings);
            QVERIFY(editor);
            // The name field is focused explicitly before typing, so the typed text goes into it.
            field(editor, "FNameText")->setFocus();
            type(QStringLiteral("[p]"));
            press(Qt::Key_Tab);
            type(QStringLiteral("1"));
            press(Qt::Key_Return);
        }
        // Every kind of change ends with the same message, with "[p1]" replaced by the map's file
        // name.
        QTRY_COMPARE(openBoxText(),
                     App::msg(Msg::MapWrittenElsewhere)
                         .replace(QStringLiteral("[p1]"), QStringLiteral("test.keyloft")));
        // Both titles are stored, so the change was made to the file's current content, not to the
        // window's older copy.
        QCOMPARE(storedTitles(mapPath()),
                 QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
        // Only the row's own change is stored; the other three properties stay as the other writer
        // left them: no password, not read-only, questions shown.
        const TMap stored(mapPath());
        QCOMPARE(stored.PasswordMatches(QStringLiteral("Pw-1")),
                 change == QStringLiteral("password"));
        QCOMPARE(stored.ReadOnly(), change == QStringLiteral("read-only"));
        QCOMPARE(stored.SecurityMessagesShow(), change != QStringLiteral("security questions"));
        QCOMPARE(storedParameters(),
                 change == QStringLiteral("parameter")
                     ? QStringList { param(QStringLiteral("[p]"), QStringLiteral("1")) }
                     : QStringList());
    }

    // Help is the installed page without a service, the service's page with one.
    void help_data()
    {
        QTest::addColumn<bool>("service");
        QTest::newRow("no service") << false;
        QTest::newRow("service") << true;
    }
    void help()
    {
        QFETCH(bool, service);
        const QString page = QStringLiteral("help/en/map-settings.html");
        // The service runs and is made current only in the service row, so help is asked there
        // while it serves.
        std::optional<TestService> running;
        if (service) {
            running.emplace();
            QVERIFY(running->isRunning());
            running->makeCurrent();
        }
        // Records what the window asks to open: Opened() names a file holding the opened path or
        // address.
        const RecordingOpener opener(*m_home);
        openMap({});
        click(button(openSettings(), "FBtnHelp"));
        QTRY_VERIFY(QFile::exists(opener.Opened()));
        const QString opened = QString::fromUtf8(readBytes(opener.Opened()));
        // Without a service the opened path resolves to the installed help page, compared by
        // canonical path.
        if (!service) {
            QVERIFY(!builtPage(page).isEmpty());
            QCOMPARE(QFileInfo(opened).canonicalFilePath(), builtPage(page));
            return;
        }
        // With a service the address is its base URL plus the page's path, and fetching it returns
        // an HTML page with status 200.
        QCOMPARE(opened, running->baseUrl() + page);
        const THttp::Result served = THttp::get(QUrl(opened), {}, QString());
        QCOMPARE(served.status, 200);
        QVERIFY(served.body.startsWith("<!DOCTYPE html>"));
    }

    // A row clicked, renamed and saved keeps its place; a name that exists already is
    // added again; the form is then empty, and Return has nothing more to save.
    void parametersRenameAndAdd()
    {
        openMap(
            {},
            withParameters({ QStringLiteral("[a]"), QStringLiteral("1"), QStringLiteral("[b]"),
                             QStringLiteral("2"), QStringLiteral("[c]"), QStringLiteral("3") }));
        TParametersManagement *editor = openParameters(openSettings());
        QCOMPARE(editor->Caption(), App::msg(206));
        QCOMPARE(editor->Box()->size(), QSize(400, 480));
        // With no row picked the editor offers only quit, new and delete.
        QCOMPARE(shownButtons(editor),
                 QStringList({ QStringLiteral("FRecordQuit"), QStringLiteral("FRecordNew"),
                               QStringLiteral("FRecordDelete") }));

        // Clicking the second row fills the form with its parameter, starts with no change and
        // puts the focus on the name.
        click(TParameter::Rows(editor->ParametersMap()).at(1));
        QCOMPARE(field(editor, "FNameText")->text(), QStringLiteral("[b]"));
        QCOMPARE(field(editor, "FValueText")->text(), QStringLiteral("2"));
        QVERIFY(!editor->DataChange());
        QCOMPARE(QApplication::focusWidget(), field(editor, "FNameText"));
        // Escape takes a change back to the stored parameter and keeps the editor open.
        type(QStringLiteral("x"));
        QCOMPARE(shownButtons(editor),
                 QStringList({ QStringLiteral("FRecordSave"), QStringLiteral("FRecordCancel") }));
        press(Qt::Key_Escape);
        QCOMPARE(field(editor, "FNameText")->text(), QStringLiteral("[b]"));
        QVERIFY(!editor->DataChange());
        QCOMPARE(openPanel(), editor);
        // Ctrl+A selects the whole name, so typing replaces it instead of appending.
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("[bb]"));
        press(Qt::Key_Return);
        const QStringList renamed = { QStringLiteral("[a]"), QStringLiteral("[bb]"),
                                      QStringLiteral("[c]") };
        QCOMPARE(names(editor->ParametersMap()), renamed);
        QCOMPARE(storedParameters(),
                 QStringList({ param(QStringLiteral("[a]"), QStringLiteral("1")),
                               param(QStringLiteral("[bb]"), QStringLiteral("2")),
                               param(QStringLiteral("[c]"), QStringLiteral("3")) }));
        // A save empties the form, so the next typing starts a new parameter.
        QVERIFY(field(editor, "FNameText")->text().isEmpty());
        QVERIFY(field(editor, "FValueText")->text().isEmpty());

        type(QStringLiteral("[a]"));
        press(Qt::Key_Tab);
        // The spaces around the value are not stored: the record holds "4".
        type(QStringLiteral(" 4 "));
        press(Qt::Key_Return);
        // The second Return finds an empty form and saves nothing, so four records remain.
        press(Qt::Key_Return);
        QCOMPARE(names(editor->ParametersMap()), renamed + QStringList { QStringLiteral("[a]") });
        QCOMPARE(storedParameters().size(), 4);
        QCOMPARE(storedParameters().last(), param(QStringLiteral("[a]"), QStringLiteral("4")));
    }

    // Escape in the question deletes every parameter of the row's name; Return keeps them.
    void parametersDeleteQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        // The question's buttons are inverted from what keys usually mean: Escape is message 172,
        // delete, and Return is message 173, keep.
        QTest::newRow("Escape deletes")
            << int(Qt::Key_Escape) << QStringList { QStringLiteral("[b]") };
        QTest::newRow("Return keeps")
            << int(Qt::Key_Return)
            << QStringList { QStringLiteral("[a]"), QStringLiteral("[b]"), QStringLiteral("[a]") };
    }
    void parametersDeleteQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        openMap(
            {},
            withParameters({ QStringLiteral("[a]"), QStringLiteral("1"), QStringLiteral("[b]"),
                             QStringLiteral("2"), QStringLiteral("[a]"), QStringLiteral("3") }));
        TParametersManagement *editor = openParameters(openSettings());
        // No row picked: nothing to delete, and no question.
        click(button(editor, "FRecordDelete"));
        QCOMPARE(openPanel(), editor);

        // The third row is the second "[a]"; deleting removes every row of that name, so only
        // "[b]" remains.
        click(TParameter::Rows(editor->ParametersMap()).at(2));
        click(button(editor, "FRecordDelete"));
        QCOMPARE(openBoxText(), App::msg(210));
        auto *question = qobject_cast<TDialogBox *>(openPanel());
        QStringList captions;
        for (const TMyButtonStd *choice : question->RecordButtons()->findChildren<TMyButtonStd *>())
            captions.append(choice->text() + QLatin1Char(':') + choice->Shortcut());
        QCOMPARE(captions,
                 QStringList({ App::msg(172) + QStringLiteral(":ESCAPE"),
                               App::msg(173) + QStringLiteral(":RETURN") }));
        press(Qt::Key(answer));
        QTRY_COMPARE(openPanel(), editor);
        QCOMPARE(names(editor->ParametersMap()), left);
        // The deletion reaches the window's parameter list and the stored paramcount as well as
        // the rows shown.
        QCOMPARE(App::ParametersMapNameList(), left);
        QCOMPARE(TMap(mapPath()).DataGet(QStringLiteral("paramcount")),
                 QString::number(left.size()));
    }

    void parametersValidation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("focus");
        // Names and values of spaces only count as blank: a blank name gives message 208 and focus
        // on the name, a blank value message 209 and focus on the value.
        QTest::newRow("blank name")
            << QStringLiteral("  ") << QStringLiteral("v") << 208 << QStringLiteral("FNameText");
        QTest::newRow("blank value")
            << QStringLiteral("[n]") << QStringLiteral(" ") << 209 << QStringLiteral("FValueText");
    }
    void parametersValidation()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, message);
        QFETCH(QString, focus);
        openMap({});
        TParametersManagement *editor = openParameters(openSettings());
        type(name);
        press(Qt::Key_Tab);
        type(value);
        press(Qt::Key_Return);
        QCOMPARE(openBoxText(), App::msg(message));
        // Escape dismisses the alert only; the editor keeps the typed text as a pending change and
        // nothing is stored.
        press(Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(editor->DataChange());
        QCOMPARE(field(editor, "FNameText")->text(), name);
        QVERIFY(storedParameters().isEmpty());
    }

    // However the editor closes, the panel beneath lists what it left.
    void parametersClosing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Quit") << QStringLiteral("quit");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("close button") << QStringLiteral("close");
    }
    void parametersClosing()
    {
        QFETCH(QString, how);
        openMap({});
        TMapSettings *settings = openSettings();
        QPointer<TParametersManagement> editor = openParameters(settings);
        type(QStringLiteral("[new]"));
        press(Qt::Key_Tab);
        type(QStringLiteral("value"));
        // The save is stored at once, but the panel beneath lists it only after the editor closes.
        press(Qt::Key_Return);
        QVERIFY(names(settings->ParametersMap()).isEmpty());
        if (how == QStringLiteral("quit"))
            click(button(editor, "FRecordQuit"));
        else if (how == QStringLiteral("escape"))
            press(Qt::Key_Escape);
        else
            click(editor->GetBtnClose());
        QTRY_VERIFY(!editor);
        QCOMPARE(names(settings->ParametersMap()), QStringList { QStringLiteral("[new]") });
        QCOMPARE(values(settings->ParametersMap()), QStringList { QStringLiteral("value") });
    }

    void parameterSaveThatFails()
    {
        openMap({}, withParameters({ QStringLiteral("[a]"), QStringLiteral("1") }));
        TParametersManagement *editor = openParameters(openSettings());
        // Blocked before the edit, so the save fails.
        blockMapFile();
        click(TParameter::Rows(editor->ParametersMap()).at(0));
        // The click focused the name, so End and "2" change the name to "[a]2" while the value
        // stays "1".
        press(Qt::Key_End);
        type(QStringLiteral("2"));
        press(Qt::Key_Return);
        // After the failure the edit is kept as a pending change, and the list and the window's
        // map still show "[a]".
        expectAlert(editor, 170);
        QVERIFY(editor->DataChange());
        QCOMPARE(field(editor, "FValueText")->text(), QStringLiteral("1"));
        QCOMPARE(field(editor, "FNameText")->text(), QStringLiteral("[a]2"));
        QCOMPARE(App::ParametersMapNameList(), QStringList { QStringLiteral("[a]") });
        QCOMPARE(names(editor->ParametersMap()), QStringList { QStringLiteral("[a]") });
    }

    // From the gear to a run: a parameter added in the editor fills a tile's clipboard text
    // on the next key press; a password set there is asked for when the map opens again.
    void endToEnd()
    {
        // F8 pastes "[greeting] world" to the clipboard and does nothing after it.
        openMap({ newShortcut({ { "title", QStringLiteral("Greet") },
                                { "shortcut", QStringLiteral("F8") },
                                { "clipboardpastedo", QStringLiteral("-1") },
                                { "clipboardpastetext", QStringLiteral("[greeting] world") },
                                { "afteractionnothing", QStringLiteral("-1") } }) });
        TMapSettings *settings = openSettings();
        addParameter(settings, QStringLiteral("[greeting]"), QStringLiteral("Hello"));
        QTRY_COMPARE(names(settings->ParametersMap()),
                     QStringList { QStringLiteral("[greeting]") });
        press(Qt::Key_Escape);
        QTRY_VERIFY(!App::ModalGetCurrent());
        // The clipboard is seeded first, so the compare can only pass once F8 has written it.
        Tx::copyString(QStringLiteral("before"));
        press(Qt::Key_F8);
        QTRY_COMPARE(Tx::ClipboardRead(), QStringLiteral("Hello world"));

        settings = openSettings();
        setPassword(settings, QStringLiteral("Tulip-93"));
        QTRY_COMPARE(openPanel(), settings);
        press(Qt::Key_Escape);
        QTRY_VERIFY(!App::ModalGetCurrent());
        QPointer<QWidget> view = TestMapWindow::builtView(m_window.get());
        // The close tile closes the map: the view is rebuilt and the window has no current map.
        click(menuTile(QStringLiteral("close")));
        QTRY_VERIFY(!view);
        QVERIFY(!m_window->MapCur());
        // The recent-file tile opens the map again, which now asks for the password.
        click(recentTile());
        QTRY_VERIFY(qobject_cast<TPasswordGet *>(openPanel()));
        type(QStringLiteral("Tulip-93"));
        press(Qt::Key_Return);
        QTRY_VERIFY(m_window->MapCur());
        QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), 1);
        // The parameter added earlier survives closing and reopening.
        QCOMPARE(App::ParametersMapGetValueFromName(QStringLiteral("[greeting]")),
                 QStringLiteral("Hello"));
    }

    // Every key a map written by Keyloft holds is one of those declared here: a map changed
    // through each writer (the shortcut editor, the parameters, the password) is read back.
    void writtenKeysAreDeclared()
    {
        const QSet<QString> mapKeys = { MapKey::Version,
                                        MapKey::Password,
                                        MapKey::PasswordCreator,
                                        MapKey::CreatorEmail,
                                        MapKey::SecurityMessagesShow,
                                        MapKey::ReadOnly,
                                        MapKey::ListCount,
                                        MapKey::ParamCount };
        const QSet<QString> paramKeys = { ParamKey::Name, ParamKey::Value };
        using namespace ShortcutKey;
        const QSet<QString> shortcutKeys = { Id,
                                             Title,
                                             Details,
                                             WithSeparator,
                                             IsSeparator,
                                             NewColumn,
                                             ConfirmationDialog,
                                             ColorAuto,
                                             ColorManual,
                                             ColorFinal,
                                             ClipboardPasteDo,
                                             ClipboardPasteText,
                                             OpenDo,
                                             Open,
                                             OpenAppOpening,
                                             OpenAppFullFilePath,
                                             LocalFileExecuteInBash,
                                             LocalFileContent,
                                             LocalFileExtension,
                                             LocalFileNoBom,
                                             LocalFileAppOpening,
                                             LocalFileAppFullFilePath,
                                             ShowInfo,
                                             ShowInfoContent,
                                             AfterActionNothing,
                                             AfterActionMinimize,
                                             AfterActionClose,
                                             Shortcut };

        // Saving the tile's editor unchanged rewrites its record with every key the editor writes.
        openMap({ newShortcut({ { "title", QStringLiteral("Greet") } }) });
        QVERIFY(TestMapWindow::openEditor(TestMapWindow::tiles(m_window.get()).first())
                    ->RecordSave(QString()));
        QTRY_VERIFY(!App::ModalGetCurrent());
        TMapSettings *settings = openSettings();
        addParameter(settings, QStringLiteral("[greeting]"), QStringLiteral("Hello"));
        QTRY_COMPARE(openPanel(), settings);
        setPassword(settings, QStringLiteral("Tulip-93"));
        QTRY_COMPARE(openPanel(), settings);

        const TMap map(mapPath());
        QVERIFY(!map.Damaged());
        QSet<QString> written;
        const auto keysOf = [](const TJsonObject &object) {
            QSet<QString> keys;
            object.forEach([&keys](const QString &key, const TJsonValue &) { keys.insert(key); });
            return keys;
        };
        // Top-level keys made of digits are shortcut records, "p" plus digits are parameter
        // records, and any other key must be a map key.
        static const QRegularExpression shortcutPosition(QStringLiteral("^[0-9]+$"));
        static const QRegularExpression paramPosition(QStringLiteral("^p[0-9]+$"));
        for (const QString &key : keysOf(*map.JSONOBJECT())) {
            const QSet<QString> &declared = shortcutPosition.match(key).hasMatch() ? shortcutKeys
                : paramPosition.match(key).hasMatch()                              ? paramKeys
                                                      : QSet<QString>();
            if (declared.isEmpty()) {
                QVERIFY2(mapKeys.contains(key), qPrintable(key));
                written.insert(key);
                continue;
            }
            // Each record is stored as JSON text, parsed here so its own keys can be checked.
            const QSet<QString> inRecord = keysOf(*TJson(map.DataGet(key)).JSONOBJECT());
            for (const QString &recordKey : inRecord)
                QVERIFY2(declared.contains(recordKey),
                         qPrintable(key + QLatin1Char('.') + recordKey));
            written += inRecord;
        }
        // Each writer was reached: the editor's record is whole, the parameter and the
        // password are there.
        QVERIFY(written.contains(shortcutKeys));
        QVERIFY(written.contains(paramKeys));
        QVERIFY(written.contains(MapKey::Password));
        QVERIFY(written.contains(MapKey::ParamCount));
    }

    // Both panels, for looking at: renders/ in the build folder.
    void renders_data() { addRenderLanguageRows(); }
    void renders()
    {
        QFETCH(QString, language);
        QFETCH(QString, suffix);
        App::IniWrite(QStringLiteral("LanguageId"), language);
        openMap({},
                withParameters({ QStringLiteral("[site]"), QStringLiteral("example.org"),
                                 QStringLiteral("[dir]"), QStringLiteral("/srv/shared") }));
        QImage image;
        // Grabs the whole window, keeps the image for the pixel checks, and saves it under the
        // name plus the language suffix.
        const auto save = [&](const QString &name) {
            const QPixmap picture = m_window->grab();
            image = picture.toImage();
            return picture.save(renderFolder() + QLatin1Char('/') + name + suffix
                                + QStringLiteral(".png"));
        };
        const auto placeIn = [this](const QWidget *widget) {
            return TestPixels::placeIn(widget, m_window.get());
        };
        // The frame, the close cross, and the caption of every button in sight.
        const auto checkBox = [&](const TRecordEditor *panel) {
            // The frame has no gaps and the close cross shows more than 30 black pixels.
            QCOMPARE(TestPixels::frameGaps(image, placeIn(panel->Box())), 0);
            QVERIFY(TestPixels::ofColour(image, placeIn(panel->GetBtnClose()), Qt::black, 128)
                    > 30);
            const QRect form = placeIn(panel->Container()->viewport());
            const QRect strip = placeIn(panel->RecordButtons());
            int checked = 0;
            for (const TMyButtonStd *button : panel->findChildren<TMyButtonStd *>()) {
                const QRect place = placeIn(button);
                // Only visible buttons lying wholly inside the form's viewport or the button strip
                // are checked, so buttons scrolled out of sight are skipped.
                if (!button->isVisible() || !(form.contains(place) || strip.contains(place)))
                    continue;
                QVERIFY2(TestPixels::ofColour(image, place, Qt::black, 96) > 20,
                         qPrintable(button->objectName()));
                ++checked;
            }
            // At least two captions must have been checked, so an empty or hidden panel cannot
            // pass.
            QVERIFY(checked >= 2);
        };
        // The rows' names in black over white, their values in green.
        const auto checkRows = [&](const QScrollArea *list, int rows) {
            const QRect area = placeIn(list->viewport());
            // The thresholds grow with the row count: two rows need more than 40 pixels of the
            // value colour and more than 40 black ones.
            QVERIFY(TestPixels::ofColour(image, area, QColor::fromRgba(TParameter::ValueColor), 40)
                    > 20 * rows);
            QVERIFY(TestPixels::ofColour(image, area, Qt::black, 96) > 20 * rows);
        };

        TMapSettings *settings = openSettings();
        QVERIFY(TestPixels::waitShown(settings));
        QVERIFY(save(QStringLiteral("map-settings")));
        checkBox(settings);
        checkRows(settings->ParametersMap(), 2);
        checkRows(settings->ParametersGlobal(), 2);
        QScrollBar *scroll = settings->Container()->verticalScrollBar();
        // At the end of the scroll the parameters button must lie inside the viewport, that is, it
        // can be reached.
        scroll->setValue(scroll->maximum());
        QVERIFY(save(QStringLiteral("map-settings-end")));
        checkBox(settings);
        QVERIFY(placeIn(settings->Container()->viewport())
                    .contains(placeIn(button(settings, "FParametersManagement"))));

        TParametersManagement *editor = openParameters(settings);
        click(TParameter::Rows(editor->ParametersMap()).at(1));
        QVERIFY(TestPixels::waitShown(editor));
        QVERIFY(save(QStringLiteral("map-parameters")));
        checkBox(editor);
        checkRows(editor->ParametersMap(), 2);
        // The rectangle is inset by 6 and 4 pixels to leave the field's border out, so only the
        // text counts.
        for (const char *name : { "FNameText", "FValueText" })
            QVERIFY2(TestPixels::ofColour(
                         image, placeIn(field(editor, name)).adjusted(6, 4, -6, -4), Qt::black, 96)
                         > 30,
                     name);
    }

private:
    QString mapPath() const { return m_home->file(QStringLiteral("maps/test.keyloft")); }

    // Opens the map in a new window; a map with a password is unlocked with it.
    void openMap(const QStringList &records, const Prepare &prepare = {},
                 const QString &password = QString())
    {
        // The map is written first, then changed through TMap and saved; a save result other than
        // 0 fails the test before a window opens.
        writeMap(mapPath(), records);
        if (prepare) {
            TMap map(mapPath());
            prepare(map);
            map.cleanupfileandsave();
            QCOMPARE(map.LastSaveResult(), 0);
        }
        // Assigning destroys any window from an earlier call before this one is used.
        m_window = std::make_unique<TFmainform>(QStringList { mapPath() });
        QVERIFY(!m_window->StartFailed());
        if (!password.isEmpty()) {
            QTRY_VERIFY(qobject_cast<TPasswordGet *>(openPanel()));
            type(password);
            press(Qt::Key_Return);
        }
        QTRY_VERIFY(m_window->MapCur());
        // Opening is done when the map is current, every record is shown as a tile and the recent
        // tile exists for openSettings.
        QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), records.size());
        QTRY_VERIFY(recentTile());
    }

    // A click the user makes, past the guard against double clicks.
    void click(QWidget *target) { clickPastGuard(*m_clock, target); }

    // A key press past the guard against double clicks, so that a key may press the same
    // button again.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Each press moves the clock on by one second, past the guard.
        m_clock->advance(1000);
        TestKeys::press(key, modifiers);
    }

    // The check box's own key, as the user presses it once it has the focus.
    void toggle(QCheckBox *box)
    {
        box->setFocus();
        press(Qt::Key_Space);
    }

    // Adds a parameter in the parameters' editor opened from the settings, then closes it.
    void addParameter(TMapSettings *settings, const QString &name, const QString &value)
    {
        // Return saves the parameter, then Escape closes the editor and leaves the settings panel
        // open.
        openParameters(settings);
        type(name);
        press(Qt::Key_Tab);
        type(value);
        press(Qt::Key_Return);
        press(Qt::Key_Escape);
    }

    void setPassword(TMapSettings *settings, const QString &password)
    {
        // Returns without waiting for the result; callers wait for the panel or an alert
        // themselves.
        click(button(settings, "FPasswordCurSet"));
        type(password);
        press(Qt::Key_Tab);
        type(password);
        press(Qt::Key_Return);
    }

    // The alert says aMessage; Return answers it and the panel has the keys again.
    void expectAlert(TModal *panel, int message)
    {
        QTRY_COMPARE(openBoxText(), App::msg(message));
        press(Qt::Key_Return);
        QTRY_COMPARE(openPanel(), panel);
    }

    // A folder where the map file was: nothing can be written there.
    void blockMapFile() const
    {
        // Removes the file and makes a folder of the same path.
        QVERIFY(QFile::remove(mapPath()));
        QVERIFY(QDir().mkpath(mapPath()));
    }

    TMyButtonLastFile *recentTile() const
    {
        // ViewContent may be null while no view is built.
        if (!m_window->ViewContent())
            return nullptr;
        for (auto *tile : m_window->ViewContent()->findChildren<TMyButtonLastFile *>()) {
            if (tile->FullFilePath() == mapPath())
                return tile;
        }
        return nullptr;
    }

    TMenuMain *menuTile(const QString &id) const
    {
        for (TMenuMain *tile : m_window->ViewContent()->findChildren<TMenuMain *>()) {
            if (tile->IdString() == id)
                return tile;
        }
        return nullptr;
    }

    // Null unless the recent tile exists and stands for the current map; otherwise its gear opens
    // the panel.
    TMapSettings *openSettings()
    {
        TMyButtonLastFile *tile = recentTile();
        if (!tile || !tile->IsCurrentFile())
            return nullptr;
        click(tile->SettingsButton());
        return qobject_cast<TMapSettings *>(openPanel());
    }

    TParametersManagement *openParameters(TMapSettings *settings)
    {
        if (!settings)
            return nullptr;
        click(button(settings, "FParametersManagement"));
        return qobject_cast<TParametersManagement *>(openPanel());
    }

    // Read afresh from disk: paramcount gives how many "p" records there are, and a missing or
    // unreadable count gives none.
    QStringList storedParameters() const
    {
        const TMap map(mapPath());
        QStringList stored;
        const int count = Tx::intValue(map.DataGet(MapKey::ParamCount), 0);
        for (int i = 0; i < count; ++i)
            stored.append(map.DataGet(MapKey::Param(i)));
        return stored;
    }

    // Exactly one password button should show; if none or both do, the joined names make the
    // failing compare show which.
    static QString shownPasswordButton(const TMapSettings *settings)
    {
        const QStringList shown = shownButtons(settings).filter(QStringLiteral("FPasswordCur"));
        return shown.size() == 1 ? shown.first() : shown.join(QLatin1Char(','));
    }

    // A null panel gives a null button, so chained calls such as openParameters(openSettings())
    // fail on a check instead of crashing here.
    static TMyButtonStd *button(const QWidget *panel, const char *name)
    {
        return panel ? panel->findChild<TMyButtonStd *>(QString::fromLatin1(name)) : nullptr;
    }
    static QLineEdit *field(const QWidget *panel, const char *name)
    {
        return panel->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    static QCheckBox *readOnlyBox(const QWidget *panel)
    {
        return panel->findChild<QCheckBox *>(QStringLiteral("FReadOnly"));
    }

    std::unique_ptr<TestMainWindowHome> m_home;
    // Optional, so that each test gets a new clock in init and loses it in cleanup.
    std::optional<TestClock> m_clock;
    std::unique_ptr<TFmainform> m_window;
};

QTEST_MAIN(TestMapSettings)
#include "tst_mapsettings.moc"
