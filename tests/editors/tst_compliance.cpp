// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/QuitWatcher.h"
#include "common/ScopedHook.h"
#include "common/TestUiHome.h"
#include "core/cApp.h"
#include "core/cAppWindow.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "editors/cCompliance.h"
#include "localization/cLanguages.h"
#include "toolkit/ICommandExecute.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cMyButtonStd.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// The main window as the notice sees it: a receiver whose map view can be refreshed.
class Window : public QWidget, public TiCommandExecute
{
    Q_OBJECT

public:
    // Gives the notice a main form with the object name and the fixed 800 by 600 size it is shown
    // in, so the notice's 400 by 500 box always fits inside.
    Window()
    {
        setObjectName(QStringLiteral("mainform1"));
        resize(800, 600);
    }
    // Commands sent to this window are ignored; the tests only count map-view refreshes.
    void CommandExecute(const QString &, const QString &, const QString &) override { }
    // Number of times the map-view refresh hook ran while this window lived; answer expects
    // exactly one for each notice that closes.
    int refreshes = 0;

private:
    // Sends the map-view refresh hook to the counter above, tied to this window's lifetime because
    // it is a member.
    ScopedHook<std::function<void()>> m_refresh { App::setMapViewRefreshHook,
                                                  [this] { ++refreshes; } };
};

} // namespace

// Checks the compliance notice's layout, what each way of answering it stores and triggers, and
// the settings for which TCompliance::Required asks for it.
class TestCompliance : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from a fresh home with English chosen, a shown window registered as the
    // main form, and a zeroed quit counter; waiting until the window is exposed makes the later
    // size, position and visibility checks meaningful.
    void init()
    {
        m_home = std::make_unique<TestUiHome>();
        App::IniWrite(QStringLiteral("LanguageId"), QStringLiteral("english"));
        m_window = std::make_unique<Window>();
        // Registers the window as the main form for this test only; cleanup drops this
        // registration before it frees the window it points to.
        m_mainForm.emplace(App::setMainForm, m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The watcher counts quits through an application-wide event filter; resetting it first
        // keeps an earlier test's quits out of this one's count.
        m_quit.quits = 0;
        qApp->installEventFilter(&m_quit);
    }
    // Undoes init in reverse order: the filter goes first, and the main-form registration goes
    // before the window, so it never points to a freed window.
    void cleanup()
    {
        qApp->removeEventFilter(&m_quit);
        m_mainForm.reset();
        m_window.reset();
        m_home.reset();
    }

    // The message separates lines with <br>, so three parts give three plain lines, and the <b>
    // markup stays as literal text; an empty message still gives one empty block.
    void notice_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two breaks")
            << QStringLiteral("Read this.<br>Then <b>that</b>.<br>Done")
            << QStringList { QStringLiteral("Read this."), QStringLiteral("Then <b>that</b>."),
                             QStringLiteral("Done") };
        QTest::newRow("empty") << QString() << QStringList { QString() };
    }
    void notice()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        // Message 96 must be rewritten and reloaded before the notice is built, so the notice's
        // text box shows this row's message.
        setMessage96(message);
        // Parented to the window, so cleanup's reset of the window also disposes of the notice.
        auto *notice = new TCompliance(m_window.get());
        QVERIFY(notice->objectName().startsWith(QStringLiteral("TCompliance")));
        QCOMPARE(notice->Box()->size(), QSize(400, 500));
        QCOMPARE(App::ModalGetCurrent(), notice);

        auto *text = notice->findChild<QPlainTextEdit *>();
        QVERIFY(text->isVisible());
        QCOMPARE(text->focusPolicy(), Qt::NoFocus);
        // Both the block count and the split text must match, so a break that is lost or added
        // fails even when the joined text looks alike.
        QCOMPARE(text->document()->blockCount(), lines.size());
        QCOMPARE(text->toPlainText().split(QLatin1Char('\n')), lines);

        auto *accept = notice->findChild<TMyButtonStd *>(QStringLiteral("FRecordSave"));
        auto *decline = notice->findChild<TMyButtonStd *>(QStringLiteral("FRecordQuit"));
        QCOMPARE(accept->text(), App::msg(94));
        QCOMPARE(decline->text(), App::msg(95));
        QCOMPARE(accept->width(), 150);
        QVERIFY(accept->isVisible() && decline->isVisible());
        // Decline sits left of accept with a 10-pixel gap; right() is inclusive, hence the extra
        // 1: a decline that ends at x 239 puts accept at x 250.
        QCOMPARE(accept->x() - decline->geometry().right() - 1, 10);
    }

    // An upper-case how is a shortcut name, anything else is the object name of a widget to click;
    // accepting stores "-1" and does not quit, declining stores nothing and quits once, and the
    // close cross stores nothing and does not quit.
    void answer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("quits");
        QTest::newRow("Return accepts") << QStringLiteral("RETURN") << QStringLiteral("-1") << 0;
        QTest::newRow("accept button")
            << QStringLiteral("FRecordSave") << QStringLiteral("-1") << 0;
        QTest::newRow("Escape declines") << QStringLiteral("ESCAPE") << QString() << 1;
        QTest::newRow("decline button") << QStringLiteral("FRecordQuit") << QString() << 1;
        QTest::newRow("close button") << QStringLiteral("BtnClose") << QString() << 0;
    }
    void answer()
    {
        QFETCH(QString, how);
        QFETCH(QString, stored);
        QFETCH(int, quits);
        // English was chosen in init and nothing is stored yet, the "language chosen" case of
        // required_data.
        QVERIFY(TCompliance::Required());
        // QPointer becomes null once the notice is deleted, which is how the wait below sees it
        // close.
        QPointer<TCompliance> notice = new TCompliance(m_window.get());
        // RETURN and ESCAPE equal their upper-case form, so they go to the current modal as
        // shortcuts; mixed-case object names do not, so they are clicked.
        if (how == how.toUpper())
            App::ModalGetCurrent()->Shortcut(how);
        else
            QTest::mouseClick(notice->findChild<QWidget *>(how), Qt::LeftButton);

        QTRY_VERIFY(!notice);
        // Lets queued events, such as a requested quit, reach the watcher before the count is
        // compared.
        QCoreApplication::processEvents();
        QCOMPARE(m_quit.quits, quits);
        QCOMPARE(App::IniRead(QStringLiteral("compliance")), stored);
        // Every way of closing, the close cross included, refreshes the map view exactly once.
        QCOMPARE(m_window->refreshes, 1);
        // The next start asks again exactly when nothing was stored.
        QCOMPARE(TCompliance::Required(), stored.isEmpty());
    }

    // The notice is required only when a language is chosen and nothing is stored for compliance;
    // any non-empty stored value, not just "-1", counts as accepted.
    void required_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("compliance");
        QTest::addColumn<bool>("required");
        QTest::newRow("first start") << QString() << QString() << false;
        QTest::newRow("no language, accepted") << QString() << QStringLiteral("-1") << false;
        QTest::newRow("language chosen") << QStringLiteral("french") << QString() << true;
        QTest::newRow("accepted") << QStringLiteral("french") << QStringLiteral("-1") << false;
        QTest::newRow("any value") << QStringLiteral("french") << QStringLiteral("yes") << false;
    }
    void required()
    {
        QFETCH(QString, language);
        QFETCH(QString, compliance);
        QFETCH(bool, required);
        App::IniWrite(QStringLiteral("LanguageId"), language);
        App::IniWrite(QStringLiteral("compliance"), compliance);
        QCOMPARE(TCompliance::Required(), required);
    }

