// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedEnv.h"
#include "common/ScopedHook.h"
#include "common/TestUiHome.h"
#include "core/cAppWindow.h"
#include "documents/cJson.h"
#include "localization/cLanguages.h"
#include "toolkit/ICommandExecute.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cLabelHTML.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// The main window of the tests: it notes every command it receives.
class Window : public QWidget, public TiCommandExecute
{
public:
    Window()
    {
        setObjectName(QStringLiteral("mainform1"));
        resize(800, 600);
    }
    void CommandExecute(const QString &, const QString &aProcName, const QString &aParam) override
    {
        if (!aProcName.isEmpty())
            received.append(aProcName + aParam);
    }
    QStringList received;
};

// A bare panel that counts its hooks.
class Probe : public TModal
{
public:
    using TModal::TModal;
    void AfterShow() override { ++shown; }
    void BeforeHide() override { ++hidden; }
    int shown = 0;
    int hidden = 0;
};

QString commands(const QList<QStringList> &entries)
{
    TJson list;
    for (const QStringList &entry : entries)
        Tx::addcommand(list, entry.at(0), entry.at(1), entry.at(2), QString(), entry.at(3));
    return list.JSonString();
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint position)
{
    QMouseEvent event(type, position, widget->mapToGlobal(position), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestModal : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestUiHome>();
        m_window = std::make_unique<Window>();
        m_window->show();
        m_mainForm.emplace(App::setMainForm, m_window.get());
    }
    void cleanup()
    {
        m_mainForm.reset();
        m_window.reset();
        m_home.reset();
    }

    void boxesGetOwnNames()
    {
        Tx::boxAlert(QStringLiteral("one"));
        Tx::boxInfo(QStringLiteral("two"));
        const QList<TDialogBox *> boxes =
            m_window->findChildren<TDialogBox *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes[0]->objectName().startsWith(QStringLiteral("TDialogBox")));
        QVERIFY(boxes[0]->objectName() != boxes[1]->objectName());
        // The one button carries the catalogue's caption and answers Return.
        const auto buttons = boxes[0]->RecordButtons()->findChildren<TMyButtonStd *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), App::msg(15));
        QCOMPARE(buttons[0]->Shortcut(), QStringLiteral("RETURN"));
    }

    void keysPressMatchingButtons_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("return") << QStringLiteral("RETURN")
                                << QStringList { QStringLiteral("yes") };
        QTest::newRow("escape") << QStringLiteral("ESCAPE") << QStringList();
        QTest::newRow("bound twice")
            << QStringLiteral("F2")
            << QStringList { QStringLiteral("first"), QStringLiteral("second") };
        QTest::newRow("unbound") << QStringLiteral("F3") << QStringList();
    }
    void keysPressMatchingButtons()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, received);
        const QString target = m_window->objectName();
        Tx::boxQuestion(
            QStringLiteral("Sure?"),
            commands(
                { { target, QStringLiteral("yes"), QStringLiteral("Yes"),
                    QStringLiteral("RETURN") },
                  { target, QString(), QStringLiteral("No"), QStringLiteral("ESCAPE") },
                  { target, QStringLiteral("first"), QStringLiteral("A"), QStringLiteral("F2") },
                  { target, QStringLiteral("second"), QStringLiteral("B"),
                    QStringLiteral("F2") } }));
        QPointer<TModal> box = App::ModalGetCurrent();
        QVERIFY(box);
        box->Shortcut(key);
        QCOMPARE(m_window->received, received);
        if (key != QStringLiteral("F3"))
            QTRY_VERIFY(!box);
    }

    void listStopsAtGap()
    {
        TJson list(
            commands({ { QStringLiteral("a"), QString(), QStringLiteral("0"), QString() },
                       { QStringLiteral("a"), QString(), QStringLiteral("1"), QString() } }));
        list.DataSet(QStringLiteral("3"), list.DataGet(QStringLiteral("0")));
        Tx::boxQuestion(QStringLiteral("?"), list.JSonString());
        auto *box = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QCOMPARE(box->RecordButtons()->findChildren<TMyButtonStd *>().size(), 2);
    }

    void heights()
    {
        Tx::boxInfo(QStringLiteral("Short."));
        auto *box = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QCOMPARE(box->Box()->size(), QSize(400, 280));

        Tx::boxInfo(QStringLiteral("A long message. ").repeated(60));
        box = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QCOMPARE(box->Box()->width(), 400);
        QVERIFY(box->Box()->height() > 280);
        // The whole text fits.
        QVERIFY(box->Msg()->height() >= box->Msg()->heightForWidth(box->Msg()->width()));
    }

    void closeDelayedDuringFadeIn()
    {
        QPointer<Probe> panel = new Probe(m_window.get(), 0);
        panel->ShowMe(QString());
        panel->CloseMeDelayed(QString());
        QVERIFY(!panel->isVisible());
        QTest::qWait(450); // no end of the show and no close may come within this time
        QCOMPARE(panel->shown, 0);
        QCOMPARE(panel->hidden, 0);
        QTRY_COMPARE_WITH_TIMEOUT(panel ? panel->hidden : 1, 1, 2000);
        QTRY_VERIFY(!panel);
    }

    void fadeOutReleases()
    {
        QPointer<Probe> panel = new Probe(m_window.get(), 0);
        panel->ShowMe(QString());
        QTRY_COMPARE(panel->shown, 1);
        panel->CloseMe(QString());
        QTRY_VERIFY(!panel);
    }

    // With the desktop's animations off a message box is whole on the next turn and goes at
    // once; otherwise it fades in from nothing and fades out before it goes.
    void reducedMotion_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("animations on") << false;
        QTest::newRow("animations off") << true;
    }
    void reducedMotion()
    {
        QFETCH(bool, reduced);
        const ScopedEnv motion("KEYLOFT_REDUCED_MOTION", reduced ? "1" : QByteArray());
        Tx::boxInfo(QStringLiteral("Done."));
        QPointer<TModal> box = App::ModalGetCurrent();
        QVERIFY(box);
        const auto *fade = qobject_cast<QGraphicsOpacityEffect *>(box->Box()->graphicsEffect());
        QVERIFY(fade);
        if (reduced) {
            QCoreApplication::processEvents();
            QCOMPARE(fade->opacity(), 1.0);
        } else {
            QCOMPARE(fade->opacity(), 0.0);
            QTRY_COMPARE(fade->opacity(), 1.0);
        }
        box->Shortcut(QStringLiteral("RETURN"));
        QCOMPARE(box->isVisible(), !reduced);
        QCOMPARE(App::ModalGetCurrent() == nullptr, reduced);
        QTRY_VERIFY(!box);
    }

    void releaseFromWorkerThread()
    {
        QPointer<Probe> panel = new Probe(m_window.get(), 0);
        QThread *worker = QThread::create([&] { panel->setCanFree(true); });
        worker->start();
        worker->wait();
        delete worker;
        QVERIFY(panel);
        QTRY_VERIFY(!panel);
    }

    void overlaySwallowsClicks()
    {
        auto *panel = new Probe(m_window.get(), 0);
        QCOMPARE(panel->geometry(), m_window->rect());
        QCOMPARE(panel->Overlay()->cursor().shape(), Qt::ForbiddenCursor);
        QVERIFY(panel->testAttribute(Qt::WA_NoMousePropagation));
        m_window->resize(900, 700);
        QCOMPARE(panel->geometry(), m_window->rect());
    }

    void movingStopsAtEachEdge()
    {
        auto *panel = new TModalBox(m_window.get(), 0);
        panel->Box()->resize(300, 200);
        panel->setCaption(QStringLiteral("Editor"));
        panel->resize(m_window->size());
        QWidget *handle = panel->CaptionBar();
        const QPoint start = panel->Box()->pos();
        QCOMPARE(start, QPoint(250, 200));

        sendMouse(handle, QEvent::MouseButtonPress, QPoint(10, 10));
        sendMouse(handle, QEvent::MouseMove, QPoint(-40, 50));
        QCOMPARE(panel->Box()->pos(), QPoint(200, 240));
        // Past the left edge: x stays, y still follows.
        sendMouse(handle, QEvent::MouseMove, QPoint(-500, 20));
        QCOMPARE(panel->Box()->pos(), QPoint(200, 250));
        sendMouse(handle, QEvent::MouseMove, QPoint(10, 1000));
        QCOMPARE(panel->Box()->pos(), QPoint(200, 250));
        sendMouse(handle, QEvent::MouseMove, QPoint(-190, 10));
        QCOMPARE(panel->Box()->pos(), QPoint(0, 250));
    }

    // Only the top strip moves a message box; a drag anywhere else leaves it in place.
    void onlyTheStripMoves_data()
    {
        QTest::addColumn<QString>("grabbed");
        QTest::addColumn<bool>("moves");
        QTest::newRow("top strip") << QStringLiteral("strip") << true;
        QTest::newRow("message") << QStringLiteral("message") << false;
        QTest::newRow("blank box") << QStringLiteral("box") << false;
    }
    void onlyTheStripMoves()
    {
        QFETCH(QString, grabbed);
        QFETCH(bool, moves);
        m_window->show();
        Tx::boxAlert(QStringLiteral("A message long enough to grab in the middle of it"));
        auto *box = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QVERIFY(box);
        QWidget *target = grabbed == QStringLiteral("message") ? box->Msg()
            : grabbed == QStringLiteral("box")                 ? box->Box()
                                                               : box->Box()->childAt(100, 15);
        QVERIFY(target);
        const QPoint start = box->Box()->pos();
        const QPoint from(target->width() / 2, 8);
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        QTest::mouseMove(target, from + QPoint(-30, 20));
        QTest::mouseRelease(target, Qt::LeftButton, {}, from + QPoint(-30, 20));
        QCOMPARE(box->Box()->pos() != start, moves);
    }

    void currentPanel()
    {
        QCOMPARE(App::ModalGetCurrent(), nullptr);
        auto *editor = new TModalBox(m_window.get(), 0);
        QCOMPARE(App::ModalGetCurrent(), editor);
        Tx::boxQuestion(QStringLiteral("Delete?"), QString());
        TModal *question = App::ModalGetCurrent();
        QVERIFY(qobject_cast<TDialogBox *>(question));
        question->hide();
        auto *inner = new TModalBox(editor, 0);
        QCOMPARE(App::ModalGetCurrent(), inner);
        inner->hide();
        QCOMPARE(App::ModalGetCurrent(), editor);
    }

    void captionAndLinks()
    {
        auto *panel = new TModalBox(m_window.get(), 0);
        panel->setCaption(QStringLiteral("Shortcut"));
        QCOMPARE(panel->Caption(), QStringLiteral("Shortcut"));
        QVERIFY(panel->CaptionBar()->text().contains(
            QStringLiteral("<b>&nbsp;&nbsp;&nbsp;Shortcut</b>")));

        TLabelHTML label;
        QString clicked;
        label.OnClickLink = [&](QObject *sender) {
            clicked = static_cast<TLabelHTML *>(sender)->CurLink();
        };
        label.setText(QStringLiteral("<a href=\"help\">Help</a>"));
        emit label.linkActivated(QStringLiteral("help"));
        QCOMPARE(clicked, QStringLiteral("help"));
    }

private:
    std::optional<ScopedHook<QObject *>> m_mainForm;
    std::unique_ptr<TestUiHome> m_home;
    std::unique_ptr<Window> m_window;
};

QTEST_MAIN(TestModal)
#include "tst_modal.moc"
