// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MsgBoxRecorder.h"
#include "common/PrivateNetwork.h"
#include "common/RecordingOpener.h"
#include "common/TestClick.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestKeys.h"
#include "common/TestMapWindow.h"
#include "common/TestRecords.h"
#include "common/TestService.h"
#include "core/cApp.h"
#include "core/cTx.h"
#include "editors/cAppSettingsEditor.h"
#include "editors/cCompliance.h"
#include "execution/cTxClipboard.h"
#include "localization/cLanguages.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cMenuCombo.h"
#include "toolkit/cTank.h"

#include <QApplication>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using TestKeys::openPanel;
using TestKeys::press;

namespace {

// Where Keyloft looked for its service when none was configured.
constexpr quint16 OldDefaultPort = 8470;

const QString on = QStringLiteral("-1");

QString resources() { return Tx::getPath(Tx::getPath_::getPath_resources); }

} // namespace

// Keyloft where no service is configured: it starts on the texts built into it, in the
// language chosen, and makes no network request at all.
class TestNoService : public QObject
{
    Q_OBJECT

public:
    explicit TestNoService(const QString &isolation)
        : m_isolation(isolation)
    { }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_boxes.clear();
        m_recorder = std::make_unique<MsgBoxRecorder>(&m_boxes);
        m_tank = std::make_unique<TTank>();
        m_clock = std::make_unique<TestClock>();
    }
    void cleanup()
    {
        m_window.reset();
        m_clock.reset();
        m_tank.reset();
        App::LanguageTable().clear();
        m_recorder.reset();
        m_home.reset();
    }

    // A fresh home, nothing installed: the language menu, the notice, then the window in the
    // language chosen, with the texts installed as a pack would be.
    void firstStart_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("quit");
        QTest::newRow("english") << 0 << QStringLiteral("english") << QStringLiteral("Quit");
        QTest::newRow("french") << 1 << QStringLiteral("french") << QStringLiteral("Quitter");
    }
    void firstStart()
    {
        QFETCH(int, downs);
        QFETCH(QString, language);
        QFETCH(QString, quit);
        start({});
        QTRY_VERIFY(qobject_cast<TMenuCombo *>(openPanel()));
        for (int i = 0; i < downs; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<TCompliance *>(openPanel()));
        press(Qt::Key_Return);
        QTRY_VERIFY(!App::ModalGetCurrent());
        QTRY_VERIFY(menuTitles().contains(quit));
        QCOMPARE(App::IniRead(QStringLiteral("languageid")), language);
        for (const char *file : { "english.keyloft-gui", "french.keyloft-gui", "resources.zip" })
            QVERIFY2(Tx::fileExists(resources() + QLatin1String(file)), file);
        QCOMPARE(App::IniRead(QStringLiteral("resources_version")),
                 TestService::defaultPackVersion());
        QCOMPARE(m_boxes, QStringList());
    }

    // A whole start, a shortcut run and the settings panel, then the program itself started:
    // nothing connects where Keyloft used to look for its service.
    void noRequestWithoutService()
    {
        // Another test may use the port meanwhile: only a network of the test's own tells.
        if (!m_isolation.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no private network: ") + m_isolation));
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, OldDefaultPort));
        App::IniWrite(QStringLiteral("LanguageId"), QStringLiteral("english"));
        App::IniWrite(QStringLiteral("compliance"), on);
        const QString map = m_home->file(QStringLiteral("maps/run.keyloft"));
        writeOwnMap(map,
                    { recordOf({ { "id", QStringLiteral("0") },
                                 { "title", QStringLiteral("Run") },
                                 { "clipboardpastedo", on },
                                 { "clipboardpastetext", QStringLiteral("ran") },
                                 { "opendo", on },
                                 { "open", QStringLiteral("https://example.org/") } }) });
        const RecordingOpener opener(*m_home);

        start({ map });
        QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), 1);
        clickPastGuard(*m_clock, TestMapWindow::tiles(m_window.get()).constFirst());
        QTRY_COMPARE(readBytes(opener.Opened()), QByteArray("https://example.org/"));
        QCOMPARE(Tx::ClipboardRead(), QStringLiteral("ran"));
        clickPastGuard(*m_clock, menuTile(App::msg(28)));
        QTRY_VERIFY(qobject_cast<TAppSettingsEditor *>(openPanel()));
        m_window.reset();

        // The program, on the same home: its view is up once it lists the map it was given.
        const QString other = m_home->file(QStringLiteral("maps/other.keyloft"));
        writeOwnMap(other, {});
        QProcess keyloft;
        keyloft.start(qEnvironmentVariable("KEYLOFT_BIN_DIR") + QStringLiteral("/keyloft"),
                      { other });
        QVERIFY(keyloft.waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(App::IniRead(QStringLiteral("lastfile0")), other, 30000);
        keyloft.kill();
        keyloft.waitForFinished(10000);

        // What the kernel took in and no event has handed over yet counts too.
        listener.waitForNewConnection(0);
        QVERIFY(!listener.hasPendingConnections());
        QCOMPARE(m_boxes, QStringList());
    }

private:
    void start(const QStringList &arguments)
    {
        m_window = std::make_unique<TFmainform>(arguments);
        QVERIFY(!m_window->StartFailed());
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    QList<TMenuMain *> menuTiles() const { return m_window->findChildren<TMenuMain *>(); }
    QStringList menuTitles() const
    {
        QStringList titles;
        for (const TMenuMain *tile : menuTiles())
            titles.append(tile->Title());
        return titles;
    }
    TMenuMain *menuTile(const QString &title) const
    {
        for (TMenuMain *tile : menuTiles()) {
            if (tile->Title() == title)
                return tile;
        }
        return nullptr;
    }

    QString m_isolation;
    std::unique_ptr<TestHome> m_home;
    QStringList m_boxes;
    std::unique_ptr<MsgBoxRecorder> m_recorder;
    std::unique_ptr<TTank> m_tank;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<TFmainform> m_window;
};

int main(int argc, char *argv[])
{
    // The network of its own comes first: it can only be entered before any thread starts.
    const QString isolation = enterPrivateNetwork();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestNoService test(isolation);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_noservice.moc"
