// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HeldWorkers.h"
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "core/cAppLastFiles.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "editors/cCompliance.h"
#include "editors/cPasswordGet.h"
#include "execution/cTxClipboard.h"
#include "localization/cLanguages.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cMapColumn.h"
#include "mainwindow/cMapView.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cMenuSeparator.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "platform/cChoosers.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMenuCombo.h"
#include "toolkit/cModalBox.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

#include <functional>
#include <memory>

using TestKeys::press;
using TestKeys::type;

class TestMainform : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TestMainWindowHome>(); }
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    void geometry_data()
    {
        QTest::addColumn<QStringList>("stored"); // width, height, left, top
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("centred");
        QTest::newRow("first start") << QStringList() << QSize(860, 790) << true;
        QTest::newRow("larger than the screen")
            << QStringList({ QStringLiteral("9000"), QStringLiteral("9000"), QStringLiteral("5"),
                             QStringLiteral("6") })
            << QSize(std::max(580, qRound(screen().width() * 0.9)),
                     std::max(790, qRound(screen().height() * 0.9)))
            << false;
        QTest::newRow("left 0 centres")
            << QStringList({ QStringLiteral("600"), QStringLiteral("800"), QStringLiteral("0"),
                             QStringLiteral("40") })
            << QSize(600, 800) << true;
    }
    void geometry()
    {
        QFETCH(QStringList, stored);
        QFETCH(QSize, size);
        QFETCH(bool, centred);
        if (!stored.isEmpty()) {
            App::IniWrite(QStringLiteral("width"), stored[0]);
            App::IniWrite(QStringLiteral("height"), stored[1]);
            App::IniWrite(QStringLiteral("left"), stored[2]);
            App::IniWrite(QStringLiteral("top"), stored[3]);
        }
        start();
        QCOMPARE(m_window->size(), size);
        if (centred)
            QCOMPARE(m_window->pos(),
                     QPoint(qRound(screen().width() / 2.0 - size.width() / 2.0),
                            qRound(screen().height() / 2.0 - size.height() / 2.0)));
        else
            QCOMPARE(m_window->pos(), QPoint(5, 6));
    }

    void firstStartAsksLanguage()
    {
        App::IniWrite(QStringLiteral("LanguageId"), QString());
        start();
        QTRY_VERIFY(qobject_cast<TMenuCombo *>(App::ModalGetCurrent()));
        m_window->CommandExecute(QString(), QStringLiteral("chooselanguage"),
                                 QStringLiteral("french"));
        QCOMPARE(App::IniRead(QStringLiteral("languageid")), QStringLiteral("french"));
        QCOMPARE(App::msg(3), QStringLiteral("french"));
    }

    // While the language menu or the notice is shown, no map is open and the tiles that
    // need one are greyed; the answer brings the start map back.
    void firstStartGreysMapTiles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("compliance");
        QTest::newRow("language menu") << QString() << QStringLiteral("-1");
        QTest::newRow("notice") << QStringLiteral("english") << QString();
        QTest::newRow("notice, blanks stored") << QStringLiteral("english") << QStringLiteral("  ");
    }
    void firstStartGreysMapTiles()
    {
        QFETCH(QString, language);
        QFETCH(QString, compliance);
        App::IniWrite(QStringLiteral("LanguageId"), language);
        App::IniWrite(QStringLiteral("compliance"), compliance);
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("kept") } }));
        m_arguments = { mapPath() };
        start();
        QTRY_VERIFY(App::ModalGetCurrent());
        QVERIFY(language.isEmpty()
                    ? qobject_cast<TMenuCombo *>(App::ModalGetCurrent()) != nullptr
                    : qobject_cast<TCompliance *>(App::ModalGetCurrent()) != nullptr);
        QVERIFY(tiles().isEmpty());
        QCOMPARE(disabledEntries(),
                 QStringList({ QStringLiteral("close"), QStringLiteral("save"),
                               QStringLiteral("shortcutnew") }));

        if (language.isEmpty())
            m_window->CommandExecute(QString(), QStringLiteral("chooselanguage"),
                                     QStringLiteral("english"));
        else
            App::IniWrite(QStringLiteral("compliance"), QStringLiteral("-1"));
        App::ModalGetCurrent()->hide();
        m_window->refresh();
        QTRY_COMPARE(tiles().size(), 1);
        QCOMPARE(disabledEntries(), QStringList());
    }

    // The first window shows the first shortcut whole, and no scroll bar when nothing is cut.
    void firstWindowShowsTheFirstShortcut()
    {
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("first") } }));
        App::LastFilesListPush(m_home->file(QStringLiteral("maps/other.keyloft")));
        openAtStart();
        TShortcut *first = tiles().first();
        const QRect shown(first->mapTo(m_window.get(), QPoint(0, 0)),
                          first->size() - QSize(TMenuMain::RightGap, 0));
        QVERIFY(m_window->rect().contains(shown));
        QVERIFY(!m_window->View()->horizontalScrollBar()->isVisible());

        m_window->resize(840, 790);
        // Laid out again for the narrower window: the content as wide as the view.
        QTRY_COMPARE(m_window->ViewContent()->width(), m_window->View()->width());
        QTRY_VERIFY(!m_window->View()->horizontalScrollBar()->isVisible());
        m_window->resize(700, 790);
        QTRY_VERIFY(m_window->View()->horizontalScrollBar()->isVisible());
    }

    void demonstrationTilesWithoutMap()
    {
        start();
        QTRY_VERIFY(!tiles().isEmpty());
        QVERIFY(tiles().size() >= 4);
        for (TShortcut *tile : tiles())
            QVERIFY(tile->ReadOnly());
        QVERIFY(!m_window->MapCur());
        QCOMPARE(disabledEntries(),
                 QStringList({ QStringLiteral("close"), QStringLiteral("save"),
                               QStringLiteral("shortcutnew") }));
    }

    void columnsAndSeparators()
    {
        TMap map(mapPath());
        for (int i = 0; i < 16; ++i) {
            QList<std::pair<const char *, QString>> pairs { { "title", QString::number(i) } };
            if (i == 14)
                pairs.append({ "withseparator", QStringLiteral("-1") });
            map.UpdateShortcut(newShortcut(pairs));
        }
        // A blank record keeps its place but shows nothing.
        map.DataSet(QStringLiteral("15"), QStringLiteral(" "));
        QCOMPARE(map.SaveToFile(mapPath(), QStringLiteral("crypted")), 0);
        openAtStart();

        QList<QRect> shown;
        for (const TShortcut *tile : tiles())
            shown.append(place(tile));
        QCOMPARE(shown.size(), 15);
        QCOMPARE(shown[12].x(), shown[0].x());
        QCOMPARE(shown[13].y(), 30);
        QVERIFY(shown[13].x() > shown[12].x());
        QCOMPARE(shown[0].y(), 30);
        QCOMPARE(shown[12].y(), 30 + 12 * 50);
        bool separatorBelow = false;
        for (TMenuSeparator *separator : m_window->ViewContent()->findChildren<TMenuSeparator *>())
            separatorBelow |=
                place(separator).topLeft() == QPoint(shown[14].x(), shown[14].y() + 50);
        QVERIFY(separatorBelow);
        QCOMPARE(disabledEntries(), QStringList());
    }

    void colourRun()
    {
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "isseparator", QStringLiteral("-1") },
                                         { "colorfinal", QStringLiteral("#FF112233") } }));
        map.UpdateShortcut(newShortcut({ { "colormanual", QStringLiteral("0") } }));
        map.UpdateShortcut(newShortcut({ { "colormanual", QStringLiteral("0") } }));
        map.UpdateShortcut(newShortcut(
            { { "colormanual", QStringLiteral("-1") }, { "colorfinal", QStringLiteral("Red") } }));
        map.UpdateShortcut(newShortcut({ { "colormanual", QStringLiteral("-1") },
                                         { "colorfinal", QStringLiteral("claBlue") } }));
        openAtStart();
        const QList<TShortcut *> shown = tiles();
        QCOMPARE(shown.size(), 5);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(shown[i]->GlyphColor(), 0xFF112233u);
        QCOMPARE(shown[3]->GlyphColor(), 0xFFFF0000u);
        QCOMPARE(shown[4]->GlyphColor(), 0xFF0000FFu);
    }

    void readOnlyMap()
    {
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("a") } }));
        map.DataSet(QStringLiteral("readonly"), QStringLiteral("-1"));
        map.cleanupfileandsave();
        openAtStart();
        QCOMPARE(disabledEntries(), QStringList { QStringLiteral("shortcutnew") });
        QVERIFY(!tiles().first()->SettingsVisible());
    }

    void protectedMap_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right password") << QStringLiteral("s3cret") << false << true;
        QTest::newRow("wrong password") << QStringLiteral("guess") << false << false;
        // The password was right for the file as the prompt found it, not as it is now.
        QTest::newRow("password changed while checked")
            << QStringLiteral("s3cret") << true << false;
    }
    void protectedMap()
    {
        QFETCH(QString, typed);
        QFETCH(bool, changedMeanwhile);
        QFETCH(bool, opens);
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("secret tile") } }));
        QVERIFY(map.SetPassword(QStringLiteral("s3cret")));
        map.cleanupfileandsave();
        App::LastFilesListPush(mapPath());
        App::IniWrite(QStringLiteral("bootoption"), QStringLiteral("1"));
        start();
        QTRY_VERIFY(qobject_cast<TPasswordGet *>(App::ModalGetCurrent()));

        type(typed);
        {
            HeldWorkers held;
            press(Qt::Key_Return);
            if (changedMeanwhile) {
                QVERIFY(map.SetPassword(QStringLiteral("other")));
                map.cleanupfileandsave();
            }
        }
        QTRY_COMPARE(m_window->MapCur() != nullptr, opens);
        if (!opens) {
            QTRY_VERIFY(!tiles().isEmpty());
            QVERIFY(tiles().first()->ReadOnly());
            return;
        }
        QTRY_VERIFY(!App::ModalGetCurrent());
        QTRY_VERIFY(!tiles().isEmpty());
        QCOMPARE(tiles().first()->Title(), QStringLiteral("secret tile"));
    }

    // A file that is no map is said to be so and left as it was, out of the recent maps;
    // the map that was open stays open.
    void openingAFileThatIsNoMap()
    {
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("kept") } }));
        openAtStart();
        const QString other = m_home->file(QStringLiteral("maps/other.keyloft"));
        QVERIFY(QFile::copy(QStringLiteral(KEYLOFT_TEST_DATA "/maps/garbage.keyloft"), other));
        const QByteArray before = readBytes(other);

        Choosers::setNextFileName(other);
        m_window->onOpen();
        QTRY_VERIFY(qobject_cast<TDialogBox *>(App::ModalGetCurrent()));
        QCOMPARE(qobject_cast<TDialogBox *>(App::ModalGetCurrent())->Msg()->text(),
                 App::msg(171).replace(QStringLiteral("[p1]"), QStringLiteral("other.keyloft")));
        QCOMPARE(m_window->MapCur()->FullFilePath(), mapPath());
        QCOMPARE(tiles().first()->Title(), QStringLiteral("kept"));
        QVERIFY(!App::LastFilesGetList().contains(other));
        QCOMPARE(readBytes(other), before);
    }

    // Started on a file that is no map: said so, and the window still offers its menu.
    void startingOnAFileThatIsNoMap()
    {
        QDir().mkpath(m_home->file(QStringLiteral("maps")));
        QVERIFY(QFile::copy(QStringLiteral(KEYLOFT_TEST_DATA "/maps/garbage.keyloft"), mapPath()));
        m_arguments = { mapPath() };
        start();
        QTRY_VERIFY(qobject_cast<TDialogBox *>(App::ModalGetCurrent()));
        QTRY_VERIFY(m_window->ViewContent());
        QVERIFY(!m_window->MapCur());
        QVERIFY(!App::LastFilesGetList().contains(mapPath()));
    }

    void keysRunTilesOrGoToPanel()
    {
        TMap map(mapPath());
        for (const char *text : { "one", "two" })
            map.UpdateShortcut(
                newShortcut({ { "shortcut", QStringLiteral("F5") },
                              { "clipboardpastedo", QStringLiteral("-1") },
                              { "clipboardpastetext", QString::fromLatin1(text) } }));
        map.UpdateShortcut(newShortcut({ { "shortcut", QStringLiteral("f6") },
                                         { "confirmationdialog", QStringLiteral("-1") },
                                         { "clipboardpastedo", QStringLiteral("-1") },
                                         { "clipboardpastetext", QStringLiteral("confirmed") } }));
        openAtStart();

        QTest::keyClick(m_window.get(), Qt::Key_F5);
        // Both tiles ran, in order: the second text is the one left.
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("two"));

        QTest::keyClick(m_window.get(), Qt::Key_F6);
        QVERIFY(App::ModalGetCurrent());
        Tx::copyString(QStringLiteral("unchanged"));
        // While the question is open, F5 goes to it and not to the tiles; Return confirms.
        QTest::keyClick(m_window.get(), Qt::Key_F5);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("unchanged"));
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("confirmed"));
    }

    // Tiles sit in a widget per column, and a key reaches them column by column, each from the
    // top: also once a save has built the first column again, which then is the newest widget.
    void keysReachTilesColumnByColumn()
    {
        const auto pasting = [](const QString &text) {
            return newShortcut({ { "shortcut", QStringLiteral("F5") },
                                 { "clipboardpastedo", QStringLiteral("-1") },
                                 { "clipboardpastetext", text } });
        };
        TMap map(mapPath());
        for (int i = 0; i < 20; ++i) {
            map.UpdateShortcut(i == 2        ? pasting(QStringLiteral("first"))
                                   : i == 15 ? pasting(QStringLiteral("second"))
                                             : newShortcut({ { "title", QString::number(i) } }));
        }
        openAtStart();
        QWidget *content = m_window->ViewContent();
        const QList<TShortcut *> shown = tiles();
        QCOMPARE(shown.size(), 20);
        // 13 to a column in this window.
        QCOMPARE(shown[0]->parentWidget()->parentWidget(), content);
        QCOMPARE(shown[12]->parentWidget(), shown[0]->parentWidget());
        QVERIFY(shown[13]->parentWidget() != shown[0]->parentWidget());
        QCOMPARE(shown[19]->parentWidget(), shown[13]->parentWidget());
        press(Qt::Key_F5);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("second"));

        const QPointer<QWidget> firstColumn = shown[0]->parentWidget();
        saveTitle(shown[2], QStringLiteral("renamed"));
        QTRY_COMPARE(tiles()[2]->Title(), QStringLiteral("renamed"));
        QTRY_VERIFY(!firstColumn);
        press(Qt::Key_F5);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("second"));
        // Screen readers take the content's children in their order: the columns from the left.
        QList<int> columnsX;
        for (const TMapColumn *column :
             content->findChildren<TMapColumn *>(Qt::FindDirectChildrenOnly))
            columnsX.append(column->x());
        QCOMPARE(columnsX.size(), 2);
        QVERIFY(columnsX[0] < columnsX[1]);
    }

    // A map of many columns is made of widgets near what is in sight first; its last tile, far
    // out of sight and not made yet, is still reached by its key, by typing to find it, by
    // scrolling to it, by the keyboard's frame and by a run from outside.
    void farTileIsReached_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("its key") << QStringLiteral("key");
        QTest::newRow("typed, then Return") << QStringLiteral("find");
        QTest::newRow("End, then a click") << QStringLiteral("scroll");
        QTest::newRow("Shift+Tab, then Return") << QStringLiteral("frame");
        QTest::newRow("run from outside") << QStringLiteral("run");
    }
    void farTileIsReached()
    {
        QFETCH(QString, way);
        const QString farTitle = QStringLiteral("Far away");
        writeManyShortcuts(mapPath(), QStringLiteral("Tile"), farTitle);
        Tx::copyString(QStringLiteral("before"));
        openAtStart();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const auto far = [this, &farTitle]() -> TShortcut * {
            for (TShortcut *tile : tiles()) {
                if (tile->Title() == farTitle)
                    return tile;
            }
            return nullptr;
        };
        QVERIFY(!far());

        if (way == QStringLiteral("key")) {
            press(Qt::Key_F9);
        } else if (way == QStringLiteral("find")) {
            type(QStringLiteral("far"));
            press(Qt::Key_Return);
        } else if (way == QStringLiteral("scroll") || way == QStringLiteral("frame")) {
            // From no frame, Shift+Tab frames the last tile.
            if (way == QStringLiteral("frame"))
                press(Qt::Key_Tab, Qt::ShiftModifier);
            else
                press(Qt::Key_End);
            TShortcut *tile = far();
            QVERIFY(tile);
            const QRect inView(tile->mapTo(m_window->View()->viewport(), QPoint(0, 0)),
                               tile->size());
            QVERIFY(m_window->View()->viewport()->rect().contains(inView));
            QVERIFY(tile->isVisibleTo(m_window.get()));
            if (way == QStringLiteral("frame")) {
                QCOMPARE(QApplication::focusWidget(), tile);
                press(Qt::Key_Return);
            } else {
                QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
            }
        } else {
            m_window->RunShortcut(mapPath(), farTitle);
        }
        QTRY_COMPARE(Tx::ClipboardRead(), QStringLiteral("far"));
        QVERIFY(far());
    }

    // The columns out of sight are made while the window is idle, a few on each turn of the
    // event loop: in the end every shortcut has one tile, which screen readers list by its
    // title. A key press in the middle runs its shortcut once; a rebuild in the middle (the
    // same map shown again, or another map) leaves one tile per shortcut of the map shown.
    void farTilesMadeWhenIdle_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("a key press") << QStringLiteral("key");
        QTest::newRow("a refresh") << QStringLiteral("refresh");
        QTest::newRow("another map") << QStringLiteral("other map");
    }
    void farTilesMadeWhenIdle()
    {
        QFETCH(QString, meanwhile);
        writeManyShortcuts(mapPath(), QStringLiteral("Tile"), QStringLiteral("Far away"));
        const QString otherPath = m_home->file(QStringLiteral("maps/other.keyloft"));
        writeManyShortcuts(otherPath, QStringLiteral("Other"), QStringLiteral("Other far"));
        const bool other = meanwhile == QStringLiteral("other map");
        const QString stem = other ? QStringLiteral("Other") : QStringLiteral("Tile");
        const QString lastTitle = other ? QStringLiteral("Other far") : QStringLiteral("Far away");
        Tx::copyString(QStringLiteral("before"));
        openAtStart();
        QApplication::setActiveWindow(m_window.get());

        // Once the idle build has made a few columns, the next turn brings the event.
        int madeThen = 0;
        QStringList listedThen;
        ColumnsMade made(m_window->ViewContent(), 5, [&] {
            madeThen = int(tiles().size());
            if (meanwhile == QStringLiteral("key"))
                press(Qt::Key_F9);
            else if (other)
                m_window->MapShow(std::make_unique<TMap>(otherPath));
            else
                m_window->refreshNow();
            listedThen = readerTitles();
        });
        QTRY_VERIFY(madeThen > 0);
        QVERIFY(madeThen < ManyShortcuts);
        // What a screen reader is told meanwhile is what is made of the map shown.
        QVERIFY(!listedThen.isEmpty());
        for (const QString &title : std::as_const(listedThen))
            QVERIFY2(title.startsWith(stem) || title == lastTitle, qPrintable(title));

        // Thousands of tiles take a while under the sanitizers.
        QTRY_COMPARE_WITH_TIMEOUT(tiles().size(), ManyShortcuts, 120000);
        QSet<int> ids;
        for (const TShortcut *tile : m_window->findChildren<TShortcut *>()) {
            QVERIFY(tile->Title().startsWith(stem) || tile->Title() == lastTitle);
            ids.insert(tile->Id());
        }
        QCOMPARE(ids.size(), ManyShortcuts);
        QCOMPARE(m_window->findChildren<TShortcut *>().size(), ManyShortcuts);
        const QStringList listed = readerTitles();
        QCOMPARE(listed.size(), ManyShortcuts);
        QVERIFY(listed.contains(lastTitle));
        QCOMPARE(m_window->View()->horizontalScrollBar()->value(), 0);

        if (meanwhile == QStringLiteral("key")) {
            QCOMPARE(Tx::ClipboardRead(), QStringLiteral("far"));
            // Once: one box, and none after it is closed.
            QCOMPARE(TestKeys::openBoxText(), QStringLiteral("Far info"));
            press(Qt::Key_Return);
            QTRY_VERIFY(!App::ModalGetCurrent());
            nextTurn();
            QVERIFY(!App::ModalGetCurrent());
        }
    }

    // Closing an editor builds the view again: it stays where it was scrolled, and the columns
    // between the first ones and those in sight are still made only when scrolled to.
    void editorKeepsTheScroll_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::newRow("shortcut saved") << QStringLiteral("save");
        QTest::newRow("shortcut editor closed") << QStringLiteral("shortcut");
        QTest::newRow("map settings closed") << QStringLiteral("map");
    }
    void editorKeepsTheScroll()
    {
        QFETCH(QString, editor);
        constexpr int Count = 300;
        const QString lastTitle = QStringLiteral("Tile %1").arg(Count - 1);
        writeManyShortcuts(mapPath(), QStringLiteral("Tile"), lastTitle, Count);
        openAtStart();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QScrollBar *bar = m_window->View()->horizontalScrollBar();
        press(Qt::Key_End);
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);

        const QPointer<QWidget> view = TestMapWindow::builtView(m_window.get());
        const auto titled = [this](const QString &title) -> TShortcut * {
            for (TShortcut *tile : tiles()) {
                if (tile->Title() == title)
                    return tile;
            }
            return nullptr;
        };
        TShortcut *last = titled(lastTitle);
        QVERIFY(last);
        if (editor == QStringLiteral("save")) {
            saveTitle(last, QStringLiteral("saved"), false);
        } else {
            if (editor == QStringLiteral("map"))
                App::MapSettingsShow();
            else
                QTest::mouseClick(last, Qt::LeftButton, {}, last->SettingsRect().center());
            auto *panel = qobject_cast<TModalBox *>(App::ModalGetCurrent());
            QVERIFY(panel);
            QTest::mouseClick(panel->GetBtnClose(), Qt::LeftButton);
        }
        QTRY_VERIFY(!view);
        QCOMPARE(bar->value(), scrolled);
        // Made by the rebuild itself, not only later while idle.
        const TShortcut *shown =
            titled(editor == QStringLiteral("save") ? QStringLiteral("saved") : lastTitle);
        QVERIFY(shown);
        const QRect inView(shown->mapTo(m_window->View()->viewport(), QPoint(0, 0)), shown->size());
        QVERIFY(m_window->View()->viewport()->rect().contains(inView));
    }

    // A save through the editor changes only the tiles of what it changed: the others are the
    // same widgets, with the same names, after the refresh.
    void refreshKeepsUnchangedTiles_data()
    {
        QTest::addColumn<int>("changed"); // the tile saved; -1 adds a shortcut at the end
        QTest::newRow("one edited") << 3;
        QTest::newRow("one added") << -1;
    }
    void refreshKeepsUnchangedTiles()
    {
        QFETCH(int, changed);
        TMap map(mapPath());
        for (int i = 0; i < 20; ++i)
            map.UpdateShortcut(newShortcut({ { "title", QString::number(i) } }));
        openAtStart();
        const QList<TShortcut *> shown = tiles();
        const QList<QPointer<TShortcut>> before(shown.cbegin(), shown.cend());
        QStringList names;
        for (const TShortcut *tile : shown)
            names.append(tile->objectName());

        saveTitle(changed < 0 ? nullptr : shown[changed], QStringLiteral("saved"));
        const int position = changed < 0 ? 20 : changed;
        QTRY_COMPARE(tiles().value(position) ? tiles()[position]->Title() : QString(),
                     QStringLiteral("saved"));
        const QList<TShortcut *> after = tiles();
        QCOMPARE(after.size(), changed < 0 ? 21 : 20);
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i]->JsonString(), m_window->MapCur()->DataGet(QString::number(i)));
            if (i == position) {
                QVERIFY(!before.contains(after[i]));
                QVERIFY(!names.contains(after[i]->objectName()));
            } else {
                QCOMPARE(after[i], before[i].data());
                QCOMPARE(after[i]->objectName(), names[i]);
            }
        }
    }

    // A save that moves tiles leaves the view as a fresh start lays the map out: kept tiles,
    // kept columns and separators all go where the layout puts them now. The map's second
    // column starts at its eleventh shortcut.
    void savedLayoutAsAtStart_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("box");
        QTest::newRow("new column at the fifth") << 4 << QStringLiteral("FNewColumn");
        QTest::newRow("column break removed") << 10 << QStringLiteral("FNewColumn");
        QTest::newRow("separator below the second") << 1 << QStringLiteral("FWithSeparator");
        QTest::newRow("separator below the last") << 19 << QStringLiteral("FWithSeparator");
    }
    void savedLayoutAsAtStart()
    {
        QFETCH(int, tile);
        QFETCH(QString, box);
        TMap map(mapPath());
        for (int i = 0; i < 20; ++i) {
            map.UpdateShortcut(newShortcut(
                { { "title", QString::number(i) },
                  { "newcolumn", i == 10 ? QStringLiteral("-1") : QStringLiteral("0") } }));
        }
        openAtStart();
        const QList<QRect> before = places();
        const QPointer<QWidget> view = TestMapWindow::builtView(m_window.get());
        TShortcutSettings *editor = TestMapWindow::openEditor(tiles()[tile]);
        QVERIFY(editor);
        auto *check = editor->findChild<QCheckBox *>(box);
        QVERIFY(check);
        const bool checked = check->isChecked();
        check->setFocus();
        press(Qt::Key_Space);
        QCOMPARE(check->isChecked(), !checked);
        press(Qt::Key_Return);
        QTRY_VERIFY(!view);
        const QList<QRect> saved = places();
        QVERIFY(saved != before);

        m_window.reset();
        openAtStart();
        QCOMPARE(saved, places());
    }

    // A refresh after our own save shows the map kept in memory: the file, still what it
    // wrote, is not read again as a map.
    void refreshAfterOwnSaveKeepsTheMap()
    {
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("before") } }));
        openAtStart();
        TMap *open = m_window->MapCur();
        saveTitle(tiles().first(), QStringLiteral("saved"));
        QTRY_COMPARE(tiles().first()->Title(), QStringLiteral("saved"));
        m_window->refreshNow();
        QCOMPARE(m_window->MapCur(), open);
    }

    // A file another program wrote is read again at the next refresh (here, an editor opened
    // and closed unchanged), whether its size, only its time or only its bytes tell.
    void fileWrittenElsewhereIsReadAgain_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("sameSize");
        QTest::addColumn<bool>("sameTime");
        QTest::newRow("other size, same time") << QStringLiteral("a longer title") << false << true;
        QTest::newRow("same size, other time") << QStringLiteral("behind") << true << false;
        QTest::newRow("same size and time") << QStringLiteral("behind") << true << true;
    }
    void fileWrittenElsewhereIsReadAgain()
    {
        QFETCH(QString, title);
        QFETCH(bool, sameSize);
        QFETCH(bool, sameTime);
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("before") } }));
        openAtStart();
        const qint64 size = QFileInfo(mapPath()).size();
        const timespec modified = modifiedAt(mapPath());

        TMap other(mapPath());
        other.UpdateShortcut(newShortcut({ { "id", QStringLiteral("0") }, { "title", title } }));
        QCOMPARE(QFileInfo(mapPath()).size() == size, sameSize);
        if (sameTime)
            QVERIFY(setModifiedAt(mapPath(), modified));
        else
            QVERIFY(setModifiedAt(mapPath(), { modified.tv_sec + 5, modified.tv_nsec }));

        QVERIFY(TestMapWindow::openEditor(tiles().first()));
        press(Qt::Key_Escape);
        QTRY_COMPARE(tiles().first()->Title(), title);
    }

    // Loads and refreshes run once the event that asked for them is handled, on the next turn
    // of the event loop, and once for all the requests made until then.
    void requestsRunOnceOnTheNextTurn_data()
    {
        QTest::addColumn<bool>("load");
        QTest::newRow("refresh") << false;
        QTest::newRow("map load") << true;
    }
    void requestsRunOnceOnTheNextTurn()
    {
        QFETCH(bool, load);
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("kept") } }));
        openAtStart();
        const ViewBuilds builds(m_window->ViewContent());
        for (int i = 0; i < 3; ++i) {
            if (load)
                m_window->MapLoadDeferred(mapPath());
            else
                m_window->refresh();
        }
        QCOMPARE(builds.count(), 0);
        nextTurn();
        QCOMPARE(builds.count(), 1);
        QCOMPARE(tiles().size(), 1);
        nextTurn();
        QCOMPARE(builds.count(), 1);
    }

    // A run of resize events ends in one stored geometry and one rebuild, after the events.
    void resizeSettles()
    {
        start();
        QTRY_VERIFY(!tiles().isEmpty());
        const ViewBuilds builds(m_window->ViewContent());
        for (int w = 700; w <= 760; w += 20)
            m_window->resize(w, 900);
        QCOMPARE(builds.count(), 0);
        QVERIFY(App::IniRead(QStringLiteral("width")) != QStringLiteral("760"));
        nextTurn();
        QCOMPARE(App::IniRead(QStringLiteral("width")), QStringLiteral("760"));
        QCOMPARE(App::IniRead(QStringLiteral("height")), QStringLiteral("900"));
        QTRY_COMPARE(builds.count(), 1);
        nextTurn();
        QCOMPARE(builds.count(), 1);
    }

    void transparentWindowStoresNothing()
    {
        App::IniWrite(QStringLiteral("transparent"), QStringLiteral("1"));
        start();
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
        QTRY_VERIFY(!tiles().isEmpty());
        m_window->resize(900, 900);
        // A settle and the rebuild it asks for would have run by now.
        nextTurn();
        nextTurn();
        QCOMPARE(App::IniRead(QStringLiteral("width")), QString());
    }

    void newAndSaveAs()
    {
        start();
        // As a user would: once the window shows its menu.
        QTRY_VERIFY(m_window->ViewContent());
        const QString created = m_home->file(QStringLiteral("made"));
        Choosers::setNextFileName(created);
        m_window->onNew();
        QTRY_VERIFY(m_window->MapCur());
        QCOMPARE(m_window->MapCur()->FullFilePath(), created + QStringLiteral(".keyloft"));
        QCOMPARE(App::LastFilesGetList().first(), created + QStringLiteral(".keyloft"));

        // A name that already holds "keyloft" is kept as chosen.
        const QString copy = m_home->file(QStringLiteral("keyloft-maps/copy"));
        QDir().mkpath(m_home->file(QStringLiteral("keyloft-maps")));
        Choosers::setNextFileName(copy);
        m_window->onSave();
        QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(m_window->MapCur()->FullFilePath(), copy);

        m_window->onCloseMap();
        QVERIFY(!m_window->MapCur());
    }

    // A copy saved from the open map holds what the user has seen in it: its risky shortcut
    // runs without a preview.
    void savedCopyKeepsWhatWasSeen()
    {
        writeOwnMap(mapPath(),
                    { newShortcut({ { "title", QStringLiteral("Hidden") },
                                    { "clipboardpastedo", QStringLiteral("-1") },
                                    { "clipboardpastetext", QStringLiteral("a\u200Bb") } }) });
        openAtStart();
        const QString copy = m_home->file(QStringLiteral("maps/copy.keyloft"));
        Choosers::setNextFileName(copy);
        m_window->onSave();
        QCOMPARE(m_window->MapCur()->FullFilePath(), copy);
        QTRY_COMPARE(tiles().size(), 1);
        tiles().first()->selfClick(nullptr);
        QVERIFY(!App::ModalGetCurrent());
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("a\u200Bb"));
    }

    // A new map or a copy that cannot be written says so and leaves the open map open.
    void mapWriteThatFailsSaysSo_data()
    {
        QTest::addColumn<bool>("newMap");
        QTest::newRow("new map") << true;
        QTest::newRow("save as") << false;
    }
    void mapWriteThatFailsSaysSo()
    {
        QFETCH(bool, newMap);
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("kept") } }));
        openAtStart();
        // A folder in the chosen place: nothing can be written there.
        const QString blocked = m_home->file(QStringLiteral("maps/blocked.keyloft"));
        QVERIFY(QDir().mkpath(blocked));
        Choosers::setNextFileName(blocked);
        if (newMap)
            m_window->onNew();
        else
            m_window->onSave();
        auto *alert = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QVERIFY(alert);
        QCOMPARE(alert->Msg()->text(), App::msg(170));
        QCOMPARE(m_window->MapCur()->FullFilePath(), mapPath());
        QVERIFY(!App::LastFilesGetList().contains(blocked));
    }

