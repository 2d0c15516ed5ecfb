// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestRecords.h"
#include "documents/cMap.h"
#include "editors/cSharePreview.h"
#include "localization/cLanguages.h"
#include "mainwindow/cMapView.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

#include <cstdio>
#include <memory>

using TestKeys::openBoxText;
using TestKeys::press;

namespace {

// A write elsewhere shows within a second; the tests allow for a loaded machine.
constexpr int Within = 3000;
// Long enough for a reload that should not come to have come.
constexpr int Quiet = 1000;

} // namespace

class TestMapWatcher : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TestMainWindowHome>(); }
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    // Another program's write shows, whether it writes the file in place or renames a new file
    // over it; the watch outlives either, so a second write shows too.
    void writeElsewhereShows_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("in place") << false;
        QTest::newRow("renamed over") << true;
    }
    void writeElsewhereShows()
    {
        QFETCH(bool, renamed);
        openMap({ QStringLiteral("before") });
        for (const QString &title : { QStringLiteral("first"), QStringLiteral("second") }) {
            writeElsewhere({ title }, renamed);
            QTRY_COMPARE_WITH_TIMEOUT(firstTitle(), title, Within);
        }
    }

    // Keyloft's own save is no news: the map in memory and the tiles it did not change stay.
    void ownSaveReadsNothing()
    {
        openMap({ QStringLiteral("a"), QStringLiteral("b") });
        const TMap *open = m_window->MapCur();
        const QPointer<TShortcut> untouched = tiles().at(1);

        TShortcutSettings *editor = TestMapWindow::openEditor(tiles().first());
        QVERIFY(editor);
        auto *field = editor->findChild<QLineEdit *>(QStringLiteral("FTitle"));
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        TestKeys::type(QStringLiteral("saved"));
        press(Qt::Key_Return);
        QTRY_COMPARE(firstTitle(), QStringLiteral("saved"));
        QTest::qWait(Quiet);

        QCOMPARE(m_window->MapCur(), open);
        QVERIFY(untouched);
        QCOMPARE(tiles().at(1), untouched.data());
    }

    // An open editor holds a shortcut's position in the map in view: the write shows once it
    // closes.
    void waitsForTheOpenEditor()
    {
        openMap({ QStringLiteral("before") });
        const TMap *open = m_window->MapCur();
        QVERIFY(TestMapWindow::openEditor(tiles().first()));
        writeElsewhere({ QStringLiteral("after") }, true);
        QTest::qWait(Quiet);
        QCOMPARE(m_window->MapCur(), open);
        QCOMPARE(firstTitle(), QStringLiteral("before"));

        press(Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(firstTitle(), QStringLiteral("after"), Within);
    }

    void reloadKeepsTheScroll()
    {
        QStringList titles;
        for (int i = 0; i < 60; ++i)
            titles.append(QStringLiteral("tile %1").arg(i));
        openMap(titles);
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QScrollBar *bar = m_window->View()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        press(Qt::Key_End);
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);

        titles.first() = QStringLiteral("renamed");
        writeElsewhere(titles, true);
        QTRY_COMPARE_WITH_TIMEOUT(firstTitle(), QStringLiteral("renamed"), Within);
        QCOMPARE(bar->value(), scrolled);
    }

    // A conflict copy beside the map is named once; touching it again, or other files in the
    // folder, says nothing more. Copies of other maps and other names are none.
    void conflictCopyNamedOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("named");
        QTest::newRow("Syncthing")
            << QStringLiteral("main.sync-conflict-20240102-030405-ABCD123.keyloft") << true;
        QTest::newRow("Nextcloud")
            << QStringLiteral("main (conflicted copy 2024-01-02 030405).keyloft") << true;
        QTest::newRow("Dropbox") << QStringLiteral(
            "main (Anna's conflicted copy 2024-01-02).keyloft")
                                 << true;
        QTest::newRow("Dropbox, numbered")
            << QStringLiteral("main (Anna's conflicted copy 2024-01-02) (1).keyloft") << true;
        QTest::newRow("another map's copy")
            << QStringLiteral("mainly.sync-conflict-20240102-030405-ABCD123.keyloft") << false;
        QTest::newRow("a copy by hand") << QStringLiteral("main (copy).keyloft") << false;
    }
    void conflictCopyNamedOnce()
    {
        QFETCH(QString, name);
        QFETCH(bool, named);
        openMap({ QStringLiteral("kept") });
        const QString copy = m_home->file(QStringLiteral("maps/") + name);
        QVERIFY(writeBytes(copy, readBytes(mapPath())));
        if (named) {
            QTRY_COMPARE_WITH_TIMEOUT(
                openBoxText(), App::msg(257).replace(QStringLiteral("[p1]"), name.toHtmlEscaped()),
                Within);
            press(Qt::Key_Return);
            QTRY_VERIFY(!TestKeys::openPanel());
            QVERIFY(writeBytes(copy, readBytes(mapPath()) + "more"));
        }
        QVERIFY(writeBytes(m_home->file(QStringLiteral("maps/notes.txt")), "notes"));
        QTest::qWait(Quiet);
        QCOMPARE(openBoxText(), QString());
        QCOMPARE(firstTitle(), QStringLiteral("kept"));
    }

    // A shortcut that can do harm, written into the open map by another program, is previewed
    // before it shows. Accepted, the map shows it; declined, the map is closed and said so,
    // and its file is left as the other program wrote it.
    void riskyWriteElsewhereIsPreviewed_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("declined") << false;
    }
    void riskyWriteElsewhereIsPreviewed()
    {
        QFETCH(bool, accept);
        openMap({ QStringLiteral("mine") });
        const QString risky = newShortcut({ { "title", QStringLiteral("Steal") },
                                            { "opendo", QStringLiteral("-1") },
                                            { "open", QStringLiteral("/etc/passwd") } });
        writeRecordsElsewhere(records({ QStringLiteral("mine") }) << risky, true);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<TSharePreview *>(TestKeys::openPanel()), Within);
        QCOMPARE(tiles().size(), 1);
        const QByteArray written = readBytes(mapPath());

        press(accept ? Qt::Key_Return : Qt::Key_Escape);
        if (accept) {
            QTRY_COMPARE(tiles().size(), 2);
            QCOMPARE(tiles().at(1)->Title(), QStringLiteral("Steal"));
            QVERIFY(!TestKeys::openPanel());
            return;
        }
        QTRY_COMPARE(openBoxText(),
                     App::msg(260).replace(QStringLiteral("[p1]"), QStringLiteral("main.keyloft")));
        QVERIFY(!m_window->MapCur());
        press(Qt::Key_Return);
        QTRY_VERIFY(!TestKeys::openPanel());
        QVERIFY(!m_window->MapCur());
        QCOMPARE(readBytes(mapPath()), written);
    }

    // A deleted map stays in view, through a rebuild too, and says nothing; a file back in
    // its place shows.
    void deletedMapStaysInView()
    {
        openMap({ QStringLiteral("kept") });
        const TMap *open = m_window->MapCur();
        QVERIFY(QFile::remove(mapPath()));
        m_window->resize(m_window->width() + 20, m_window->height());
        QTest::qWait(Quiet);
        QCOMPARE(m_window->MapCur(), open);
        QCOMPARE(firstTitle(), QStringLiteral("kept"));
        QVERIFY(!App::ModalGetCurrent());

        writeElsewhere({ QStringLiteral("back") }, true);
        QTRY_COMPARE_WITH_TIMEOUT(firstTitle(), QStringLiteral("back"), Within);
    }

    // A file that became no map is said to be one and left as it is; the view stays, and
    // the next good write shows.
    void damagedWriteKeepsTheView()
    {
        openMap({ QStringLiteral("kept") });
        const QByteArray garbage =
            readBytes(QStringLiteral(KEYLOFT_TEST_DATA "/maps/garbage.keyloft"));
        QVERIFY(writeBytes(mapPath(), garbage));
        QTRY_COMPARE_WITH_TIMEOUT(
            openBoxText(),
            App::msg(171).replace(QStringLiteral("[p1]"), QStringLiteral("main.keyloft")), Within);
        QCOMPARE(firstTitle(), QStringLiteral("kept"));
        QCOMPARE(readBytes(mapPath()), garbage);
        press(Qt::Key_Return);
        QTRY_VERIFY(!TestKeys::openPanel());

        writeElsewhere({ QStringLiteral("mended") }, false);
        QTRY_COMPARE_WITH_TIMEOUT(firstTitle(), QStringLiteral("mended"), Within);
    }

