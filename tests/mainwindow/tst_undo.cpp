// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestClick.h"
#include "common/TestClock.h"
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "documents/cMap.h"
#include "documents/cMapHistory.h"
#include "documents/cRecordKeys.h"
#include "editors/cMapSettings.h"
#include "editors/cMapVersionView.h"
#include "editors/cMapVersions.h"
#include "editors/cPasswordGet.h"
#include "execution/cTxClipboard.h"
#include "localization/cLanguages.h"
#include "mainwindow/cMyButtonLastFile.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMyButtonStd.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QtTest>

#include <memory>
#include <optional>

using TestKeys::openBoxText;
using TestKeys::openPanel;
using TestKeys::type;

namespace {

// Redo is Z with Control and Shift together; undo is Z with Control alone.
const Qt::KeyboardModifiers Redo = Qt::ControlModifier | Qt::ShiftModifier;

// Builds the expected box text by filling [p1] of message aChange with the title, then filling
// [p1] of message aDone with that result; said(360, 364, "b") puts "b" into message 364 and that
// text into message 360.
QString said(int aDone, int aChange, const QString &aTitle)
{
    return App::msg(aDone).replace(QStringLiteral("[p1]"),
                                   App::msg(aChange).replace(QStringLiteral("[p1]"), aTitle));
}

// Splits on single spaces, so titles("b c a") gives three entries in that order; tests use it both
// for records to write and for titles expected on screen.
QStringList titles(const char *aSpaced)
{
    return QString::fromLatin1(aSpaced).split(QLatin1Char(' '));
}

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts with a new home folder and a new test clock; the window is only made later,
    // by openMap.
    void init()
    {
        m_home = std::make_unique<TestMainWindowHome>();
        m_clock.emplace();
    }
    // The window is destroyed first, while the home that holds its map file and the clock it was
    // clicked with still exist.
    void cleanup()
    {
        m_window.reset();
        m_clock.reset();
        m_home.reset();
    }

