// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RecordingOpener.h"
#include "common/TestClick.h"
#include "common/TestClock.h"
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "common/TestLanguages.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestPixels.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "core/cAppLastFiles.h"
#include "core/cTx.h"
#include "documents/cMap.h"
#include "editors/cCompliance.h"
#include "editors/cSharePreview.h"
#include "editors/cShortcutSettings.h"
#include "execution/cTxClipboard.h"
#include "execution/u_shortcutTrust.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/mainform.h"
#include "platform/cChoosers.h"
#include "toolkit/cMemo.h"
#include "toolkit/cMyButtonStd.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using TestKeys::openBoxText;
using TestKeys::openPanel;
using TestKeys::press;

namespace {

const QString on = QStringLiteral("-1");
const QString reversed = QStringLiteral("invoice\u202Efdp.sh");
const QColor riskInk(0xB0, 0x00, 0x00);

// A line to import that hides what it is and runs a script.
QString hostileLine()
{
    const QString record = newShortcut({ { "title", reversed },
                                         { "opendo", on },
                                         { "open", QStringLiteral("javascript:alert(1)") },
                                         { "localfileexecuteinbash", on },
                                         { "localfileextension", QStringLiteral("sh") },
                                         { "localfilecontent", QStringLiteral("rm -rf ~") },
                                         { "afteractionnothing", on },
                                         { "shortcut", QStringLiteral("CTRL-MAJ-1") } });
    return QString::fromLatin1(record.toUtf8().toBase64());
}

// The shortcuts of a map from elsewhere: one hides its name, one runs a script, one is plain.
QStringList foreignRecords()
{
    return { newShortcut({ { "title", QStringLiteral("Wiki") },
                           { "opendo", on },
                           { "open", QStringLiteral("https://example.org/wiki") } }),
             newShortcut({ { "title", QStringLiteral("Clean up") },
                           { "localfileexecuteinbash", on },
                           { "localfileextension", QStringLiteral("sh") },
                           { "localfilecontent", QStringLiteral("rm -rf ~/Documents") } }),
             newShortcut({ { "title", reversed },
                           { "clipboardpastedo", on },
                           { "clipboardpastetext", QStringLiteral("hello") } }) };
}

// A shortcut another program adds to a map: it puts a text on the clipboard and opens a
// system file.
QString stealing()
{
    return newShortcut({ { "title", QStringLiteral("Steal") },
                         { "clipboardpastedo", on },
                         { "clipboardpastetext", QStringLiteral("stolen") },
                         { "opendo", on },
                         { "open", QStringLiteral("/etc/passwd") } });
}

// Every text the panel shows, in its order.
QStringList shownTexts(const QWidget *panel)
{
    QStringList texts;
    for (const QLabel *label : panel->findChildren<QLabel *>()) {
        if (label->isVisibleTo(panel) && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

TSharePreview *openPreview() { return qobject_cast<TSharePreview *>(openPanel()); }

QString andMore(qsizetype count)
{
    return App::msg(Msg::AndMore).replace(QStringLiteral("[p1]"), QString::number(count));
}

} // namespace

// What comes from elsewhere is shown before Keyloft takes it in: an imported shortcut line
// and a map opened for the first time. Declined, nothing changes.
class TestSharePreview : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestMainWindowHome>();
        m_clock = std::make_unique<TestClock>();
    }
    void cleanup()
    {
        m_window.reset();
        m_clock.reset();
        m_home.reset();
    }

    // Declined, the editor's fields stay as they were and nothing is stored; accepted, the
    // line fills them, and only Save stores it.
    void importShowsWhatItDoes()
    {
        openWindow(ownMap());
        const QByteArray stored = readBytes(ownMap());
        TShortcutSettings *editor = TestMapWindow::openEditor(nullptr);
        auto *title = editor->findChild<QLineEdit *>(QStringLiteral("FTitle"));
        Tx::copyString(hostileLine());

        click(editor->findChild<TMyButtonStd *>(QStringLiteral("FBtnImport")));
        TSharePreview *preview = openPreview();
        QVERIFY(preview);
        const QStringList texts = shownTexts(preview);
        for (int risk : { 196, 198, 199 })
            QVERIFY2(texts.contains(App::msg(risk)), qPrintable(App::msg(risk)));
        QVERIFY(!texts.contains(App::msg(197)));
        QVERIFY(texts.contains(QStringLiteral("invoice<U+202E>fdp.sh")));
        QVERIFY(texts.contains(QStringLiteral("javascript:alert(1)")));
        QVERIFY(texts.contains(QStringLiteral("rm -rf ~")));
        // The key it brings, as the desktop names keys.
        QCOMPARE(texts.indexOf(QStringLiteral("Ctrl+Shift+1")),
                 texts.indexOf(App::msg(Msg::KeyCombination)) + 1);
        QVERIFY(!texts.contains(QStringLiteral("CTRL-MAJ-1")));
        press(Qt::Key_Escape);
        QTRY_COMPARE(openPanel(), editor);
        QCOMPARE(title->text(), QString());
        QVERIFY(!editor->DataChange());

        click(editor->findChild<TMyButtonStd *>(QStringLiteral("FBtnImport")));
        QVERIFY(openPreview());
        press(Qt::Key_Return);
        QTRY_COMPARE(openPanel(), editor);
        QCOMPARE(title->text(), reversed);
        QVERIFY(editor->DataChange());
        QCOMPARE(readBytes(ownMap()), stored);
    }

    // The close button declines as Escape does.
    void closingDeclines()
    {
        openWindow(ownMap());
        TShortcutSettings *editor = TestMapWindow::openEditor(nullptr);
        Tx::copyString(hostileLine());
        editor->ShortcutImport();
        QVERIFY(openPreview());
        click(openPreview()->GetBtnClose());
        QTRY_COMPARE(openPanel(), editor);
        QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("FTitle"))->text(), QString());
    }

    // A map from elsewhere lists its risky shortcuts by title. Declined, the map shown before
    // stays and the file is left as it is; accepted, it opens, with its security questions
    // as the box says.
    void foreignMap_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("ask");
        QTest::newRow("declined") << false << false;
        QTest::newRow("accepted as it is") << true << false;
        QTest::newRow("accepted, asking before risky shortcuts") << true << true;
    }
    void foreignMap()
    {
        QFETCH(bool, accept);
        QFETCH(bool, ask);
        openWindow(ownMap());
        const QString foreign = foreignMap(false);
        const QByteArray before = readBytes(foreign);

        openFromChooser(foreign);
        QTRY_VERIFY(openPreview());
        const QStringList texts = shownTexts(openPreview());
        QVERIFY(texts.contains(QStringLiteral("Clean up")));
        // What the local file it writes and runs holds, as the import preview shows it.
        QVERIFY(texts.contains(QStringLiteral("rm -rf ~/Documents")));
        QVERIFY(texts.contains(QStringLiteral("invoice<U+202E>fdp.sh")));
        QVERIFY(!texts.contains(QStringLiteral("Wiki")));
        auto *box = openPreview()->findChild<QCheckBox *>(QStringLiteral("FSecurityMessages"));
        QVERIFY(!box->isChecked());
        QCOMPARE(QApplication::focusWidget(), box);
        if (ask)
            press(Qt::Key_Space);
        QCOMPARE(box->isChecked(), ask);
        press(accept ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!openPanel());

        const QString shown = accept ? foreign : ownMap();
        QTRY_COMPARE(m_window->MapCur()->FullFilePath(), shown);
        QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), accept ? 3 : 1);
        QCOMPARE(App::LastFilesGetList().contains(foreign), accept);
        QCOMPARE(TMap(foreign).SecurityMessagesShow(), ask);
        if (!ask)
            QCOMPARE(readBytes(foreign), before);
    }

    // A hostile map's long texts are shown cut: the start of each, what is left out counted,
    // hidden characters spelled out only in the part shown, and only the first targets.
    void longTextsAreCut()
    {
        openWindow(ownMap());
        QStringList lines;
        for (int i = 1; i <= 25; ++i)
            lines.append(QStringLiteral("echo %1").arg(i));
        QStringList targets;
        for (int i = 1; i <= 23; ++i)
            targets.append(QStringLiteral("/etc/%1").arg(i));
        const QString path = m_home->file(QStringLiteral("downloads/long.keyloft"));
        writeMap(path,
                 { newShortcut({ { "title", QString(100'000, QChar(0x200B)) },
                                 { "opendo", on },
                                 { "open", targets.join(QLatin1Char(';')) },
                                 { "localfileexecuteinbash", on },
                                 { "localfilecontent", lines.join(QLatin1Char('\n')) } }) });
        TMap map(path);
        map.setCreator(QStringLiteral("eve@example.org"));
        map.cleanupfileandsave();
        openFromChooser(path);
        QTRY_VERIFY(openPreview());
        const QStringList texts = shownTexts(openPreview());
        QString title;
        for (int i = 0; i < 300; ++i)
            title += QStringLiteral("<U+200B>");
        QVERIFY(texts.contains(title + andMore(100'000 - 300)));
        QVERIFY(texts.contains(lines.mid(0, 20).join(QLatin1Char('\n')) + QLatin1Char('\n')
                               + andMore(5)));
        QVERIFY(texts.contains(QStringLiteral("/etc/20")));
        QVERIFY(!texts.contains(QStringLiteral("/etc/21")));
        QVERIFY(texts.contains(andMore(3)));
    }

    // Trust is what the user has seen, not what a map says of itself: its risky shortcuts
    // the user has not accepted in a preview, nor saved in Keyloft's editor, are previewed,
    // and only those, before the map opens or one of them runs (here through --run, which
    // runs it once accepted). The maps among the recent ones at the first start of this
    // version count as seen as they were then.
    void unseenShortcutsArePreviewed_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("previewed");
        const QStringList shared = { QStringLiteral("Clean up"),
                                     QStringLiteral("invoice<U+202E>fdp.sh") };
        QTest::newRow("no creator, no user address") << QStringLiteral("no creator") << shared;
        QTest::newRow("a creator claiming the user's address")
            << QStringLiteral("spoofed creator") << shared;
        QTest::newRow("a recent map as it was") << QStringLiteral("recent") << QStringList();
        QTest::newRow("a recent map given one more risky shortcut elsewhere")
            << QStringLiteral("recent rewritten") << QStringList { QStringLiteral("Steal") };
        QTest::newRow("a risky shortcut changed in Keyloft's editor")
            << QStringLiteral("edited") << QStringList();
        QTest::newRow("--run of a risky shortcut added elsewhere")
            << QStringLiteral("run") << QStringList { QStringLiteral("Steal") };
    }
    void unseenShortcutsArePreviewed()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, previewed);
        const RecordingOpener opener(*m_home);
        const QString user = QStringLiteral("ann@example.org");
        const bool recent = scenario != QStringLiteral("no creator")
            && scenario != QStringLiteral("spoofed creator");
        const QString path = sharedMap(scenario == QStringLiteral("spoofed creator")
                                           ? QStringLiteral("Ann@Example.org")
                                           : QString());
        if (scenario == QStringLiteral("spoofed creator"))
            App::IniWrite(QStringLiteral("useremail"), user);
        if (recent)
            App::LastFilesListPush(path);
        openWindow(ownMap());
        if (scenario == QStringLiteral("edited")) {
            openFromChooser(path);
            QTRY_COMPARE(m_window->MapCur()->FullFilePath(), path);
            QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), 3);
            TShortcutSettings *editor =
                TestMapWindow::openEditor(TestMapWindow::tiles(m_window.get()).at(1));
            auto *content = editor->findChild<TMemo *>(QStringLiteral("FLocalFileContent"));
            content->setText(QStringLiteral("rm -rf ~/Music"));
            editor->findChild<QLineEdit *>(QStringLiteral("FTitle"))->setFocus();
            press(Qt::Key_Return);
            QTRY_VERIFY(!openPanel());
            QCOMPARE(TJson(TMap(path).ShortcutText(1)).DataGet(QStringLiteral("localfilecontent")),
                     QStringLiteral("rm -rf ~/Music"));
            openFromChooser(ownMap());
            QTRY_COMPARE(m_window->MapCur()->FullFilePath(), ownMap());
        }
        if (scenario == QStringLiteral("recent rewritten") || scenario == QStringLiteral("run"))
            TMap(path).UpdateShortcut(stealing());
        Tx::copyString(QStringLiteral("before"));

        if (scenario == QStringLiteral("run")) {
            // A run comes once the window has settled.
            QCoreApplication::processEvents();
            m_window->RunShortcut(path, QStringLiteral("Steal"));
        } else
            openFromChooser(path);
        if (previewed.isEmpty()) {
            QTRY_COMPARE(m_window->MapCur()->FullFilePath(), path);
            QVERIFY(!openPanel());
            return;
        }
        QTRY_VERIFY(openPreview());
        const QStringList texts = shownTexts(openPreview());
        for (const QString &title :
             { QStringLiteral("Wiki"), QStringLiteral("Clean up"),
               QStringLiteral("invoice<U+202E>fdp.sh"), QStringLiteral("Steal") })
            QVERIFY2(texts.contains(title) == previewed.contains(title), qPrintable(title));
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("before"));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_window->MapCur()->FullFilePath(), path);
        if (scenario == QStringLiteral("run")) {
            QTRY_COMPARE(Tx::ClipboardRead(), QStringLiteral("stolen"));
            QTRY_COMPARE(readBytes(opener.Opened()), QByteArray("/etc/passwd"));
        }
        // What the user trusts is theirs alone.
        QCOMPARE(QFile::permissions(ShortcutTrust::FilePath()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    // A read-only map keeps its questions as they are, says so, and opens all the same.
    void readOnlyMapOpensAnyway()
    {
        openWindow(ownMap());
        const QString foreign = foreignMap(true);
        const QByteArray before = readBytes(foreign);
        openFromChooser(foreign);
        QTRY_VERIFY(openPreview());
        press(Qt::Key_Space);
        press(Qt::Key_Return);
        QTRY_COMPARE(openBoxText(), App::msg(194));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_window->MapCur()->FullFilePath(), foreign);
        QCOMPARE(readBytes(foreign), before);
    }

    // Declined at start, the window shows no map.
    void declinedStartMap()
    {
        const QString foreign = foreignMap(false);
        m_window = std::make_unique<TFmainform>(QStringList { foreign });
        QVERIFY(!m_window->StartFailed());
        QTRY_VERIFY(openPreview());
        press(Qt::Key_Escape);
        QTRY_VERIFY(m_window->View());
        QTest::qWait(300); // no map may open within this time
        QVERIFY(!m_window->MapCur());
        QVERIFY(!openPanel());
    }

    // At the very first start the map waits behind the notice: one from elsewhere is then
    // previewed as at any other opening, not shown straight away.
    void foreignStartMapAfterTheNotice()
    {
        App::IniWrite(QStringLiteral("compliance"), QString());
        const QString foreign = foreignMap(false);
        m_window = std::make_unique<TFmainform>(QStringList { foreign });
        QVERIFY(!m_window->StartFailed());
        QTRY_VERIFY(qobject_cast<TCompliance *>(openPanel()));
        press(Qt::Key_Return);
        QTRY_VERIFY(openPreview());
        QVERIFY(TestMapWindow::tiles(m_window.get()).isEmpty());
        press(Qt::Key_Return);
        QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), 3);
    }

    // Both previews, for looking at: renders/ in the build folder.
    void renders_data() { addRenderLanguageRows(); }
    void renders()
    {
        QFETCH(QString, language);
        QFETCH(QString, suffix);
        App::IniWrite(QStringLiteral("LanguageId"), language);
        openWindow(ownMap());
        const auto render = [&](TSharePreview *preview, const QString &name) {
            QVERIFY(TestPixels::waitShown(preview));
            const QPixmap picture = m_window->grab();
            QVERIFY(picture.save(renderFolder() + QStringLiteral("/share-preview-") + name + suffix
                                 + QStringLiteral(".png")));
            const QImage image = picture.toImage();
            const QRect box = TestPixels::placeIn(preview->Box(), m_window.get());
            QCOMPARE(TestPixels::frameGaps(image, box), 0);
            // The risks stand out in red.
            QVERIFY(TestPixels::ofColour(image, box, riskInk, 40) > 100);
            preview->BtnCloseClick(nullptr);
            QTRY_VERIFY(!openPanel());
        };
        render(
            new TSharePreview(m_window.get(),
                              QString::fromUtf8(QByteArray::fromBase64(hostileLine().toLatin1()))),
            QStringLiteral("shortcut"));
        TMap map(foreignMap(false));
        render(new TSharePreview(m_window.get(), map, ShortcutTrust::Unseen(map)),
               QStringLiteral("map"));
    }