private:
    QString mapPath() const { return m_home->file(QStringLiteral("maps/main.keyloft")); }

    static QStringList records(const QStringList &titles)
    {
        QStringList found;
        for (const QString &title : titles)
            found.append(newShortcut({ { "title", title } }));
        return found;
    }

    void openMap(const QStringList &titles)
    {
        writeMap(mapPath(), records(titles));
        m_window = std::make_unique<TFmainform>(QStringList { mapPath() });
        QVERIFY(!m_window->StartFailed());
        QTRY_VERIFY(m_window->MapCur());
        // The columns in sight, at least: those far out of it are made as it scrolls.
        QTRY_COMPARE(tiles().isEmpty(), titles.isEmpty());
    }

    // What another program does: the new map made beside the file, then either renamed over
    // it or written into it.
    void writeElsewhere(const QStringList &titles, bool renamed) const
    {
        writeRecordsElsewhere(records(titles), renamed);
    }
    void writeRecordsElsewhere(const QStringList &written, bool renamed) const
    {
        const QString part = mapPath() + QStringLiteral(".part");
        writeMap(part, written);
        if (renamed) {
            QCOMPARE(std::rename(QFile::encodeName(part).constData(),
                                 QFile::encodeName(mapPath()).constData()),
                     0);
        } else {
            QVERIFY(writeBytes(mapPath(), readBytes(part)));
            QVERIFY(QFile::remove(part));
        }
    }

    QList<TShortcut *> tiles() const { return TestMapWindow::tiles(m_window.get()); }
    QString firstTitle() const
    {
        const QList<TShortcut *> shown = tiles();
        return shown.isEmpty() ? QString() : shown.first()->Title();
    }

    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TFmainform> m_window;
};

QTEST_MAIN(TestMapWatcher)
#include "tst_mapwatcher.moc"