    // A change made in the window, undone with Ctrl+Z, leaves the file byte for byte as it
    // was, says so and shows the map again; Ctrl+Shift+Z makes the change again, byte for
    // byte. Each is a write: the file it replaced is among the earlier versions.
    void undoThenRedo_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("title");
        // Each row gives the change to make, the titles stored after it, the message id that
        // describes the change and the title that message names; deleting the second of a b c
        // leaves a and c.
        QTest::newRow("delete") << QStringLiteral("delete") << titles("a c") << 364
                                << QStringLiteral("b");
        // Dropping the first tile on the third puts a behind c, so the stored order becomes b c a.
        QTest::newRow("move") << QStringLiteral("move") << titles("b c a") << 365
                              << QStringLiteral("a");
        // Renaming the second tile replaces b by renamed and keeps its place.
        QTest::newRow("change") << QStringLiteral("change") << titles("a renamed c") << 363
                                << QStringLiteral("renamed");
    }
    void undoThenRedo()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, changed);
        QFETCH(int, message);
        QFETCH(QString, title);
        // The file is written with three plain shortcuts, and its bytes before any change are what
        // undo must give back.
        openMap(titles("a b c"));
        const QByteArray before = readBytes(mapPath());
        const QList<TShortcut *> tiles = TestMapWindow::tiles(m_window.get());
        if (change == QStringLiteral("delete"))
            deleteShortcut(tiles.at(1));
        else if (change == QStringLiteral("move"))
            QVERIFY(TestMapWindow::drop(tiles.at(0), tiles.at(2), TShortcut::GlyphRect().center()));
        else
            rename(tiles.at(1), QStringLiteral("renamed"));
        // The change is written only once its editor or question has closed, so the file is read
        // after no modal is left.
        QTRY_VERIFY(!App::ModalGetCurrent());
        QCOMPARE(storedTitles(mapPath()), changed);
        const QByteArray after = readBytes(mapPath());

        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(readBytes(mapPath()), before);
        QCOMPARE(openBoxText(), said(360, message, title));
        closeBox();
        // The window shows the map again over event loop turns, hence the retry rather than a
        // single comparison.
        QTRY_COMPARE(shownTitles(), titles("a b c"));
        // Undo is a write too: the newest kept version holds the bytes the undo replaced, those
        // after the change.
        QCOMPARE(MapHistory::Read(MapHistory::Versions(mapPath()).first()), after);

        press(Qt::Key_Z, Redo);
        QCOMPARE(readBytes(mapPath()), after);
        QCOMPARE(openBoxText(), said(361, message, title));
        closeBox();
        QTRY_COMPARE(shownTitles(), changed);
        // Redo likewise keeps the bytes it replaced, the undone file, as the newest version.
        QCOMPARE(MapHistory::Read(MapHistory::Versions(mapPath()).first()), before);

        // Nothing more to redo; undoing again goes back once more.
        press(Qt::Key_Z, Redo);
        // With the single redo used up, message 370 shows and the file keeps the bytes of after
        // the change.
        QCOMPARE(openBoxText(), App::msg(370));
        closeBox();
        QCOMPARE(readBytes(mapPath()), after);
        // After the redo, the change can be undone once more, back to the bytes of before.
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(readBytes(mapPath()), before);
    }

    // A read-only map refused the change: there is nothing to undo, and Ctrl+Z writes nothing.
    void readOnlyMapHasNothingToUndo()
    {
        // The map is written with its read-only flag on before the window opens it.
        openMap(titles("a b"), true);
        const QByteArray before = readBytes(mapPath());
        const QList<TShortcut *> tiles = TestMapWindow::tiles(m_window.get());
        // The drop is refused, so no write happens and nothing enters the undo history.
        QVERIFY(!TestMapWindow::drop(tiles.at(0), tiles.at(1), TShortcut::GlyphRect().center()));
        press(Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Z shows message 371 instead of an undo notice, and the bytes stay as before.
        QCOMPARE(openBoxText(), App::msg(371));
        QCOMPARE(readBytes(mapPath()), before);
    }

    // A shortcut of the map bound to Ctrl+Z runs, as the map's own keys come first.
    void mapBindingComesFirst()
    {
        // A record bound to CTRL-Z whose action writes "ran" to the clipboard; its keys are passed
        // as the record format takes them.
        const QString bound = newShortcut({ { "title", QStringLiteral("bound") },
                                            { "shortcut", QStringLiteral("CTRL-Z") },
                                            { "clipboardpastedo", QStringLiteral("-1") },
                                            { "clipboardpastetext", QStringLiteral("ran") } });
        openMap({ bound, newShortcut({ { "title", QStringLiteral("b") } }) });
        // Deleting the second tile gives the undo history an entry, so Ctrl+Z would have something
        // to undo if the binding did not take the key.
        deleteShortcut(TestMapWindow::tiles(m_window.get()).at(1));
        QTRY_VERIFY(!App::ModalGetCurrent());
        const QByteArray after = readBytes(mapPath());
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("ran"));
        // The clipboard shows the binding ran, and unchanged bytes show the undo did not.
        QCOMPARE(readBytes(mapPath()), after);
    }

    // "Earlier versions…" restores a kept version: the file as it is is kept first, the map
    // shows the version, and Ctrl+Z undoes the restore.
    void restoreAnEarlierVersion()
    {
        openMap(titles("a b"));
        const QByteArray original = readBytes(mapPath());
        rename(TestMapWindow::tiles(m_window.get()).at(0), QStringLiteral("renamed"));
        QTRY_VERIFY(!App::ModalGetCurrent());
        const QByteArray changed = readBytes(mapPath());

        TMapVersions *versions = openVersions();
        QVERIFY(versions);
        // The dialog lists one row per kept version.
        QCOMPARE(versions->List()->count(), MapHistory::Versions(mapPath()).size());
        // Newest first: the map before the change, its time and its two shortcuts.
        QVERIFY(versions->List()->item(0)->text().endsWith(
            App::msg(374)
                .replace(QStringLiteral("[p1]"), QString())
                .replace(QStringLiteral("[p2]"), QStringLiteral("2"))));
        // The newest row is selected at the start, so Restore acts on it without a click in the
        // list.
        QCOMPARE(versions->List()->currentRow(), 0);
        click(button(versions, "FBtnVersionRestore"));
        // Restore writes the kept bytes back, those from before the rename.
        QCOMPARE(readBytes(mapPath()), original);
        // The bytes it replaced, the renamed map, become the newest kept version.
        QCOMPARE(MapHistory::Read(MapHistory::Versions(mapPath()).first()), changed);
        // Only the text before [p1] of message 381 is compared, as the rest depends on what fills
        // [p1].
        QTRY_VERIFY(openBoxText().startsWith(App::msg(381).section(QStringLiteral("[p1]"), 0, 0)));
        closeBox();
        QTRY_COMPARE(shownTitles(), titles("a b"));

        // Undo of the restore brings back the renamed map, and the notice is message 360 with
        // message 368 in its [p1].
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(readBytes(mapPath()), changed);
        QCOMPARE(openBoxText(), App::msg(360).replace(QStringLiteral("[p1]"), App::msg(368)));
    }

    // A version opens to be looked at, after its password when it has one; nothing is
    // written, whatever the answer.
    void openAVersion_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no password") << QString() << QString() << true;
        QTest::newRow("right password")
            << QStringLiteral("Tulip-93") << QStringLiteral("Tulip-93") << true;
        QTest::newRow("wrong password")
            << QStringLiteral("Tulip-93") << QStringLiteral("guess") << false;
    }
    void openAVersion()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        // The map carries the row's password, or none for an empty one.
        openMap(titles("a b"), false, password);
        rename(TestMapWindow::tiles(m_window.get()).at(0), QStringLiteral("renamed"));
        QTRY_VERIFY(!App::ModalGetCurrent());
        const QByteArray changed = readBytes(mapPath());
        // The number of kept versions before the version is opened, compared again at the end.
        const int kept = MapHistory::Versions(mapPath()).size();

        TMapVersions *versions = openVersions();
        QVERIFY(versions);
        click(button(versions, "FBtnVersionOpen"));
        // Only a map with a password asks for it before the version is shown.
        if (!password.isEmpty()) {
            QTRY_VERIFY(qobject_cast<TPasswordGet *>(openPanel()));
            type(typed);
            press(Qt::Key_Return);
        }
        if (opens) {
            QTRY_VERIFY(qobject_cast<TMapVersionView *>(openPanel()));
            // The view lists the titles of the kept version, those from before the rename.
            const QListWidget *list = qobject_cast<TMapVersionView *>(openPanel())->List();
            QStringList rows;
            for (int i = 0; i < list->count(); ++i)
                rows.append(list->item(i)->text());
            QCOMPARE(rows, titles("a b"));
        } else {
            // A wrong password shows message 383 and no version view.
            QTRY_COMPARE(openBoxText(), App::msg(383));
        }
        // Whatever the answer, the map file and the number of kept versions stay as they were.
        QCOMPARE(readBytes(mapPath()), changed);
        QCOMPARE(MapHistory::Versions(mapPath()).size(), kept);
    }

