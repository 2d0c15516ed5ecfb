// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MsgBoxRecorder.h"
#include "common/ScopedEnv.h"
#include "common/ScopedHook.h"
#include "common/TestHome.h"
#include "common/TestPixels.h"
#include "core/cApp.h"
#include "core/cAppWindow.h"
#include "core/cTx.h"
#include "core/cTxColor.h"
#include "documents/cJson.h"
#include "localization/cChooseLanguage.h"
#include "localization/cLanguages.h"
#include "toolkit/ICommandExecute.h"
#include "toolkit/cMenuCombo.h"
#include "toolkit/cMyButtonMenu.h"
#include "toolkit/cMyListCommand.h"
#include "toolkit/cTxCommand.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// The name the command list gives as its target; every entry built from askReceiver carries it
// first, as in "settings1|chooselanguage|English|english".
const QString ReceiverName = QStringLiteral("settings1");

// Stands in for the widget the menu calls back, and keeps each call it gets as "proc:param", so
// choosing French leaves "chooselanguage:french" and Quit leaves "chooselanguage:".
class Receiver : public QWidget, public TiCommandExecute
{
public:
    explicit Receiver(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(ReceiverName);
    }
    // The first argument is ignored; only the procedure and its parameter are recorded.
    void CommandExecute(const QString &, const QString &aProcName, const QString &aParam) override
    {
        calls.append(aProcName + QLatin1Char(':') + aParam);
    }
    QStringList calls;
};

// What a caller hands over: a list whose first entry names the receiver.
QString askReceiver()
{
    TJson list;
    // One command naming ReceiverName and "chooselanguage", with the other three fields empty.
    Tx::addcommand(list, ReceiverName, QStringLiteral("chooselanguage"), QString(), QString(),
                   QString());
    return list.JSonString();
}

QList<TMyButtonMenu *> entries(const TMenuCombo *menu)
{
    // Only the direct children of the list, in their order, so that the separator row is counted
    // too.
    return menu->Menu()->List()->findChildren<TMyButtonMenu *>(Qt::FindDirectChildrenOnly);
}

} // namespace

class TestChooseLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from a fresh home with the message files and an empty language table, so no
    // catalogue is loaded until a test loads one.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_home->installMessageFiles();
        App::LanguageTable().clear();
        m_window = new QWidget;
        m_window->resize(800, 600);
        m_receiver = new Receiver(m_window);
        // Makes the window the main form for this test, so ChooseLanguage parents its menu there,
        // as entries() checks.
        m_mainForm.emplace(App::setMainForm, m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanup()
    {
        // The hook is undone before the window it points to is deleted.
        m_mainForm.reset();
        delete m_window;
        App::LanguageTable().clear();
        m_home.reset();
    }

    void entries_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("quit");
        // Without a loaded catalogue the Quit entry keeps its built-in English title; with French
        // loaded it reads "Quitter".
        QTest::newRow("no catalogue yet") << QString() << QStringLiteral("Quit");
        QTest::newRow("french loaded") << QStringLiteral("french") << QStringLiteral("Quitter");
    }
    void entries()
    {
        QFETCH(QString, language);
        QFETCH(QString, quit);
        QStringList shown;
        MsgBoxRecorder recorder(&shown);
        if (!language.isEmpty()) {
            App::IniWrite(QStringLiteral("LanguageId"), language);
            // Loads the chosen catalogue; the test needs 0 back before it builds the menu.
            QCOMPARE(Tx::LanguageManagement(), 0);
        }
        // Neither a name the loader could not open nor another kind of file is offered.
        const QString resources = Tx::getPath(Tx::getPath_::getPath_resources);
        // One name has the extension in capitals and the other is a plain text file; neither may
        // appear among the entries.
        for (const QString &stray :
             { QStringLiteral("klingon.KEYLOFT-GUI"), QStringLiteral("notes.txt") }) {
            QFile file(resources + stray);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        TMenuCombo *menu = Tx::ChooseLanguage(askReceiver());
        QVERIFY(menu);
        QCOMPARE(menu->parentWidget(), m_window);
        QVERIFY(!menu->Menu()->SearchBox()->isVisible());
        // The width is fixed at 300, and the height is 14 + 3 × 45 + 10 = 159 plus the heading's
        // height.
        QCOMPARE(menu->Box()->size(), QSize(300, 14 + 3 * 45 + 10 + TMenuCombo::HeadingHeight));

        QStringList built;
        // Each entry is flattened to "target|proc|title|param", so the separator shows as "|||"
        // and Quit has an empty parameter.
        for (const TMyButtonMenu *entry : ::entries(menu))
            built.append(QStringList { entry->TargetName(), entry->ProcName(), entry->Title(),
                                       entry->Param() }
                             .join(QLatin1Char('|')));
        QCOMPARE(
            built,
            QStringList(
                { QStringLiteral("settings1|chooselanguage|English|english"),
                  QStringLiteral("settings1|chooselanguage|Français|french"), QStringLiteral("|||"),
                  QStringLiteral("settings1|chooselanguage|") + quit + QStringLiteral("|") }));
        // Building the menu brings up no message box.
        QVERIFY(shown.isEmpty());
    }

    // The menu says what it asks, in the language it highlights first: the one chosen, else
    // the session's.
    void firstHighlighted_data()
    {
        // LANG for the session, the stored LanguageId, the title expected to be highlighted first,
        // and the heading text; a German or "C" session falls back to English.
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("heading");
        const QString english = QStringLiteral("English");
        const QString french = QStringLiteral("Français");
        const QString englishHeading = QStringLiteral("Interface language");
        const QString frenchHeading = QStringLiteral("Langue de l'interface");
        QTest::newRow("first start, French session")
            << QByteArray("fr_FR.UTF-8") << QString() << french << frenchHeading;
        QTest::newRow("first start, English session")
            << QByteArray("en_GB.UTF-8") << QString() << english << englishHeading;
        QTest::newRow("first start, other session")
            << QByteArray("de_DE.UTF-8") << QString() << english << englishHeading;
        QTest::newRow("first start, no language")
            << QByteArray("C") << QString() << english << englishHeading;
        QTest::newRow("English chosen, French session")
            << QByteArray("fr_FR.UTF-8") << QStringLiteral("english") << english << englishHeading;
    }
    void firstHighlighted()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, chosen);
        QFETCH(QString, highlighted);
        QFETCH(QString, heading);
        // LC_ALL and LC_MESSAGES would override LANG, so both are cleared and LANG alone names the
        // session's language.
        const ScopedEnv all("LC_ALL", QByteArray());
        const ScopedEnv messages("LC_MESSAGES", QByteArray());
        const ScopedEnv session("LANG", lang);
        // As at a first start: English loaded, as nothing was chosen.
        App::IniWrite(QStringLiteral("LanguageId"), chosen);
        QCOMPARE(Tx::LanguageManagement(), 0);
        // With this second argument the menu shows a heading, which the checks below rely on.
        TMenuCombo *menu = Tx::ChooseLanguage(askReceiver(), QStringLiteral("mustchoose"));
        QVERIFY(menu);
        QVERIFY(menu->Highlighted());
        QCOMPARE(menu->Highlighted()->Title(), highlighted);
        QVERIFY(menu->Heading());
        QVERIFY(menu->Heading()->isVisible());
        QCOMPARE(menu->Heading()->text(), heading);
        QCOMPARE(menu->accessibleName(), heading);
        // Above the entries, inside the frame.
        const QRect entries = menu->Menu()->geometry();
        // The heading must end above the first entry, and the entries must lie inside the box.
        QVERIFY(menu->Heading()->geometry().bottom() < entries.top());
        QVERIFY(menu->Box()->rect().contains(entries));
        // Pixels are measured only once the menu has been painted; on failure the message gives
        // the measured contrast.
        QVERIFY(TestPixels::waitShown(menu));
        const double contrast =
            TestPixels::textContrast(menu->Box()->grab().toImage(), menu->Heading()->geometry());
        QVERIFY2(contrast >= Tx::TextContrastMin, qPrintable(QString::number(contrast)));
    }

    void choosing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("call");
        // Index 2 is the separator, so Quit is at 3 and sends an empty parameter.
        QTest::newRow("french") << 1 << QStringLiteral("chooselanguage:french");
        QTest::newRow("quit") << 3 << QStringLiteral("chooselanguage:");
    }
    void choosing()
    {
        QFETCH(int, index);
        QFETCH(QString, call);
        // A QPointer turns null once the menu has been deleted, which the last check waits for.
        QPointer<TMenuCombo> menu = Tx::ChooseLanguage(askReceiver());
        // Pending events are handled first, so the menu has finished showing before the click.
        QCoreApplication::processEvents();
        QTest::mouseClick(::entries(menu).at(index), Qt::LeftButton);
        QCOMPARE(m_receiver->calls, QStringList { call });
        // The menu is hidden at once, and it is deleted within three seconds.
        QVERIFY(!menu->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!menu, 3000);
    }

    void noMainWindow()
    {
        // With no main form, no menu is made and a null pointer comes back.
        const ScopedHook<QObject *> noWindow(App::setMainForm, nullptr);
        QVERIFY(!Tx::ChooseLanguage(askReceiver()));
    }

private:
    // Held in an optional so that init can set the hook and cleanup can undo it before the window
    // goes.
    std::optional<ScopedHook<QObject *>> m_mainForm;
    std::unique_ptr<TestHome> m_home;
    QWidget *m_window = nullptr;
    // Owned by m_window as its child, and deleted along with it.
    Receiver *m_receiver = nullptr;
};

QTEST_MAIN(TestChooseLanguage)
#include "tst_chooselanguage.moc"
