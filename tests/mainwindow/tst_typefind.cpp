// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestKeys.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "core/cAppLastFiles.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "execution/cTxClipboard.h"
#include "mainwindow/cMapView.h"
#include "mainwindow/cMyButtonLastFile.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using TestKeys::openBoxText;
using TestKeys::press;
using TestKeys::type;

namespace {

const QString on = QStringLiteral("-1");

// A tile that pastes paste when it runs and leaves the window as it is.
QString tile(const QString &title, const QString &details, const QString &key, const QString &paste,
             const RecordPairs &more = {})
{
    return newShortcut(RecordPairs { { "title", title },
                                     { "details", details },
                                     { "shortcut", key },
                                     { "clipboardpastedo", on },
                                     { "clipboardpastetext", paste },
                                     { "afteractionnothing", on } }
                       + more);
}

const QStringList AllTitles = { QStringLiteral("École"), QStringLiteral("Mail"),
                                QStringLiteral("Wiki"), QStringLiteral("Kiosk") };

} // namespace

// Typing on the map view narrows the shortcut tiles to those that match; a tile's key still
// runs its tile.
class TestTypeFind : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestMainWindowHome>();
        Tx::copyString(QStringLiteral("before"));
    }
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    void typingNarrowsTheTiles_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("title without its accent")
            << QStringLiteral("ecole")
            << QStringList { QStringLiteral("École"), QStringLiteral("Mail") };
        QTest::newRow("accent and capitals typed")
            << QStringLiteral("ÉCOLE")
            << QStringList { QStringLiteral("École"), QStringLiteral("Mail") };
        QTest::newRow("details") << QStringLiteral("team")
                                 << QStringList { QStringLiteral("Wiki") };
        QTest::newRow("inside a word")
            << QStringLiteral("ios") << QStringList { QStringLiteral("Kiosk") };
        QTest::newRow("a blank first is no filter") << QStringLiteral(" ") << AllTitles;
        QTest::newRow("nothing matches") << QStringLiteral("zz") << QStringList();
    }
    void typingNarrowsTheTiles()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        openMap();
        type(typed);
        QCOMPARE(shownTitles(), shown);
        const QString filter = typed.trimmed();
        QCOMPARE(field()->isVisible(), !filter.isEmpty());
        QCOMPARE(field()->text(), filter);
        QCOMPARE(noMatchShown(), !filter.isEmpty() && shown.isEmpty());
    }

    // Letters with no accent to strip are found as they are written without one, capitals
    // too, and typed themselves they find the plain spelling.
    void lettersWithoutAccents_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typed");
        QTest::newRow("ł") << QStringLiteral("Łódź") << QStringLiteral("lodz");
        QTest::newRow("ß") << QStringLiteral("Straße") << QStringLiteral("strasse");
        QTest::newRow("ß typed") << QStringLiteral("Strasse") << QStringLiteral("straße");
        QTest::newRow("capital ẞ") << QStringLiteral("GROẞ") << QStringLiteral("gross");
        QTest::newRow("ø") << QStringLiteral("Øresund") << QStringLiteral("oresund");
        QTest::newRow("æ") << QStringLiteral("Ærø") << QStringLiteral("aero");
        QTest::newRow("œ") << QStringLiteral("Œuvre") << QStringLiteral("oeuvre");
        QTest::newRow("đ") << QStringLiteral("Đakovo") << QStringLiteral("dakovo");
        QTest::newRow("þ") << QStringLiteral("Þórsmörk") << QStringLiteral("thorsmork");
        QTest::newRow("small letters")
            << QStringLiteral("złoty œuf þing") << QStringLiteral("zloty oeuf thing");
    }
    void lettersWithoutAccents()
    {
        QFETCH(QString, title);
        QFETCH(QString, typed);
        openMap({ tile(title, QString(), QString(), QString()),
                  tile(QStringLiteral("Other"), QString(), QString(), QString()) });
        type(typed);
        QCOMPARE(shownTitles(), QStringList { title });
    }

    // Tiles' keys come first, and only shown tiles take keys or clicks.
    void aTilesKeyRunsOnlyAShownTile()
    {
        openMap();
        press(Qt::Key_K);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("kiosk"));
        QVERIFY(!field()->isVisible());
        press(Qt::Key_E, Qt::ControlModifier);
        QVERIFY(!field()->isVisible());

        Tx::copyString(QStringLiteral("before"));
        type(QStringLiteral("w"));
        QCOMPARE(shownTitles(), QStringList { QStringLiteral("Wiki") });
        const TShortcut *kiosk = tileTitled(QStringLiteral("Kiosk"));
        const QPoint kioskCentre = kiosk->mapTo(m_window.get(), kiosk->rect().center());
        // The hidden tile's key types, and nothing runs.
        press(Qt::Key_K);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("before"));
        QCOMPARE(field()->text(), QStringLiteral("wk"));
        // Where it stood, a click reaches no tile.
        QVERIFY(!qobject_cast<TShortcut *>(m_window->childAt(kioskCentre)));
    }

    // A tile's key is looked up in an index of the view: a changed key leaves it, the new one
    // is in it.
    void aChangedKeyRunsTheTileAfterTheRebuild()
    {
        openMap();
        TJson kiosk(m_window->MapCur()->DataGet(QStringLiteral("3")));
        kiosk.DataSet(QStringLiteral("shortcut"), QStringLiteral("F9"));
        m_window->MapCur()->UpdateShortcut(kiosk.JSonString());
        const QPointer<QWidget> view = TestMapWindow::builtView(m_window.get());
        App::MapViewRefresh();
        QTRY_VERIFY(!view);
        press(Qt::Key_K);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("before"));
        QCOMPARE(field()->text(), QStringLiteral("k"));
        press(Qt::Key_Escape);
        press(Qt::Key_F9);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("kiosk"));
    }

    void backspaceAndEscape()
    {
        openMap();
        type(QStringLiteral("wikx"));
        QCOMPARE(shownTitles(), QStringList());
        press(Qt::Key_Backspace);
        QCOMPARE(shownTitles(), QStringList { QStringLiteral("Wiki") });
        QCOMPARE(field()->text(), QStringLiteral("wik"));
        press(Qt::Key_Escape);
        QCOMPARE(shownTitles(), AllTitles);
        QVERIFY(!field()->isVisible());
        // Nothing typed: Backspace does nothing.
        press(Qt::Key_Backspace);
        QCOMPARE(shownTitles(), AllTitles);
    }

    // Return runs the first match as a click would, its question first: the program's first
    // panel, which once took the Return that opened it as its answer.
    void returnRunsTheFirstMatch()
    {
        openMap({ tile(QStringLiteral("Copy one"), QString(), QString(), QStringLiteral("one"),
                       { { "confirmationdialog", on } }),
                  tile(QStringLiteral("Copy two"), QString(), QString(), QStringLiteral("two")) });
        type(QStringLiteral("copy"));
        press(Qt::Key_Return);
        QVERIFY(openBoxText().startsWith(QStringLiteral("Run the shortcut")));
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("before"));
        press(Qt::Key_Return);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("one"));
        QTRY_VERIFY(!App::ModalGetCurrent());

        type(QStringLiteral(" two"));
        press(Qt::Key_Return);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("two"));
    }

    // A run asked from outside reaches a tile that typing has hidden.
    void aRunReachesAHiddenTile()
    {
        openMap();
        type(QStringLiteral("wiki"));
        m_window->RunShortcut(mapPath(), QStringLiteral("Mail"));
        QTRY_COMPARE(Tx::ClipboardRead(), QStringLiteral("mail"));
    }

    // While a panel is open, typing is the panel's.
    void noFilterUnderAPanel()
    {
        openMap();
        TestMapWindow::openEditor(nullptr);
        type(QStringLiteral("wiki"));
        QCOMPARE(shownTitles(), AllTitles);
        QVERIFY(!field()->isVisible());
    }

    // A rebuild of the same map keeps the filter, new tiles included; another map starts
    // unfiltered.
    void filterLastsUntilAnotherMap()
    {
        const QString other = m_home->file(QStringLiteral("maps/other.keyloft"));
        writeMap(other,
                 { tile(QStringLiteral("Wiki elsewhere"), QString(), QString(), QString()) });
        App::LastFilesListPush(other);
        openMap();
        type(QStringLiteral("wiki"));
        TJson mail(m_window->MapCur()->DataGet(QStringLiteral("1")));
        mail.DataSet(QStringLiteral("title"), QStringLiteral("Wiki mail"));
        m_window->MapCur()->UpdateShortcut(mail.JSonString());
        App::MapViewRefresh();
        QTRY_COMPARE(shownTitles(),
                     (QStringList { QStringLiteral("Wiki mail"), QStringLiteral("Wiki") }));
        QCOMPARE(field()->text(), QStringLiteral("wiki"));

        TMyButtonLastFile *recent = nullptr;
        for (TMyButtonLastFile *button :
             m_window->ViewContent()->findChildren<TMyButtonLastFile *>()) {
            if (button->FullFilePath() == other)
                recent = button;
        }
        QVERIFY(recent);
        QTest::mouseClick(recent, Qt::LeftButton);
        QTRY_COMPARE(shownTitles(), QStringList { QStringLiteral("Wiki elsewhere") });
        QVERIFY(!field()->isVisible());
    }

    // Columns out of sight take the filter's look later, yet whatever comes into sight, and in
    // the end every tile, shows what the filter says.
    void farColumnsFollowTheFilter()
    {
        QStringList records;
        for (int i = 1; i < FarMapTiles; ++i)
            records.append(tile(QStringLiteral("Tile %1").arg(i), QString(), QString(), QString()));
        records.append(tile(QStringLiteral("Zebra"), QString(), QString(), QString()));
        openMap(records);
        type(QStringLiteral("zebra"));
        QScrollBar *bar = m_window->findChild<TMapView *>()->horizontalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(tileTitled(QStringLiteral("Zebra"))->isVisibleTo(m_window.get()));
        QVERIFY(!tileTitled(QStringLiteral("Tile %1").arg(FarMapTiles - 1))
                     ->isVisibleTo(m_window.get()));
        bar->setValue(0);
        QTRY_COMPARE(shownTitles(), QStringList { QStringLiteral("Zebra") });

        press(Qt::Key_Escape);
        QTRY_COMPARE(shownTitles().size(), FarMapTiles);
    }