private:
    QString mapPath() const { return m_home->file(QStringLiteral("maps/main.keyloft")); }

    // Writes the map from aRecords, opens it in a new main window and waits until all its tiles
    // show and no modal is open; by default the map is writable and has no password.
    void openMap(const QStringList &aRecords, bool aReadOnly = false,
                 const QString &aPassword = QString())
    {
        QStringList records = aRecords;
        // An entry starting with '{' is taken as a whole record; any other is a title, turned into
        // a new shortcut with only that title.
        for (QString &record : records) {
            if (!record.startsWith(QLatin1Char('{')))
                record = newShortcut({ { "title", record } });
        }
        writeOwnMap(mapPath(), records);
        // The read-only flag and the password go through TMap and one save; with only aReadOnly
        // set, SetPassword gets the empty string.
        if (aReadOnly || !aPassword.isEmpty()) {
            TMap map(mapPath());
            map.DataSet(MapKey::ReadOnly, aReadOnly ? RecordFlag::On : RecordFlag::Off);
            QVERIFY(map.SetPassword(aPassword));
            map.cleanupfileandsave();
        }
        m_window = std::make_unique<TFmainform>(QStringList { mapPath() });
        QVERIFY(!m_window->StartFailed());
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // A map with a password asks for it on opening, and the test types it and confirms with
        // Return.
        if (!aPassword.isEmpty()) {
            QTRY_VERIFY(qobject_cast<TPasswordGet *>(openPanel()));
            type(aPassword);
            press(Qt::Key_Return);
        }
        QTRY_VERIFY(m_window->MapCur());
        // Waits until each record shows as a tile, so callers may index the tiles right away.
        QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), records.size());
        QTRY_VERIFY(!App::ModalGetCurrent());
    }

    QStringList shownTitles() const
    {
        QStringList shown;
        for (const TShortcut *tile : TestMapWindow::tiles(m_window.get()))
            shown.append(tile->Title());
        return shown;
    }

    // The delete button of the tile's editor, then Yes in its question.
    void deleteShortcut(TShortcut *aTile)
    {
        TShortcutSettings *editor = TestMapWindow::openEditor(aTile);
        QVERIFY(editor);
        click(button(editor, "FRecordDelete"));
        auto *question = qobject_cast<TDialogBox *>(openPanel());
        QVERIFY(question);
        // The question must be message 18, so that no other panel is answered by mistake.
        QCOMPARE(question->Msg()->text(), App::msg(18));
        TMyButtonStd *yes = nullptr;
        // Yes is found by its text, message 16; with no match, click gets a null pointer.
        for (TMyButtonStd *candidate : question->findChildren<TMyButtonStd *>()) {
            if (candidate->text() == App::msg(16))
                yes = candidate;
        }
        click(yes);
    }

    // A new title typed into the tile's editor, then Return.
    void rename(TShortcut *aTile, const QString &aTitle)
    {
        TShortcutSettings *editor = TestMapWindow::openEditor(aTile);
        QVERIFY(editor);
        auto *field = editor->findChild<QLineEdit *>(QStringLiteral("FTitle"));
        QVERIFY(field);
        // Focus and select all make the typed text replace the old title instead of adding to it.
        field->setFocus();
        field->selectAll();
        type(aTitle);
        press(Qt::Key_Return);
    }

    // The gear of the open map's recent tile, then "Earlier versions…".
    TMapVersions *openVersions()
    {
        TMyButtonLastFile *recent = nullptr;
        // The recent tile of this map flagged as the current file; null is returned when none is
        // found or the settings panel does not open, so callers check the result.
        for (auto *tile : m_window->ViewContent()->findChildren<TMyButtonLastFile *>()) {
            if (tile->FullFilePath() == mapPath() && tile->IsCurrentFile())
                recent = tile;
        }
        if (!recent)
            return nullptr;
        click(recent->SettingsButton());
        auto *settings = qobject_cast<TMapSettings *>(openPanel());
        if (!settings)
            return nullptr;
        click(button(settings, "FEarlierVersions"));
        return qobject_cast<TMapVersions *>(openPanel());
    }

    // Return answers the notice; the window has the keys again once it is gone.
    void closeBox()
    {
        // Fails at once when no box is open, so a missing notice shows up here.
        QVERIFY(openBoxText().size() > 0);
        press(Qt::Key_Return);
        QTRY_VERIFY(!App::ModalGetCurrent());
    }

    void click(QWidget *aTarget) { clickPastGuard(*m_clock, aTarget); }
    // Past the guard against double clicks, so that a key may press the same button again.
    void press(Qt::Key aKey, Qt::KeyboardModifiers aModifiers = Qt::NoModifier)
    {
        // Moves the test clock on by 1000 before each key.
        m_clock->advance(1000);
        TestKeys::press(aKey, aModifiers);
    }
    // Finds a standard button by object name; a null panel gives null, for the caller's check to
    // catch.
    static TMyButtonStd *button(const QWidget *aPanel, const char *aName)
    {
        return aPanel ? aPanel->findChild<TMyButtonStd *>(QString::fromLatin1(aName)) : nullptr;
    }

    // Owns the temporary home that holds maps/main.keyloft for the length of one test.
    std::unique_ptr<TestMainWindowHome> m_home;
    // Optional so that init can make a new clock for each test and cleanup can drop it.
    std::optional<TestClock> m_clock;
    std::unique_ptr<TFmainform> m_window;
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
