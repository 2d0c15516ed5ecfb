// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedEnv.h"
#include "common/TestKeys.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "editors/cPasswordGet.h"
#include "localization/cLanguages.h"
#include "mainwindow/mainform.h"
#include "platform/cApplicationExternalEvent.h"
#include "platform/cExternalArgument.h"
#include "platform/cExternalEventCallback.h"
#include "platform/cInstanceChannel.h"
#include "platform/cInstanceServer.h"
#include "platform/cSingleInstance.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"

#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryFile>
#include <QUrl>
#include <QtTest>

#include <memory>

#include <unistd.h>

using Kind = TExternalArgument::Kind;
// Registers Kind so QFETCH can carry it as a data column.
Q_DECLARE_METATYPE(Kind)

namespace {

// One event as the test records it: its type and data, with the sender and option dropped.
struct Event
{
    QString type;
    QString data;
};

// Encodes a request the way a second start sends it. The record's JSON with an empty option is
// Base64-encoded; Latin-1 loses nothing because Base64 output is ASCII.
QByteArray message(const QString &type, const QString &data)
{
    return TExternalEventCallback(nullptr, type, data, QString())
        .getJsonStringEncode64()
        .toLatin1();
}

} // namespace

// What comes in from outside: the record and its text forms, how a handed-over text is
// read, the channel's checks, and what the window does with each request.
class TestExternalEvent : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from a fresh home prepared for the main window.
    void init() { m_home = std::make_unique<TestMainWindowHome>(); }
    void cleanup()
    {
        // The window and event source go first, while the home holding their files still exists.
        // The server claimed during the test is deleted so the next test can claim the socket
        // again; deleting null does nothing.
        m_window.reset();
        m_source.reset();
        m_events.clear();
        delete TInstanceServer::claimed();
        m_home.reset();
    }

    void recordRoundTrip_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("data");
        QTest::newRow("map path") << QStringLiteral("openFile")
                                  << QStringLiteral("/home/me/Mes cartes/été \"1\".keyloft");
        QTest::newRow("link") << QStringLiteral("deepLink")
                              << QStringLiteral("keyloft://open?a=1&b=\\x\n\t😀");
        QTest::newRow("empty") << QString() << QString();
    }
    void recordRoundTrip()
    {
        QFETCH(QString, type);
        QFETCH(QString, data);
        QObject sender;
        const TExternalEventCallback record(&sender, type, data, QString());
        const QString text = record.getJsonString();

        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
        // The JSON holds exactly three lowercase keys; QJsonObject lists keys in sorted order,
        // hence this order.
        QCOMPARE(object.keys(),
                 (QStringList { QStringLiteral("data"), QStringLiteral("eventtype"),
                                QStringLiteral("option") }));
        QCOMPARE(object.value(QStringLiteral("data")).toString(), data);

        // A record read back from text has no sender; only type, data and option travel.
        const TExternalEventCallback back(text);
        QVERIFY(!back.FSender);
        QCOMPARE(back.FEventType, type);
        QCOMPARE(back.FData, data);
        QCOMPARE(back.FOption, QString());
        // The Base64 form decodes to exactly the UTF-8 bytes of the plain JSON text.
        QCOMPARE(QByteArray::fromBase64(record.getJsonStringEncode64().toLatin1()), text.toUtf8());
    }

    void recordFromOtherTexts()
    {
        // Key names are matched regardless of case.
        const TExternalEventCallback capitals(QStringLiteral(
            "{\"EventType\":\"deepLink\",\"DATA\":\"keyloft://x\",\"Option\":\"\"}"));
        QCOMPARE(capitals.FEventType, QStringLiteral("deepLink"));
        QCOMPARE(capitals.FData, QStringLiteral("keyloft://x"));
        // A JSON array, cut-off JSON and plain text each give an empty type and empty data, not an
        // error.
        for (const QString &text : { QStringLiteral("[1,2]"), QStringLiteral("{\"eventtype\":"),
                                     QStringLiteral("openFile") }) {
            const TExternalEventCallback none(text);
            QVERIFY2(none.FEventType.isEmpty() && none.FData.isEmpty(), qPrintable(text));
        }
    }

    void readsArguments_data()
    {
        QTest::addColumn<QString>("text"); // HOME stands for the test's home
        QTest::addColumn<bool>("withFolder"); // relative to HOME/maps
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("data");
        const QString map = QStringLiteral("HOME/maps/a b.keyloft");
        QTest::newRow("absolute") << map << false << Kind::OpenFile << map;
        // "./x/../" is normalised away and the rest resolved against the given folder, giving
        // HOME/maps/a b.keyloft.
        QTest::newRow("relative") << QStringLiteral("./x/../a b.keyloft") << true << Kind::OpenFile
                                  << map;
        // A relative path with no folder to resolve against is ignored.
        QTest::newRow("relative without a folder")
            << QStringLiteral("a b.keyloft") << false << Kind::Ignored << QString();
        QTest::newRow("file URL") << QStringLiteral("file://HOME/maps/a%20b.keyloft") << false
                                  << Kind::OpenFile << map;
        // The scheme is matched regardless of case, and a "localhost" host counts as this machine.
        QTest::newRow("file URL, capitals")
            << QStringLiteral("FILE://localhostHOME/maps/a%20b.keyloft") << false << Kind::OpenFile
            << map;
        // A file URL naming another host is ignored, not opened as a local path.
        QTest::newRow("file URL of another host")
            << QStringLiteral("file://server/HOME/maps/a%20b.keyloft") << false << Kind::Ignored
            << QString();
        QTest::newRow("missing") << QStringLiteral("HOME/gone.keyloft") << false
                                 << Kind::MissingFile << QStringLiteral("HOME/gone.keyloft");
        // An existing folder is not a map: it is reported as MissingFile with its trailing slash
        // removed.
        QTest::newRow("folder") << QStringLiteral("HOME/maps/") << false << Kind::MissingFile
                                << QStringLiteral("HOME/maps");
        QTest::newRow("link") << QStringLiteral("keyloft://map?id=1") << false << Kind::DeepLink
                              << QStringLiteral("keyloft://map?id=1");
        // Unlike the file scheme, the app's own link scheme must be written in lowercase to be
        // read as a deep link.
        QTest::newRow("link, capitals")
            << QStringLiteral("Keyloft://map") << false << Kind::Ignored << QString();
        QTest::newRow("web link") << QStringLiteral("https://example.com/a.keyloft") << false
                                  << Kind::Ignored << QString();
        QTest::newRow("mail") << QStringLiteral("mailto:me@example.com") << true << Kind::Ignored
                              << QString();
        // A name with a colon is read as a relative file, not as a scheme, when a folder is given.
        QTest::newRow("file named like a scheme")
            << QStringLiteral("x:y.keyloft") << true << Kind::OpenFile
            << QStringLiteral("HOME/maps/x:y.keyloft");
        QTest::newRow("empty") << QString() << true << Kind::Ignored << QString();
    }
    void readsArguments()
    {
        QFETCH(QString, text);
        QFETCH(bool, withFolder);
        QFETCH(Kind, kind);
        QFETCH(QString, data);
        // Both files must exist, because rows expecting OpenFile need a real file.
        writeMap(home(QStringLiteral("maps/a b.keyloft")), {});
        writeMap(home(QStringLiteral("maps/x:y.keyloft")), {});
        const QString root = m_home->path();
        // QString::replace edits text in place, so HOME is substituted before read() sees it.
        const TExternalArgument read =
            TExternalArgument::read(text.replace(QStringLiteral("HOME"), root),
                                    withFolder ? home(QStringLiteral("maps")) : QString());
        QCOMPARE(read.FKind, kind);
        // The expected data gets the same substitution before comparing.
        QCOMPARE(read.FData, data.replace(QStringLiteral("HOME"), root));
    }

    // The map the first start opens: a path or a file URL to a file, nothing else.
    void startArguments()
    {
        const QString map = home(QStringLiteral("maps/a b.keyloft"));
        writeMap(map, {});
        const QString url = QUrl::fromLocalFile(map).toString(QUrl::FullyEncoded);
        const auto opens = [](const QStringList &arguments) {
            return SingleInstance::startArguments(TCommandLine::read(arguments));
        };
        // At the first start a file URL is turned into its local path, and a plain path passes as
        // it is.
        QCOMPARE(opens({ url }), QStringList { map });
        QCOMPARE(opens({ map }), QStringList { map });
        // Links and missing files give nothing to open at the first start.
        QCOMPARE(opens({ QStringLiteral("keyloft://x") }), QStringList());
        QCOMPARE(opens({ home(QStringLiteral("gone")) }), QStringList());
        QCOMPARE(opens({}), QStringList());
    }

    void peerCheck()
    {
        QLocalServer server;
        QVERIFY(server.listen(home(QStringLiteral("peer.socket"))));
        QLocalSocket client;
        client.connectToServer(server.fullServerName());
        QVERIFY(client.waitForConnected(5000));
        QVERIFY(server.waitForNewConnection(5000));
        // This is the server side of the accepted connection, whose peer is this process.
        const qintptr accepted = server.nextPendingConnection()->socketDescriptor();
        // The check passes only for the peer's own user id; one more than it fails.
        QVERIFY(InstanceChannel::peerIsUser(accepted, ::getuid()));
        QVERIFY(!InstanceChannel::peerIsUser(accepted, ::getuid() + 1));
        QTemporaryFile notASocket;
        QVERIFY(notASocket.open());
        // A descriptor that is not a socket never passes, whatever user id is given.
        QVERIFY(!InstanceChannel::peerIsUser(notASocket.handle(), ::getuid()));
    }

    void frames()
    {
        // Three frames back to back, the last cut short. With the 4-byte header implied by the
        // lengths, frame("three") is 9 bytes and left(6) keeps the header plus "th".
        QByteArray buffer = InstanceChannel::frame("one") + InstanceChannel::frame(QByteArray())
            + InstanceChannel::frame("three").left(6);
        QByteArray taken;
        // Each Taken removes its frame from the front of the buffer; an empty payload still counts
        // as a frame.
        QCOMPARE(InstanceChannel::takeMessage(buffer, &taken), InstanceChannel::Take::Taken);
        QCOMPARE(taken, QByteArray("one"));
        QCOMPARE(InstanceChannel::takeMessage(buffer, &taken), InstanceChannel::Take::Taken);
        QCOMPARE(taken, QByteArray());
        // Incomplete leaves the partial frame in place, so appending "ree" later completes it.
        QCOMPARE(InstanceChannel::takeMessage(buffer, &taken), InstanceChannel::Take::Incomplete);
        buffer += "ree";
        QCOMPARE(InstanceChannel::takeMessage(buffer, &taken), InstanceChannel::Take::Taken);
        QCOMPARE(taken, QByteArray("three"));
        QVERIFY(buffer.isEmpty());

        // A payload of exactly MaxMessage bytes is still accepted.
        QByteArray oversized = InstanceChannel::frame(QByteArray(InstanceChannel::MaxMessage, 'a'));
        QCOMPARE(InstanceChannel::takeMessage(oversized, &taken), InstanceChannel::Take::Taken);
        oversized =
            InstanceChannel::frame(QByteArray(InstanceChannel::MaxMessage + 1, 'a')).left(4);
        QCOMPARE(InstanceChannel::takeMessage(oversized, &taken), InstanceChannel::Take::TooLarge);
    }

    // The running side reads each handed-over text again by the same rules; what the sender
    // called it counts for nothing.
    void channelDeliversByTheRules_data()
    {
        QTest::addColumn<QString>("sentType");
        QTest::addColumn<QString>("sentData"); // HOME stands for the test's home
        QTest::addColumn<QByteArray>("raw"); // sent as it is instead, when given
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("data");
        const QString openFile = QStringLiteral("openFile");
        const QString deepLink = QStringLiteral("deepLink");
        const QString map = QStringLiteral("HOME/maps/a b.keyloft");
        QTest::newRow("map") << openFile << map << QByteArray() << openFile << map;
        // The type the sender gave is ignored; an existing path is delivered as openFile.
        QTest::newRow("map called a link") << deepLink << map << QByteArray() << openFile << map;
        QTest::newRow("file URL") << openFile << QStringLiteral("file://HOME/maps/a%20b.keyloft")
                                  << QByteArray() << openFile << map;
        QTest::newRow("link") << deepLink << QStringLiteral("keyloft://x") << QByteArray()
                              << deepLink << QStringLiteral("keyloft://x");
        // A relative path is dropped on the running side, where no folder is given to resolve it.
        QTest::newRow("relative path") << openFile << QStringLiteral("maps/a b.keyloft")
                                       << QByteArray() << QString() << QString();
        QTest::newRow("missing file") << openFile << QStringLiteral("HOME/gone.keyloft")
                                      << QByteArray() << QString() << QString();
        QTest::newRow("web link") << deepLink << QStringLiteral("https://example.com")
                                  << QByteArray() << QString() << QString();
        // JSON sent without Base64 encoding is dropped.
        QTest::newRow("not Base64")
            << QString() << QString()
            << QByteArray("{\"eventtype\":\"deepLink\",\"data\":\"keyloft://y\"}") << QString()
            << QString();
        // These raw bytes are sent unwrapped, and the row expects no event to come of them.
        QTest::newRow("no record")
            << QString() << QString() << QByteArray("a2V5bG9mdDovL3k=") << QString() << QString();
    }
    void channelDeliversByTheRules()
    {
        QFETCH(QString, sentType);
        QFETCH(QString, sentData);
        QFETCH(QByteArray, raw);
        QFETCH(QString, type);
        QFETCH(QString, data);
        writeMap(home(QStringLiteral("maps/a b.keyloft")), {});
        const QString root = m_home->path();
        // No instance answers, so handOver returns false. The socket deliver connects to below is
        // then served by this process.
        QVERIFY(!SingleInstance::handOver({}, {}));
        // Either the raw bytes or a message built from the sent type and data, with HOME replaced.
        const QList<Event> events = deliver(
            raw.isEmpty() ? message(sentType, sentData.replace(QStringLiteral("HOME"), root))
                          : raw);
        // At most one event comes from the message; the end marker has already been removed.
        QCOMPARE(events.size(), type.isEmpty() ? 0 : 1);
        if (!type.isEmpty()) {
            QCOMPARE(events.first().type, type);
            QCOMPARE(events.first().data, data.replace(QStringLiteral("HOME"), root));
        }
    }

    void windowHandlesRequests_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file"); // in the maps folder
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("refused");
        QTest::newRow("map") << QStringLiteral("openFile") << QStringLiteral("main.keyloft") << true
                             << false;
        // A file that is not a readable map raises a dialog box whose text names the file.
        QTest::newRow("no map") << QStringLiteral("openFile") << QStringLiteral("garbage.keyloft")
                                << false << true;
        // A missing file, a link or another event type leaves the window without a map and opens
        // no box.
        QTest::newRow("missing") << QStringLiteral("openFile") << QStringLiteral("gone.keyloft")
                                 << false << false;
        QTest::newRow("link") << QStringLiteral("deepLink") << QStringLiteral("main.keyloft")
                              << false << false;
        QTest::newRow("other event")
            << QStringLiteral("printFile") << QStringLiteral("main.keyloft") << false << false;
    }
    void windowHandlesRequests()
    {
        QFETCH(QString, type);
        QFETCH(QString, file);
        QFETCH(bool, opens);
        QFETCH(bool, refused);
        // The main map is written with one shortcut, so it opens as a valid map.
        writeMap(home(QStringLiteral("maps/main.keyloft")),
                 { newShortcut({ { "title", QStringLiteral("a") } }) });
        // The unreadable map is copied from the test data, not generated.
        QVERIFY(QFile::copy(QStringLiteral(KEYLOFT_TEST_DATA "/maps/garbage.keyloft"),
                            home(QStringLiteral("maps/garbage.keyloft"))));
        startWindow();
        const QString path = home(QStringLiteral("maps/") + file);
        // The request is handed straight to the window with no sender, as the event source would
        // pass it.
        m_window->ExternalEventCallback(nullptr, type, path, QString());
        if (opens) {
            // Opening happens asynchronously, so the check polls for the current map.
            QTRY_VERIFY(m_window->MapCur());
            QCOMPARE(m_window->MapCur()->FullFilePath(), path);
            return;
        }
        if (refused) {
            QTRY_VERIFY(qobject_cast<TDialogBox *>(App::ModalGetCurrent()));
            QVERIFY(qobject_cast<TDialogBox *>(App::ModalGetCurrent())
                        ->Msg()
                        ->text()
                        .contains(QStringLiteral("garbage.keyloft")));
        } else {
            QTest::qWait(300); // no box may open within this time
            QVERIFY(!App::ModalGetCurrent());
        }
        QVERIFY(!m_window->MapCur());
    }

    // An editor saves into the open map: a map handed over meanwhile opens once the box is
    // closed, also when a link or an unknown request came after it.
    void mapWaitsForTheOpenPanel_data()
    {
        QTest::addColumn<bool>("settings"); // else the shortcut editor
        QTest::addColumn<QString>("after"); // the type of a request handed over after the map
        QTest::newRow("editor") << false << QString();
        QTest::newRow("settings, then a link") << true << QStringLiteral("deepLink");
        QTest::newRow("editor, then an unknown request") << false << QStringLiteral("printFile");
    }
    void mapWaitsForTheOpenPanel()
    {
        QFETCH(bool, settings);
        QFETCH(QString, after);
        const QString first = home(QStringLiteral("maps/first.keyloft"));
        const QString second = home(QStringLiteral("maps/second.keyloft"));
        for (const QString &map : { first, second })
            writeMap(map, { newShortcut({ { "title", QStringLiteral("a") } }) });
        // The window starts with the first map, which must be current before an editor opens over
        // it.
        startWindow({ first });
        QTRY_VERIFY(m_window->MapCur());
        if (settings)
            m_window->onSettings();
        else
            QVERIFY(TestMapWindow::openEditor(nullptr));
        // The open panel must be reached before the second map is handed over.
        QVERIFY(TestKeys::openPanel());

        // The second map arrives while the box is open. An optional later request must not cancel
        // or replace it.
        m_window->ExternalEventCallback(nullptr, QStringLiteral("openFile"), second, QString());
        if (!after.isEmpty())
            m_window->ExternalEventCallback(nullptr, after, QStringLiteral("keyloft://x"),
                                            QString());
        QTest::qWait(300); // the map may not open within this time
        QCOMPARE(m_window->MapCur()->FullFilePath(), first);
        // Escape closes the box; only then may the held-back map open.
        TestKeys::press(Qt::Key_Escape);
        QTRY_VERIFY(!App::ModalGetCurrent());
        QTRY_COMPARE(m_window->MapCur()->FullFilePath(), second);
    }

    void protectedMapAsksItsPassword()
    {
        const QString path = home(QStringLiteral("maps/secret.keyloft"));
        // Saves a password-protected map with one shortcut to disk.
        TMap map(path);
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("a") } }));
        QVERIFY(map.SetPassword(QStringLiteral("s3cret")));
        map.cleanupfileandsave();
        startWindow();
        m_window->ExternalEventCallback(nullptr, QStringLiteral("openFile"), path, QString());
        // Handing it over shows the password prompt instead of opening it, so no map is current
        // yet.
        QTRY_VERIFY(qobject_cast<TPasswordGet *>(App::ModalGetCurrent()));
        QVERIFY(!m_window->MapCur());
    }

    // A second start with nothing to open, here in the same process: the minimised window
    // comes back, and the token it was handed leaves the environment as it was.
    void comesToTheFront()
    {
        // The first handOver finds no running instance and leaves this process serving the socket.
        QVERIFY(!SingleInstance::handOver({}, {}));
        startWindow();
        m_window->showMinimized();
        QTRY_VERIFY(m_window->isMinimized());
        // Sets the activation token to "own" for this test only.
        const ScopedEnv token("XDG_ACTIVATION_TOKEN", "own");
        // A second start with nothing to open and the token "handed" returns 0. This process's
        // running side then restores and activates the window.
        QCOMPARE(SingleInstance::handOver({}, { "handed", QByteArray() }), 0);
        QTRY_VERIFY(!m_window->isMinimized());
        QTRY_VERIFY(m_window->isActiveWindow());
        // The handed token did not overwrite this process's own environment variable.
        QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("own"));
    }