private:
    static constexpr int FarMapTiles = 600;

    QString mapPath() const { return m_home->file(QStringLiteral("maps/keys.keyloft")); }

    // The map of AllTitles unless told otherwise; only Kiosk is bound to a letter.
    void openMap(QStringList records = {})
    {
        if (records.isEmpty())
            records = { tile(QStringLiteral("École"), QStringLiteral("Timetable"),
                             QStringLiteral("F2"), QStringLiteral("ecole")),
                        tile(QStringLiteral("Mail"), QStringLiteral("Inbox of the ECOLE"),
                             QStringLiteral("F3"), QStringLiteral("mail")),
                        tile(QStringLiteral("Wiki"), QStringLiteral("Team pages"),
                             QStringLiteral("F4"), QStringLiteral("wiki")),
                        tile(QStringLiteral("Kiosk"), QStringLiteral("Daily papers"),
                             QStringLiteral("K"), QStringLiteral("kiosk")) };
        writeMap(mapPath(), records);
        m_window = std::make_unique<TFmainform>(QStringList { mapPath() });
        QVERIFY(!m_window->StartFailed());
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), records.size());
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (const TShortcut *shown : TestMapWindow::tiles(m_window.get())) {
            if (shown->isVisibleTo(m_window.get()))
                titles.append(shown->Title());
        }
        return titles;
    }

    TShortcut *tileTitled(const QString &title) const
    {
        for (TShortcut *found : TestMapWindow::tiles(m_window.get())) {
            if (found->Title() == title)
                return found;
        }
        return nullptr;
    }

    // The field a screen reader knows as the one to find a shortcut with.
    QLineEdit *field() const
    {
        for (QLineEdit *edit : m_window->findChildren<QLineEdit *>()) {
            if (QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name)
                == App::msg(253))
                return edit;
        }
        qFatal("no field named for finding a shortcut");
    }

    bool noMatchShown() const
    {
        for (const QLabel *label : m_window->findChildren<QLabel *>()) {
            if (label->text() == App::msg(254) && label->isVisible())
                return true;
        }
        return false;
    }

    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TFmainform> m_window;
};

QTEST_MAIN(TestTypeFind)
#include "tst_typefind.moc"
