// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedHook.h"
#include "common/TestHome.h"
#include "core/cAppWindow.h"
#include "documents/cJson.h"
#include "toolkit/ICommandExecute.h"
#include "toolkit/cMenuCombo.h"
#include "toolkit/cMyButtonMenu.h"
#include "toolkit/cMyListCommand.h"
#include "toolkit/cTxCommand.h"

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

const QString ReceiverName = QStringLiteral("receiver1");

// Notes each command and whether the menu was still on screen when it arrived.
class Receiver : public QWidget, public TiCommandExecute
{
public:
    explicit Receiver(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(ReceiverName);
    }
    void CommandExecute(const QString &, const QString &aProcName, const QString &aParam) override
    {
        calls.append(
            aProcName + QLatin1Char(':') + aParam
            + (menu && menu->isVisible() ? QStringLiteral(":shown") : QStringLiteral(":hidden")));
        if (freeMenu)
            delete menu;
    }
    QStringList calls;
    QPointer<QWidget> menu;
    bool freeMenu = false;
};

// One command string: target, procedure, title, parameter, key.
QString command(const QString &target, const QString &title, const QString &param = QString(),
                const QString &shortcut = QString())
{
    TJson single;
    Tx::addcommand(single, target, QStringLiteral("pick"), title, param, shortcut);
    return single.DataGet(QStringLiteral("0"));
}

QString commandList(const QStringList &commands)
{
    TJson list;
    for (int i = 0; i < commands.size(); ++i)
        list.DataSet(QString::number(i), commands.at(i));
    return list.JSonString();
}

// English, French, a separator and Quit, all aimed at the receiver.
QString languages()
{
    return commandList(
        { command(ReceiverName, QStringLiteral("English"), QStringLiteral("en")),
          command(ReceiverName, QStringLiteral("French"), QStringLiteral("fr")),
          command(QString(), QString()),
          command(ReceiverName, QStringLiteral("Quit"), QString(), QStringLiteral("ESCAPE")) });
}

QList<TMyButtonMenu *> entries(const TMenuCombo *menu)
{
    return menu->Menu()->List()->findChildren<TMyButtonMenu *>(Qt::FindDirectChildrenOnly);
}

QStringList visibleTitles(const TMenuCombo *menu)
{
    QStringList titles;
    for (const TMyButtonMenu *entry : entries(menu)) {
        if (entry->isVisible())
            titles.append(entry->Title());
    }
    return titles;
}

// Lets the list's layout place the entries.
void settle() { QCoreApplication::processEvents(); }

} // namespace