private:
    // Replaces the notice text in the installed English catalogue and reloads it.
    void setMessage96(const QString &text)
    {
        QFile file(Tx::getPath(Tx::getPath_::getPath_resources)
                   + QStringLiteral("english.keyloft-gui"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString content = QString::fromUtf8(file.readAll());
        file.close();
        // Multiline mode anchors ^ at each line start, so only the line whose key is 96 is
        // replaced, up to but not including its line ending; a file with CRLF endings keeps its
        // \r.
        content.replace(QRegularExpression(QStringLiteral("^96=[^\\r\\n]*"),
                                           QRegularExpression::MultilineOption),
                        QStringLiteral("96=") + text);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toUtf8());
        file.close();
        // The cached table is emptied so that LanguageManagement reads the edited file again
        // instead of keeping the old text; the test expects it to return 0.
        App::LanguageTable().clear();
        QCOMPARE(Tx::LanguageManagement(), 0);
        QCOMPARE(App::msg(96), text);
    }

    // Optional, so the registration can be made after the window exists and removed before the
    // window is freed.
    std::optional<ScopedHook<QObject *>> m_mainForm;
    std::unique_ptr<TestUiHome> m_home;
    std::unique_ptr<Window> m_window;
    QuitWatcher m_quit;
};

QTEST_MAIN(TestCompliance)
#include "tst_compliance.moc"
