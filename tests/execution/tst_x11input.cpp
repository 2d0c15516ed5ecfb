// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestRecords.h"
#include "common/TestXInput.h"
#include "common/TestXServer.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "editors/cShortcutSettings.h"
#include "execution/cTxClipboard.h"
#include "execution/cTxKeyName.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cMapView.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

// Key presses and wheel turns from the devices, through an X server of the test's own and
// Qt's xcb platform: what the shortcut editor records and what fires a shortcut, under the US
// and the French (AZERTY) layout, and what the wheel scrolls.
class TestX11Input : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_input = std::make_unique<TestXInput>();
        QVERIFY2(m_input->isValid(), "no X server with its test extension");
    }
    void init() { m_home = std::make_unique<TestMainWindowHome>(); }
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }
    void cleanupTestCase() { m_input.reset(); }

    // Keys by keysym, held in order and released in reverse: "1" is the same key under
    // both layouts, though AZERTY types "&" there.
    void recordedNames_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("name");
        const QString us = QStringLiteral("us");
        const QString fr = QStringLiteral("fr");
        const QString ctrl = QStringLiteral("Control_L");
        const QString shift = QStringLiteral("Shift_L");
        const QString super = QStringLiteral("Super_L");
        QTest::newRow("us ctrl 1")
            << us << QStringList { ctrl, QStringLiteral("1") } << QStringLiteral("CTRL-1");
        QTest::newRow("us ctrl shift 1") << us << QStringList { ctrl, shift, QStringLiteral("1") }
                                         << QStringLiteral("CTRL-MAJ-1");
        QTest::newRow("us ctrl shift 5") << us << QStringList { ctrl, shift, QStringLiteral("5") }
                                         << QStringLiteral("CTRL-MAJ-5");
        QTest::newRow("us shift super 5") << us << QStringList { shift, super, QStringLiteral("5") }
                                          << QStringLiteral("MAJ-CMD-5");
        QTest::newRow("us ctrl 0")
            << us << QStringList { ctrl, QStringLiteral("0") } << QStringLiteral("CTRL-0");
        QTest::newRow("us shift 1 types")
            << us << QStringList { shift, QStringLiteral("1") } << QStringLiteral("MAJ-!");
        QTest::newRow("fr ctrl 1")
            << fr << QStringList { ctrl, QStringLiteral("1") } << QStringLiteral("CTRL-1");
        QTest::newRow("fr ctrl shift 5") << fr << QStringList { ctrl, shift, QStringLiteral("5") }
                                         << QStringLiteral("CTRL-MAJ-5");
        QTest::newRow("fr ctrl 0")
            << fr << QStringList { ctrl, QStringLiteral("0") } << QStringLiteral("CTRL-0");
        QTest::newRow("fr 1 types")
            << fr << QStringList { QStringLiteral("1") } << QStringLiteral("&");
        QTest::newRow("fr shift 1 types")
            << fr << QStringList { shift, QStringLiteral("1") } << QStringLiteral("MAJ-1");
    }
    void recordedNames()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, keys);
        QFETCH(QString, name);
        QVERIFY(openWindow({}));
        QVERIFY(useLayout(layout));
        App::ShortcutSettingsShow(nullptr);
        auto *editor = qobject_cast<TShortcutSettings *>(App::ModalGetCurrent());
        QVERIFY(editor);
        auto *field = editor->findChild<QLineEdit *>(QStringLiteral("FShortcut"));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        QVERIFY(m_input->press(keys));
        // The field shows the name the desktop's way.
        QTRY_COMPARE(field->text(), Tx::KeyNameDisplay(name));
    }

    // A shortcut of the open map runs on its keys.
    void shortcutFires_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("fr ctrl 1")
            << QStringLiteral("fr")
            << QStringList { QStringLiteral("Control_L"), QStringLiteral("1") }
            << QStringLiteral("CTRL-1");
        QTest::newRow("us ctrl shift 1")
            << QStringLiteral("us")
            << QStringList { QStringLiteral("Control_L"), QStringLiteral("Shift_L"),
                             QStringLiteral("1") }
            << QStringLiteral("CTRL-MAJ-1");
    }
    void shortcutFires()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, keys);
        QFETCH(QString, shortcut);
        QVERIFY(openWindow({ newShortcut({ { "title", QStringLiteral("Signature") },
                                           { "shortcut", shortcut },
                                           { "clipboardpastedo", QStringLiteral("-1") },
                                           { "clipboardpastetext", QStringLiteral("Best regards") },
                                           { "afteractionnothing", QStringLiteral("-1") } }) }));
        QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), 1);
        QVERIFY(useLayout(layout));
        Tx::copyString(QStringLiteral("untouched"));

        QVERIFY(m_input->press(keys));
        QTRY_COMPARE(Tx::ClipboardRead(), QStringLiteral("Best regards"));
    }

    // The wheel over the tiles scrolls the columns sideways.
    void wheelScrollsTheMap()
    {
        QStringList records;
        for (int i = 0; i < 60; ++i)
            records.append(tileRecord(QString::number(i)));
        QVERIFY(openWindow(records));
        TShortcut *tile = TestMapWindow::tiles(m_window.get()).first();
        QTRY_VERIFY(tile->isVisible());
        QScrollBar *bar = m_window->View()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QVERIFY(m_input->wheel(tile->mapToGlobal(tile->rect().center()), 3));
        QTRY_VERIFY(bar->value() > 0);
    }

    // Over the colour list without the focus, the wheel scrolls the form and leaves the colour.
    void wheelOverTheColoursScrollsTheForm()
    {
        QVERIFY(openWindow({}));
        App::ShortcutSettingsShow(nullptr);
        auto *editor = qobject_cast<TShortcutSettings *>(App::ModalGetCurrent());
        QVERIFY(editor);
        auto *picker = editor->findChild<QComboBox *>(QStringLiteral("FColorChoose"));
        QVERIFY(!picker->hasFocus());
        const int colour = picker->currentIndex();
        QScrollBar *form = editor->Container()->verticalScrollBar();
        QCOMPARE(form->value(), 0);
        QVERIFY(m_input->wheel(picker->mapToGlobal(picker->rect().center()), 2));
        QTRY_VERIFY(form->value() > 0);
        QCOMPARE(picker->currentIndex(), colour);
    }