private:
    QString home(const QString &relative) const { return m_home->file(relative); }

    void startWindow(const QStringList &arguments = {})
    {
        // Builds the main window with the given start arguments. It must not report a failed
        // start, and its content view must appear before the test goes on.
        m_window = std::make_unique<TFmainform>(arguments);
        QVERIFY(!m_window->StartFailed());
        QTRY_VERIFY(m_window->ViewContent());
    }

    // The events an event source fires for the message, as far as a link sent after it in the
    // same connection.
    QList<Event> deliver(const QByteArray &sent)
    {
        // A new event source for each call. Only events whose sender is this source are recorded,
        // so calls made straight on the window cannot mix in.
        m_source = TApplicationExternalEvent::create(nullptr);
        m_source->RegisterFile(
            QStringLiteral("keyloft"), QStringLiteral("keyloft"), QStringLiteral("keyloft"),
            QStringLiteral("Keyloft external file"),
            [this](QObject *sender, const QString &type, const QString &data, const QString &) {
                if (sender == m_source.get())
                    m_events.append({ type, data });
            });
        QLocalSocket peer;
        // Connects to the instance socket as a second start would.
        peer.connectToServer(InstanceChannel::socketPath());
        if (!peer.waitForConnected(5000))
            return {};
        const QString end = QStringLiteral("keyloft://end");
        // The message is followed by a known link in the same connection. Once that link arrives,
        // everything the message could produce has already been recorded.
        peer.write(InstanceChannel::frame(sent)
                   + InstanceChannel::frame(message(QStringLiteral("deepLink"), end)));
        peer.flush();
        // An empty list is returned if the connection or the end marker fails to arrive within
        // qWaitFor's default time.
        if (!QTest::qWaitFor([&] { return !m_events.isEmpty() && m_events.last().data == end; }))
            return {};
        // The end marker is removed, leaving only what the message itself produced.
        m_events.removeLast();
        return m_events;
    }

    std::unique_ptr<TestMainWindowHome> m_home;
    // The window is owned here and destroyed in cleanup before the home.
    std::unique_ptr<TFmainform> m_window;
    std::unique_ptr<TApplicationExternalEvent> m_source;
    // Events collected by deliver's callback, cleared in cleanup.
    QList<Event> m_events;
};

// A full application is needed because the tests create windows, dialog boxes and key presses.
QTEST_MAIN(TestExternalEvent)
#include "tst_externalevent.moc"