class TestMenu : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_window = new QWidget;
        m_window->setObjectName(QStringLiteral("mainform1"));
        m_window->resize(800, 600);
        m_receiver = new Receiver(m_window);
        m_mainForm.emplace(App::setMainForm, m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanup()
    {
        m_mainForm.reset();
        delete m_window;
        m_home.reset();
    }

    void layout_data()
    {
        QTest::addColumn<QString>("menuArray");
        QTest::addColumn<QList<int>>("heights");
        const QString entry = command(ReceiverName, QStringLiteral("Entry"));
        QTest::newRow("four entries")
            << commandList({ entry, entry, entry, entry }) << QList<int> { 45, 45, 45, 45 };
        QTest::newRow("separator")
            << commandList({ entry, command(QString(), QStringLiteral("Ignored")), entry })
            << QList<int> { 45, 10, 45 };
        TJson gap;
        gap.DataSet(QStringLiteral("0"), entry);
        gap.DataSet(QStringLiteral("1"), entry);
        gap.DataSet(QStringLiteral("3"), entry);
        QTest::newRow("a gap ends the list") << gap.JSonString() << QList<int> { 45, 45 };
        QTest::newRow("bracketed")
            << QLatin1Char('[') + commandList({ entry }) + QLatin1Char(']') << QList<int> { 45 };
        QTest::newRow("empty") << QString() << QList<int> {};
    }
    void layout()
    {
        QFETCH(QString, menuArray);
        QFETCH(QList<int>, heights);
        auto *menu = new TMenuCombo(m_window, menuArray, false, QString());
        settle();

        QVERIFY(menu->objectName().startsWith(QStringLiteral("TMenuCombo")));
        bool numbered = false;
        menu->objectName().mid(10).toUInt(&numbered);
        QVERIFY(numbered);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->geometry(), m_window->rect());

        int height = 14;
        for (int entryHeight : heights)
            height += entryHeight;
        QCOMPARE(menu->Box()->geometry(), QRect((800 - 300) / 2, (600 - height) / 2, 300, height));
        QCOMPARE(menu->Menu()->geometry(), QRect(7, 7, 286, height - 14));
        QVERIFY(!menu->Menu()->SearchBox()->isVisible());
        QVERIFY(!menu->Menu()->SearchBox()->hasFocus());
        // The entries fit exactly: no scroll bar takes their width.
        QVERIFY(!menu->Menu()->findChild<QScrollArea *>()->verticalScrollBar()->isVisible());

        const QList<TMyButtonMenu *> built = entries(menu);
        QCOMPARE(built.size(), heights.size());
        int y = 0;
        for (int i = 0; i < built.size(); ++i) {
            QVERIFY(built.at(i)->isVisible());
            QCOMPARE(built.at(i)->geometry(), QRect(0, y, 286, heights.at(i)));
            y += heights.at(i);
        }
    }

    // Black bold title after the glyph's width; a separator shows no caption even when its
    // command has a title; details are drawn in their own pale colour below the title line.
    void entryLook()
    {
        QWidget host;
        TMyButtonMenu entry(&host, command(ReceiverName, QStringLiteral("English")));
        TMyButtonMenu separator(&host, command(QString(), QStringLiteral("English")));
        QCOMPARE(separator.Title(), QStringLiteral("English"));

        const auto render = [](TMyButtonMenu &button) {
            button.resize(286, button.height());
            QImage image(button.size(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            button.render(&image);
            return image;
        };
        const auto inked = [](const QImage &image, QRgb colour, int *firstX, int *firstY) {
            int count = 0;
            *firstX = *firstY = INT_MAX;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    if (qAlpha(pixel) > 128 && qRed(pixel) == qRed(colour)
                        && qGreen(pixel) == qGreen(colour) && qBlue(pixel) == qBlue(colour)) {
                        ++count;
                        *firstX = std::min(*firstX, x);
                        *firstY = std::min(*firstY, y);
                    }
                }
            }
            return count;
        };

        int x = 0;
        int y = 0;
        QVERIFY(inked(render(entry), TMyButtonMenu::TitleColor, &x, &y) > 20);
        QVERIFY(x >= TMyButtonMenu::GlyphWidth + 5);
        QCOMPARE(inked(render(entry), TMyButtonMenu::DetailsColor, &x, &y), 0);

        entry.setDetailsText(QStringLiteral("Details"));
        QVERIFY(inked(render(entry), TMyButtonMenu::DetailsColor, &x, &y) > 5);
        QVERIFY(x >= TMyButtonMenu::GlyphWidth + 5);
        QVERIFY(y >= 30 - 4);

        QCOMPARE(inked(render(separator), TMyButtonMenu::TitleColor, &x, &y), 0);
    }

    void choose_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("entry runs while the menu is shown")
            << 1 << QStringList { QStringLiteral("pick:fr:shown") };
        QTest::newRow("separator reaches nobody") << 2 << QStringList {};
    }
    void choose()
    {
        QFETCH(int, index);
        QFETCH(QStringList, calls);
        QPointer<TMenuCombo> menu = new TMenuCombo(m_window, languages(), false, QString());
        m_receiver->menu = menu;
        settle();

        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(entries(menu).at(index), Qt::LeftButton);
        QCOMPARE(m_receiver->calls, calls);
        QVERIFY(menu);
        QVERIFY(!menu->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!menu, 3000);
        QVERIFY2(clock.elapsed() >= 600, qPrintable(QString::number(clock.elapsed())));
    }

    // The entry's command is not guarded; only the closing is.
    void doubleClick_data()
    {
        QTest::addColumn<bool>("noTimeout");
        QTest::addColumn<int>("simpleClicks");
        QTest::newRow("guarded") << false << 1;
        QTest::newRow("no timeout") << true << 2;
    }
    void doubleClick()
    {
        QFETCH(bool, noTimeout);
        QFETCH(int, simpleClicks);
        QWidget host;
        TMyButtonMenu entry(&host,
                            command(ReceiverName, QStringLiteral("English"), QStringLiteral("en")));
        entry.setNoTimeout(noTimeout);
        int clicks = 0;
        entry.onSimpleClick = [&clicks](QObject *) { ++clicks; };
        entry.selfClick(&entry);
        entry.selfClick(&entry);
        QCOMPARE(m_receiver->calls.size(), 2);
        QCOMPARE(clicks, simpleClicks);
    }

    void receiverFreesMenu()
    {
        QPointer<TMenuCombo> menu = new TMenuCombo(m_window, languages(), false, QString());
        m_receiver->menu = menu;
        m_receiver->freeMenu = true;
        TMyButtonMenu *entry = entries(menu).first();
        entry->selfClick(entry);
        QVERIFY(!menu);
        QCOMPARE(m_receiver->calls, QStringList { QStringLiteral("pick:en:shown") });
    }

    // Escape closes the menu without choosing, even the entry bound to it; a menu that
    // must be answered stays.
    void escape_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("stays");
        QTest::newRow("closes") << QString() << false;
        QTest::newRow("must choose") << QStringLiteral("mustchoose") << true;
    }
    void escape()
    {
        QFETCH(QString, options);
        QFETCH(bool, stays);
        QPointer<TMenuCombo> menu = new TMenuCombo(m_window, languages(), false, options);
        menu->Shortcut(QStringLiteral("ESCAPE"));
        settle();
        QVERIFY(m_receiver->calls.isEmpty());
        QCOMPARE(menu->isVisible(), stays);
    }

    // The first entry starts highlighted; Up and Down move over the separator and round
    // the ends; Return chooses; the pointer moves the highlight too.
    void keyboard()
    {
        QTest::mouseMove(m_window, QPoint(1, 1));
        QPointer<TMenuCombo> menu = new TMenuCombo(m_window, languages(), false, QString());
        m_receiver->menu = menu;
        const QList<TMyButtonMenu *> built = entries(menu);
        QCOMPARE(menu->Highlighted(), built[0]);
        QCOMPARE(QApplication::focusWidget(), menu.data());
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->Highlighted(), built[1]);
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->Highlighted(), built[3]);
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->Highlighted(), built[0]);
        QTest::keyClick(menu, Qt::Key_Up);
        QCOMPARE(menu->Highlighted(), built[3]);
        QCOMPARE(built[3]->BackgroundColorCur(), TMyButton::HoverColor);
        QCOMPARE(built[0]->BackgroundColorCur(), built[0]->BackgroundColor());

        QTest::mouseMove(built[1]);
        QTRY_COMPARE(menu->Highlighted(), built[1]);
        menu->Shortcut(QStringLiteral("RETURN"));
        QCOMPARE(m_receiver->calls, QStringList { QStringLiteral("pick:fr:shown") });
        QVERIFY(!menu->isVisible());
    }

    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("any case, anywhere")
            << QStringLiteral("EN")
            << QStringList { QStringLiteral("English"), QStringLiteral("French") };
        QTest::newRow("one") << QStringLiteral("quit") << QStringList { QStringLiteral("Quit") };
        QTest::newRow("none") << QStringLiteral("x") << QStringList {};
    }
    void filter()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        auto *menu = new TMenuCombo(m_window, languages(), true, QString());
        settle();
        QLineEdit *search = menu->Menu()->SearchBox();
        QVERIFY(search->isVisible());
        QCOMPARE(search->geometry(), QRect(1, 1, 284, 50));
        QCOMPARE(m_window->focusWidget(), search);
        QCOMPARE(menu->Menu()->findChild<QScrollArea *>()->geometry(),
                 QRect(0, 53, 286, 14 + 3 * 45 + 10 - 14 - 53));

        QTest::keyClicks(search, text);
        settle();
        QCOMPARE(visibleTitles(menu), titles);
        for (const TMyButtonMenu *entry : entries(menu)) {
            if (entry->isVisible()) {
                QCOMPARE(entry->y(), 0);
                break;
            }
        }

        search->clear();
        settle();
        const QList<TMyButtonMenu *> all = entries(menu);
        QCOMPARE(visibleTitles(menu).size(), 4);
        QCOMPARE(all.at(3)->y(), 45 + 45 + 10);
    }

    void clear()
    {
        auto *menu = new TMenuCombo(m_window, languages(), false, QString());
        QPointer<TMyButtonMenu> first = entries(menu).first();
        menu->Menu()->Clear();
        QVERIFY(!first);
        auto *entry =
            new TMyButtonMenu(menu->Menu()->List(), command(ReceiverName, QStringLiteral("Later")));
        settle();
        QCOMPARE(entries(menu), QList<TMyButtonMenu *> { entry });
        QCOMPARE(entry->geometry(), QRect(0, 0, 286, 45));
    }

private:
    std::optional<ScopedHook<QObject *>> m_mainForm;
    std::unique_ptr<TestHome> m_home;
    QWidget *m_window = nullptr;
    Receiver *m_receiver = nullptr;
};

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