private:
    static QString tileRecord(const QString &title)
    {
        return newShortcut({ { "title", title }, { "afteractionnothing", QStringLiteral("-1") } });
    }

    // The main window on a map holding the records, shown and active.
    bool openWindow(const QStringList &records)
    {
        const QString path = m_home->file(QStringLiteral("maps/test.keyloft"));
        writeMap(path, records);
        m_window = std::make_unique<TFmainform>(QStringList { path });
        if (m_window->StartFailed() || !QTest::qWaitFor([this] { return m_window->MapCur(); }))
            return false;
        m_window->activateWindow();
        return QTest::qWaitForWindowActive(m_window.get());
    }

    // Pressed alone, the key 1 types "&" on AZERTY: that tells when Qt has the new keymap.
    bool useLayout(const QString &layout)
    {
        if (layout == m_layout)
            return true;
        const QString typed =
            layout == QStringLiteral("fr") ? QStringLiteral("&") : QStringLiteral("1");
        if (!m_input->setLayout(layout, QStringLiteral("1"), typed))
            return false;
        m_layout = layout;
        return true;
    }

    std::unique_ptr<TestXInput> m_input;
    QString m_layout;
    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TFmainform> m_window;
};

int main(int argc, char *argv[])
{
    // Outlives the application: Qt ends the program when its X server goes away.
    const TestXServer server;
    if (server.display().isEmpty()) {
        qCritical("Xvfb did not start: run scripts/setup-deps.sh");
        return 1;
    }
    qputenv("DISPLAY", server.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // An input method of the user's session would stand between the keys and the widgets.
    qunsetenv("QT_IM_MODULE");
    QApplication application(argc, argv);
    TestX11Input test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11input.moc"
