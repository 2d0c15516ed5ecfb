// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedHook.h"
#include "common/TestFiles.h"
#include "common/TestPixels.h"
#include "common/TestUiHome.h"
#include "core/cAppWindow.h"
#include "core/cTx.h"
#include "documents/cJson.h"
#include "documents/cPasswordHash.h"
#include "editors/cPasswordGet.h"
#include "editors/cPasswordSet.h"
#include "localization/cLanguages.h"
#include "toolkit/ICommandExecute.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMyButton.h"
#include "toolkit/cMyButtonStd.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Notes every command it receives, as "procname|param".
class Receiver : public QWidget, public TiCommandExecute
{
public:
    // The object name set here is what commandRecord puts under targetname, and the tests expect
    // an answer to reach only the receiver whose name matches it, for example "mainform1" or
    // "TMapSettings7".
    Receiver(const QString &name, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(name);
    }
    // The first argument is ignored; procname and param are joined with '|', so the tests split on
    // the first '|', and section(..., 1) returns the whole JSON parameter even if it contains
    // further bars.
    void CommandExecute(const QString &, const QString &aProcName, const QString &aParam) override
    {
        received.append(aProcName + QLatin1Char('|') + aParam);
    }
    // Commands are kept in arrival order; a test expects exactly one entry from the dialog it
    // answers and none in the other receiver.
    QStringList received;
};

// What an opener hands over; an empty path leaves the key out.
QString commandRecord(const QString &target, const QString &procName, const QString &path)
{
    // Builds the same JSON record the dialogs are opened with: the name of the receiver that
    // should get the answer, and the procedure to call on it.
    TJson record;
    record.DataSet(QStringLiteral("targetname"), target);
    record.DataSet(QStringLiteral("procname"), procName);
    // With no fullfilepath key, the no-path row of getAnswers expects the answer's fullfilepath to
    // read back empty.
    if (!path.isEmpty())
        record.DataSet(QStringLiteral("fullfilepath"), path);
    return record.JSonString();
}

// Filled by keepDebugLine while the handler is installed and emptied in init, so each test
// function searches only its own messages.
QStringList debugLines;

// Only the text is kept. Because the handler replaces Qt's default one, these messages are
// collected rather than printed, and cleanup searches them for typed passwords.
void keepDebugLine(QtMsgType, const QMessageLogContext &, const QString &text)
{
    debugLines.append(text);
}

} // namespace

// Qt Test calls init before each test function and cleanup after it, and runs each function once
// per row of its _data function.
class TestPasswords : public QObject
{
    Q_OBJECT

private slots:
    // The window is created before m_mainForm hooks it as the main form. It is shown and activated
    // so that key clicks and focus checks have an active window to work in.
    void init()
    {
        m_home = std::make_unique<TestUiHome>();
        // If this fails, init fails, and Qt Test does not run the test function that would follow.
        QCOMPARE(Tx::LanguageManagement(), 0);
        m_window = std::make_unique<Receiver>(QStringLiteral("mainform1"));
        m_window->resize(800, 600);
        // m_settings is a child of m_window, so destroying the window in cleanup also deletes it.
        m_settings = new Receiver(QStringLiteral("TMapSettings7"), m_window.get());
        m_mainForm.emplace(App::setMainForm, m_window.get());
        m_window->show();
        m_window->activateWindow();
        // This returns false if the window is not active within the timeout, which fails init.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_typed.clear();
        debugLines.clear();
        // The handler is installed last, so messages produced during set-up are not collected.
        m_debugOutput.emplace(qInstallMessageHandler, keepDebugLine);
    }
    void cleanup()
    {
        // The handler is removed first, so teardown messages are not added while the checks run.
        m_debugOutput.reset();
        // The log is flushed before it is read, so entries still buffered appear in the file. If
        // the file cannot be opened, only the debug lines are checked.
        Tx::logFlush();
        QFile log(Tx::logFilePath());
        const QString logged =
            log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        // Torn down before the checks, which return early when they fail.
        m_mainForm.reset();
        // Destroying the window also deletes m_settings and every dialog created with the window
        // as parent.
        m_window.reset();
        m_home.reset();
        // Whatever happened, no typed password may reach the log or the debug output.
        for (const QString &password : std::as_const(m_typed)) {
            QVERIFY2(!logged.contains(password), qPrintable(password));
            for (const QString &line : std::as_const(debugLines))
                QVERIFY2(!line.contains(password), qPrintable(line));
        }
    }