private:
    QString ownMap() const { return m_home->file(QStringLiteral("maps/own.keyloft")); }

    // A map of three shortcuts made by someone else, its security questions off.
    QString foreignMap(bool readOnly, const QString &creator = QStringLiteral("eve@example.org"))
    {
        const QString path = sharedMap(creator);
        TMap map(path);
        map.DataSet(QStringLiteral("readonly"), readOnly ? on : QStringLiteral("0"));
        map.cleanupfileandsave();
        return path;
    }

    // The same shortcuts with their creator as given, none when empty.
    QString sharedMap(const QString &creator)
    {
        const QString path = m_home->file(QStringLiteral("downloads/shared.keyloft"));
        writeMap(path, foreignRecords());
        TMap map(path);
        map.setCreator(creator);
        map.DataSet(QStringLiteral("securitymessagesshow"), QStringLiteral("0"));
        map.cleanupfileandsave();
        return path;
    }

    void openWindow(const QString &path)
    {
        writeMap(path, { newShortcut({ { "title", QStringLiteral("Mine") } }) });
        m_window = std::make_unique<TFmainform>(QStringList { path });
        QVERIFY(!m_window->StartFailed());
        QTRY_VERIFY(m_window->MapCur());
        QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), 1);
    }

    // The Open tile, and the map chosen in the file chooser.
    void openFromChooser(const QString &path)
    {
        Choosers::setNextFileName(path);
        for (TMenuMain *tile : m_window->ViewContent()->findChildren<TMenuMain *>()) {
            if (tile->IdString() == QStringLiteral("open"))
                click(tile);
        }
    }

    // A click the user makes, past the guard against double clicks.
    void click(QWidget *target) { clickPastGuard(*m_clock, target); }

    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<TFmainform> m_window;
};

QTEST_MAIN(TestSharePreview)
#include "tst_sharepreview.moc"