private:
    static constexpr int ManyShortcuts = 3000;

    // Runs an action on the turn after the one on which the view's content showed its count-th
    // new column.
    class ColumnsMade : public QObject
    {
    public:
        ColumnsMade(QWidget *content, int count, std::function<void()> action)
            : m_left(count)
            , m_action(std::move(action))
        {
            content->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::ChildPolished
                && qobject_cast<TMapColumn *>(static_cast<QChildEvent *>(event)->child())
                && --m_left == 0)
                QTimer::singleShot(0, this, m_action);
            return false;
        }

    private:
        int m_left;
        std::function<void()> m_action;
    };

    // A map of count shortcuts titled stem and their number, but the last, bound to F9, which
    // sets the clipboard and shows a box; saved once, as a save per record would take minutes.
    static void writeManyShortcuts(const QString &path, const QString &stem,
                                   const QString &lastTitle, int count = ManyShortcuts)
    {
        TJson list;
        for (int i = 0; i < count - 1; ++i)
            list.DataSet(QString::number(i),
                         recordOf({ { "id", QString::number(i) },
                                    { "title", QStringLiteral("%1 %2").arg(stem).arg(i) } }));
        list.DataSet(QString::number(count - 1),
                     recordOf({ { "id", QString::number(count - 1) },
                                { "title", lastTitle },
                                { "shortcut", QStringLiteral("F9") },
                                { "clipboardpastedo", QStringLiteral("-1") },
                                { "clipboardpastetext", QStringLiteral("far") },
                                { "showinfo", QStringLiteral("-1") },
                                { "showinfocontent", QStringLiteral("Far info") },
                                { "afteractionnothing", QStringLiteral("-1") } }));
        list.DataSet(QStringLiteral("listcount"), QString::number(count));
        QDir().mkpath(QFileInfo(path).absolutePath());
        TMap(path).cleanupfileandsave(&list);
    }

    // The titles of the shortcut tiles a screen reader finds, walking the window's accessible
    // tree; the hidden ones it skips.
    QStringList readerTitles() const
    {
        QStringList titles;
        QList<QAccessibleInterface *> left = { QAccessible::queryAccessibleInterface(
            m_window.get()) };
        while (!left.isEmpty()) {
            QAccessibleInterface *face = left.takeLast();
            if (!face || !face->isValid() || face->state().invisible)
                continue;
            if (qobject_cast<TShortcut *>(face->object()))
                titles.append(face->text(QAccessible::Name));
            for (int i = 0; i < face->childCount(); ++i)
                left.append(face->child(i));
        }
        return titles;
    }

    // Counts the view's builds from now on: each build shows a menu of its own.
    class ViewBuilds : public QObject
    {
    public:
        explicit ViewBuilds(QWidget *content) { content->installEventFilter(this); }
        int count() const { return m_count; }

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::ChildPolished
                && static_cast<QChildEvent *>(event)->child()->findChild<TMenuMain *>(
                    QString(), Qt::FindDirectChildrenOnly))
                ++m_count;
            return false;
        }

    private:
        int m_count = 0;
    };

    // Lets the event loop turn until a zero timer started now has fired: the timers due on the
    // next turn, started before it, have fired too.
    static void nextTurn()
    {
        QTimer turn;
        turn.setSingleShot(true);
        bool turned = false;
        QObject::connect(&turn, &QTimer::timeout, &turn, [&turned] { turned = true; });
        turn.start(0);
        QTRY_VERIFY(turned);
    }

    static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }
    QString mapPath() const { return m_home->file(QStringLiteral("maps/main.keyloft")); }

    void start()
    {
        m_window = std::make_unique<TFmainform>(m_arguments);
        QVERIFY(!m_window->StartFailed());
    }
    void openAtStart()
    {
        m_arguments = { mapPath() };
        start();
        m_arguments.clear();
        QTRY_VERIFY(m_window->MapCur());
        QTRY_VERIFY(!tiles().isEmpty());
    }
    // In the order they stand: column by column, each from the top.
    QList<TShortcut *> tiles() const
    {
        QList<TShortcut *> found = TestMapWindow::tiles(m_window.get());
        std::sort(found.begin(), found.end(), [this](const TShortcut *a, const TShortcut *b) {
            const QRect first = place(a);
            const QRect second = place(b);
            return first.x() != second.x() ? first.x() < second.x() : first.y() < second.y();
        });
        return found;
    }
    QRect place(const QWidget *widget) const
    {
        return TestMapWindow::place(m_window.get(), widget);
    }
    // Gives the tile (a new shortcut when null) another title through its editor, as the user
    // does: typed in the title field, then Return.
    static void saveTitle(TShortcut *tile, const QString &title, bool waitForClose = true)
    {
        TShortcutSettings *editor = TestMapWindow::openEditor(tile);
        QVERIFY(editor);
        auto *field = editor->findChild<QLineEdit *>(QStringLiteral("FTitle"));
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        type(title);
        press(Qt::Key_Return);
        // Saved: the editor is on its way out.
        QVERIFY(!TestKeys::openPanel());
        if (waitForClose)
            QTRY_VERIFY(!App::ModalGetCurrent());
    }
    // Where the shortcut tiles stand, in the map's order, then the separators from the left.
    QList<QRect> places() const
    {
        QList<QRect> found;
        for (const TShortcut *tile : TestMapWindow::tiles(m_window.get()))
            found.append(place(tile));
        QList<QRect> separators;
        for (const TMenuSeparator *separator :
             m_window->ViewContent()->findChildren<TMenuSeparator *>())
            separators.append(place(separator));
        std::sort(separators.begin(), separators.end(), [](const QRect &a, const QRect &b) {
            return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
        });
        return found + separators;
    }
    QStringList disabledEntries() const
    {
        // The enabling runs queued after each build.
        QCoreApplication::processEvents();
        QStringList ids;
        for (TMenuMain *tile : m_window->ViewContent()->findChildren<TMenuMain *>()) {
            if (tile->Disabled())
                ids.append(tile->IdString());
        }
        ids.sort();
        return ids;
    }

    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TFmainform> m_window;
    QStringList m_arguments;
};

QTEST_MAIN(TestMainform)
#include "tst_mainform.moc"