    // Runs form once for the set dialog and once for the get prompt.
    void form_data()
    {
        QTest::addColumn<bool>("set");
        QTest::newRow("set") << true;
        QTest::newRow("get") << false;
    }
    void form()
    {
        QFETCH(bool, set);
        const QString record =
            commandRecord(QStringLiteral("mainform1"), QStringLiteral("passwordrequired"), {});
        // Casting one operand gives the conditional operator a common type for the two dialog
        // classes.
        TModalBox *box = set ? static_cast<TModalBox *>(new TPasswordSet(m_window.get(), record))
                             : new TPasswordGet(m_window.get(), record);
        const QString kind = set ? QStringLiteral("TPasswordSet") : QStringLiteral("TPasswordGet");
        QVERIFY(box->objectName().startsWith(kind));
        bool isTick = false;
        // The name must be the class name followed by digits only. For example, "TPasswordSet42"
        // leaves "42", which converts, while a bare "TPasswordSet" leaves an empty string and
        // isTick stays false.
        box->objectName().mid(kind.size()).toUInt(&isTick);
        QVERIFY(isTick);
        QCOMPARE(box->Caption(), App::msg(70));
        // The set dialog, which has the extra confirmation field, is 50 pixels taller than the
        // prompt.
        QCOMPARE(box->Box()->size(), set ? QSize(300, 250) : QSize(300, 200));
        QCOMPARE(App::ModalGetCurrent(), box);

        const QList<QLineEdit *> fields = box->findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), set ? 2 : 1);
        for (const QLineEdit *field : fields) {
            QVERIFY(field->isVisible());
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QVERIFY(field->text().isEmpty());
        }
        QStringList shown;
        // Only visible standard buttons are listed, as title and shortcut. Before anything is
        // typed, the set dialog offers only message 10 on Escape and the prompt only message 15 on
        // Return.
        for (const TMyButtonStd *button : box->findChildren<TMyButtonStd *>()) {
            if (button->isVisible())
                shown.append(button->text() + QLatin1Char(':') + button->Shortcut());
        }
        QCOMPARE(shown,
                 QStringList { set ? App::msg(10) + QStringLiteral(":ESCAPE")
                                   : App::msg(15) + QStringLiteral(":RETURN") });
    }

    // The rows show that the two fields are compared as typed, while the password that is sent is
    // trimmed: "Tulip-93 " against "Tulip-93" is refused, but two "Tulip-93 " entries send
    // "Tulip-93".
    void setAnswers_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("sent");
        QTest::newRow("same") << QStringLiteral("Tulip-93") << QStringLiteral("Tulip-93") << true
                              << QStringLiteral("Tulip-93");
        QTest::newRow("trailing space in both")
            << QStringLiteral("Tulip-93 ") << QStringLiteral("Tulip-93 ") << true
            << QStringLiteral("Tulip-93");
        QTest::newRow("trailing space in one")
            << QStringLiteral("Tulip-93 ") << QStringLiteral("Tulip-93") << false << QString();
        QTest::newRow("confirmation left empty")
            << QStringLiteral("Tulip-93") << QString() << false << QString();
        // An empty pair is accepted; setAnswers then expects an empty stored form as well.
        QTest::newRow("both empty") << QString() << QString() << true << QString();
    }
    void setAnswers()
    {
        QFETCH(QString, first);
        QFETCH(QString, confirm);
        QFETCH(bool, accepted);
        QFETCH(QString, sent);
        // The trimmed forms are recorded because those are what could be sent or stored.
        m_typed << first.trimmed() << confirm.trimmed();
        // Empty strings must go, because QString::contains of an empty string is always true and
        // cleanup would then fail on any log.
        m_typed.removeAll(QString());
        // The QPointer becomes null once the dialog is deleted, which is what QTRY_VERIFY(!dialog)
        // waits for.
        QPointer<TPasswordSet> dialog = newPasswordSet();
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("FPassword"));
        auto *confirmation = dialog->findChild<QLineEdit *>(QStringLiteral("FPasswordConfirm"));
        QCOMPARE(QApplication::focusWidget(), password);
        // Typing and erasing counts as a change, so an empty pair can be confirmed.
        QTest::keyClicks(password, first + QStringLiteral("x"));
        // The backspace removes the extra "x", leaving exactly the row's first value.
        QTest::keyClick(password, Qt::Key_Backspace);
        QTest::keyClicks(confirmation, confirm);
        QVERIFY(dialog->DataChange());
        // Focus is moved away from the first field, so the later check proves that the dialog puts
        // focus back on the first field rather than merely leaving it there.
        confirmation->setFocus();

        App::ModalGetCurrent()->Shortcut(QStringLiteral("RETURN"));

        if (accepted) {
            // Sent once the password is hashed: the password and its stored form.
            QTRY_COMPARE(m_settings->received.size(), 1);
            // The parameter is expected to start with its own procname, then the trimmed password,
            // then the start of the passwordhash value.
            const QString prefix =
                QStringLiteral("passwordcurset|{\"procname\":\"passworcurset\",\"password\":\"")
                + sent + QStringLiteral("\",\"passwordhash\":\"");
            QVERIFY2(m_settings->received.at(0).startsWith(prefix),
                     qPrintable(m_settings->received.at(0)));
            const QString stored = TJson(m_settings->received.at(0).section(QLatin1Char('|'), 1))
                                       .DataGet(QStringLiteral("passwordhash"));
            // An empty password gives an empty stored form; any other password must be stored in
            // hashed form.
            QCOMPARE(stored.isEmpty(), sent.isEmpty());
            QVERIFY(stored.isEmpty() || PasswordHash::isHashed(stored));
            // The stored form must verify against the password that was sent, including in the
            // empty case.
            QVERIFY(PasswordHash::matches(sent, stored));
            // The answer goes only to the target named in the record.
            QVERIFY(m_window->received.isEmpty());
            QTRY_VERIFY(!dialog);
        } else {
            // On a mismatch nothing is sent. Instead, an alert with message 229 becomes the
            // current modal, and the dialog stays open with the first field untrimmed.
            QVERIFY(m_settings->received.isEmpty());
            auto *alert = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
            QVERIFY(alert);
            QCOMPARE(alert->Msg()->text(), App::msg(229));
            QVERIFY(dialog->isVisible());
            QCOMPARE(password->text(), first);
            // The alert holds the keyboard; once it is answered, the first field has it.
            QCOMPARE(QApplication::focusWidget(), alert);
            alert->Shortcut(QStringLiteral("ESCAPE"));
            QTRY_COMPARE(QApplication::focusWidget(), password);
            // Answering the alert does not reset the change flag, so the typed values still count
            // as unsaved.
            QVERIFY(dialog->DataChange());
        }
    }

    // Both dialogs, for looking at: renders/ in the build folder. Each shows its green frame,
    // its close cross, the dots of what was typed and nothing more, and its buttons' titles.
    void renders()
    {
        const QString folder = renderFolder();
        QPointer<TPasswordSet> dialog = newPasswordSet();
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("FPassword")),
                         QStringLiteral("typed"));
        // The dialog is drawn inside the window, so the whole window is grabbed and each widget is
        // located in it with placeIn.
        QVERIFY(TestPixels::waitShown(dialog));
        QPixmap picture = m_window->grab();
        QVERIFY(picture.save(folder + QStringLiteral("/password-set.png")));
        // Only FPassword has typed text, so only that field may show dots; the confirmation field
        // must look empty.
        checkRender(picture.toImage(), dialog, { QStringLiteral("FPassword") });
        // Stops here so that a failed check on the set dialog does not go on to open the prompt.
        if (QTest::currentTestFailed())
            return;
        // Closing with an empty argument deletes the dialog, which QTRY_VERIFY then waits for.
        dialog->CloseMe(QString());
        QTRY_VERIFY(!dialog);
        auto *prompt =
            new TPasswordGet(m_window.get(),
                             commandRecord(QStringLiteral("mainform1"),
                                           QStringLiteral("passwordrequired"), QString()));
        QVERIFY(TestPixels::waitShown(prompt));
        picture = m_window->grab();
        QVERIFY(picture.save(folder + QStringLiteral("/password-get.png")));
        // Nothing is typed in the prompt, so no field may show dots.
        checkRender(picture.toImage(), prompt, {});
    }

    void setKeys()
    {
        QPointer<TPasswordSet> dialog = newPasswordSet();
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("FPassword"));
        auto *confirmation = dialog->findChild<QLineEdit *>(QStringLiteral("FPasswordConfirm"));
        auto *save = dialog->findChild<TMyButtonStd *>(QStringLiteral("FRecordSave"));
        auto *cancel = dialog->findChild<TMyButtonStd *>(QStringLiteral("FRecordCancel"));
        auto *quit = dialog->findChild<TMyButtonStd *>(QStringLiteral("FRecordQuit"));

        // Nothing typed yet: Return has no button to press.
        dialog->Shortcut(QStringLiteral("RETURN"));
        QVERIFY(dialog->isVisible());

        m_typed << QStringLiteral("Crocus");
        QTest::keyClicks(password, m_typed.at(0));
        QTest::keyClicks(confirmation, m_typed.at(0));
        // Typing replaces the quit button with save and cancel.
        QVERIFY(save->isVisible() && cancel->isVisible() && !quit->isVisible());
        // Pending layout events are processed so that the geometries measured next are current.
        QCoreApplication::processEvents();
        // The buttons' right edge sits 10 pixels inside the strip, with a 20 pixel gap between
        // cancel and save. For a 300 pixel wide strip, stripRight is 290 and
        // save.geometry().right() must be 289.
        const int stripRight = save->parentWidget()->width() - 10;
        QCOMPARE(save->geometry().right() + 1, stripRight);
        QCOMPARE(save->x() - cancel->geometry().right() - 1, 20);

        // Escape with typed text empties the form and keeps it open.
        App::ModalGetCurrent()->Shortcut(QStringLiteral("ESCAPE"));
        QVERIFY(password->text().isEmpty());
        QVERIFY(confirmation->text().isEmpty());
        QVERIFY(!dialog->DataChange());
        // Escape clears the change flag and swaps the buttons back, so quit is shown again.
        QVERIFY(!save->isVisible() && !cancel->isVisible() && quit->isVisible());
        // Long enough for a fade-out to end, had one begun.
        QTest::qWait(TModal::FadeMs + 100);
        // Quit takes the place save had, against the same right edge.
        QCOMPARE(quit->geometry().right() + 1, stripRight);
        QVERIFY(dialog && dialog->isVisible());

        // The second Escape quits without an answer.
        App::ModalGetCurrent()->Shortcut(QStringLiteral("ESCAPE"));
        QTRY_VERIFY(!dialog);
        // Quitting sends nothing to either receiver.
        QVERIFY(m_settings->received.isEmpty());
        QVERIFY(m_window->received.isEmpty());
    }

    void getAnswers_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("procName");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("matches");
        const QString path = QStringLiteral("/home/ann/My maps/Work \"2024\" é.keyloft");
        // The stored form of "Orchid 7" is built here, as a map that stores hashed passwords would
        // hold it.
        const QString orchid = PasswordHash::storedForm(QStringLiteral("Orchid 7"));
        // Surrounding spaces are trimmed before checking, so "  Orchid 7 " is sent as "Orchid 7"
        // and matches.
        QTest::newRow("main window")
            << QStringLiteral("mainform1") << QStringLiteral("passwordrequired") << path << orchid
            << QStringLiteral("  Orchid 7 ") << QStringLiteral("Orchid 7") << true;
        // A case difference does not match, but the answer is still sent, with the verdict set to
        // false.
        QTest::newRow("wrong password")
            << QStringLiteral("mainform1") << QStringLiteral("passwordrequired") << path << orchid
            << QStringLiteral("orchid 7") << QStringLiteral("orchid 7") << false;
        // An empty field is still answered, with an empty password and no match.
        QTest::newRow("empty field")
            << QStringLiteral("mainform1") << QStringLiteral("passwordrequired") << path << orchid
            << QString() << QString() << false;
        // The opener's procedure decides; the answer's own procname stays the same. A map
        // of old keeps its password as it was typed.
        QTest::newRow("settings, no path, plain stored password")
            << QStringLiteral("TMapSettings7") << QStringLiteral("passwordcurcancel") << QString()
            << QStringLiteral("Lily") << QStringLiteral("Lily") << QStringLiteral("Lily") << true;
    }
    void getAnswers()
    {
        QFETCH(QString, target);
        QFETCH(QString, procName);
        QFETCH(QString, path);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(bool, matches);
        // Only non-empty values are recorded, since an empty string is contained in any text.
        if (!sent.isEmpty())
            m_typed << sent;
        Receiver *receiver = target == QStringLiteral("mainform1") ? m_window.get() : m_settings;
        // Whichever receiver is not the target must receive nothing.
        Receiver *bystander = receiver == m_settings ? m_window.get() : m_settings;
        TJson record(commandRecord(target, procName, path));
        // The stored form is added to the record the prompt opens with, and the answer must echo
        // it unchanged.
        record.DataSet(QStringLiteral("passwordhash"), stored);
        QPointer<TPasswordGet> prompt = new TPasswordGet(m_window.get(), record.JSonString());
        QTest::keyClicks(prompt->findChild<QLineEdit *>(QStringLiteral("FPassword")), typed);

        App::ModalGetCurrent()->Shortcut(QStringLiteral("RETURN"));

        // Sent once checked: the verdict, and what it is a verdict on.
        QTRY_COMPARE(receiver->received.size(), 1);
        const QString call = receiver->received.at(0);
        QCOMPARE(call.section(QLatin1Char('|'), 0, 0), procName);
        const QString param = call.section(QLatin1Char('|'), 1);
        const TJson answer(param);
        QCOMPARE(answer.DataGet(QStringLiteral("fullfilepath")), path);
        QCOMPARE(answer.DataGet(QStringLiteral("password")), sent);
        QCOMPARE(answer.DataGet(QStringLiteral("passwordhash")), stored);
        // The verdict is written as "-1" for a match and "0" otherwise.
        QCOMPARE(answer.DataGet(QStringLiteral("passwordmatches")),
                 matches ? QStringLiteral("-1") : QStringLiteral("0"));
        // Even when the procedure called is passwordcurcancel, the JSON keeps passwordrequired as
        // its procname.
        QVERIFY(
            param.startsWith(QStringLiteral("{\"procname\":\"passwordrequired\",\"password\":\"")));
        QVERIFY(bystander->received.isEmpty());
        // Hidden as it answers, so the receiver's own boxes are the ones that take the keys.
        QVERIFY(prompt && !prompt->isVisible());
        // Once hidden, the prompt is no longer the current modal, even before it is deleted.
        QCOMPARE(App::ModalGetCurrent(), nullptr);
        QTRY_VERIFY(!prompt);
    }

    // Escape or the close button dismisses the prompt without an answer.
    void getDismissed_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("escape") << true;
        QTest::newRow("close button") << false;
    }
    // Runs once per dismissal route with the same typed text, and expects no command to reach the
    // main window.
    void getDismissed()
    {
        QFETCH(bool, byEscape);
        QPointer<TPasswordGet> prompt = new TPasswordGet(
            m_window.get(),
            commandRecord(QStringLiteral("mainform1"), QStringLiteral("passwordrequired"),
                          QStringLiteral("/maps/a.keyloft")));
        m_typed << QStringLiteral("Violet");
        QTest::keyClicks(prompt->findChild<QLineEdit *>(QStringLiteral("FPassword")),
                         m_typed.at(0));
        if (byEscape)
            prompt->Shortcut(QStringLiteral("ESCAPE"));
        else
            QTest::mouseClick(prompt->GetBtnClose(), Qt::LeftButton);
        QTRY_VERIFY(!prompt);
        QVERIFY(m_window->received.isEmpty());
    }

    // The prompt names the map it unlocks, as a text and not as markup.
    void getNamesTheMap()
    {
        // The path contains markup characters, so the prompt has to escape them in order to show
        // the name literally.
        auto *prompt = new TPasswordGet(m_window.get(),
                                        commandRecord(QStringLiteral("mainform1"),
                                                      QStringLiteral("passwordrequired"),
                                                      QStringLiteral("/maps/a<b>&c.keyloft")));
        bool named = false;
        // The prompt passes if any visible label contains the escaped name, for example "&lt;" in
        // place of "<".
        for (const QLabel *label : prompt->findChildren<QLabel *>())
            named |= label->isVisible()
                && label->text().contains(QStringLiteral("a&lt;b&gt;&amp;c.keyloft"));
        QVERIFY(named);
    }

private:
    // Checks one grabbed window image: the frame of the box has no gaps, the close cross has dark
    // pixels, and each visible button's title has dark pixels. A field must show dots exactly when
    // it is listed in typedFields.
    void checkRender(const QImage &image, TModalBox *box, const QStringList &typedFields) const
    {
        const auto placeIn = [this](const QWidget *widget) {
            return TestPixels::placeIn(widget, m_window.get());
        };
        QCOMPARE(TestPixels::frameGaps(image, placeIn(box->Box())), 0);
        QVERIFY(TestPixels::ofColour(image, placeIn(box->GetBtnClose()), Qt::black, 128) > 30);
        for (const QLineEdit *field : box->findChildren<QLineEdit *>()) {
            // The field's rectangle is shrunk by 6 pixels on each side and 4 at the top and
            // bottom, so its own border is not counted. A 200 by 24 field is tested over 188 by
            // 16.
            const QRect inside = placeIn(field).adjusted(6, 4, -6, -4);
            QVERIFY2((TestPixels::ofColour(image, inside, Qt::black, 96) > 30)
                         == typedFields.contains(field->objectName()),
                     qPrintable(field->objectName()));
        }
        for (const TMyButtonStd *button : box->findChildren<TMyButtonStd *>()) {
            if (button->isVisible())
                QVERIFY2(TestPixels::ofColour(image, placeIn(button), Qt::black, 96) > 20,
                         qPrintable(button->objectName()));
        }
    }

    // Every set dialog in these tests answers the settings receiver with passwordcurset and has no
    // path.
    TPasswordSet *newPasswordSet()
    {
        return new TPasswordSet(
            m_window.get(),
            commandRecord(m_settings->objectName(), QStringLiteral("passwordcurset"), {}));
    }

    // Kept optional so that init can emplace it and cleanup can reset it before the window it
    // hooks is destroyed.
    std::optional<ScopedHook<QObject *>> m_mainForm;
    std::unique_ptr<TestUiHome> m_home;
    std::unique_ptr<Receiver> m_window;
    // Owned by m_window, so it is valid only between init and cleanup.
    Receiver *m_settings = nullptr;
    // The passwords entered during the current test, which cleanup looks for in the log and in the
    // debug output.
    QStringList m_typed;
    // Reset at the start of cleanup, which puts back the message handler that was active before
    // init.
    std::optional<ScopedHook<QtMessageHandler>> m_debugOutput;
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TestPasswords)
#include "tst_passwords.moc"
