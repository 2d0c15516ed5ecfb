// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestClick.h"
#include "common/TestClock.h"
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestRecords.h"
#include "core/cAppLastFiles.h"
#include "core/cTx.h"
#include "documents/cMap.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cMyButtonLastFile.h"
#include "mainwindow/mainform.h"
#include "platform/cChoosers.h"
#include "platform/cExternalEventCallback.h"
#include "platform/cInstanceChannel.h"
#include "platform/cInstanceServer.h"
#include "platform/cSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TestKeys::openBoxText;

namespace {

// Keeps a test from hanging for good on a reader that opens the pipe at path and waits for a
// writer: while it lives, a writer comes by now and then and leaves at once, so that such a
// reader reads the pipe as empty and the test fails on what it then does.
class PipeWriterNowAndThen
{
public:
    explicit PipeWriterNowAndThen(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] { run(); })
    { }
    ~PipeWriterNowAndThen()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    PipeWriterNowAndThen(const PipeWriterNowAndThen &) = delete;
    PipeWriterNowAndThen &operator=(const PipeWriterNowAndThen &) = delete;

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::seconds(2), [this] { return m_done; })) {
            // Fails at once unless a reader waits in its open.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }

    const QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

QByteArray frame(const QString &type, const QString &data, const QString &option)
{
    return InstanceChannel::frame(
        TExternalEventCallback(nullptr, type, data, option).getJsonStringEncode64().toLatin1());
}

} // namespace

// A folder, a pipe, a device or a huge file given as a map, by every way a map comes to the
// window: none is read as a map or blocks the window, the open map stays, and the user is
// told why (a folder handed over or given at start is no file, as a missing one is not).
class TestSpecialFiles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestMainWindowHome>();
        m_clock.emplace();
    }
    void cleanup()
    {
        m_window.reset();
        m_socket.reset();
        delete TInstanceServer::claimed();
        m_pipeWriter.reset();
        m_clock.reset();
        m_home.reset();
    }

    void notOpenedAsAMap_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("told"); // 0: refused before the window, nothing to tell
        const QList<std::pair<const char *, int>> kinds {
            { "pipe", Msg::MapNotAFile },
            { "device", Msg::MapNotAFile },
            { "folder", Msg::MapNotAFile },
            { "oversized", Msg::MapTooLarge },
        };
        for (const char *way : { "start", "handed over", "run", "open dialog", "recent" }) {
            for (const auto &[kind, message] : kinds) {
                // Not QByteArrayView: its null branch makes an optimising GCC warn on addRow's %s.
                const bool notAFile = std::string_view(kind) == "folder"
                    && std::string_view(way) != "open dialog" && std::string_view(way) != "recent";
                QTest::addRow("%s: %s", way, kind)
                    << QString::fromLatin1(way) << QString::fromLatin1(kind)
                    << (notAFile ? 0 : message);
            }
        }
    }
    void notOpenedAsAMap()
    {
        QFETCH(QString, way);
        QFETCH(QString, kind);
        QFETCH(int, told);
        const QString special = home(QStringLiteral("maps/special.keyloft"));
        writeMap(mainPath(), { newShortcut({ { "title", QStringLiteral("kept") } }) });
        if (way == QStringLiteral("recent")) {
            // Still a map when the recent tiles are made.
            writeMap(special, {});
            App::LastFilesListPush(special);
        }
        if (way == QStringLiteral("handed over") || way == QStringLiteral("run"))
            QVERIFY(!SingleInstance::handOver({}, {}));
        if (way == QStringLiteral("start")) {
            makeSpecial(kind, special);
            startWindow({ special });
            QTRY_VERIFY(m_window->ViewContent());
        } else {
            startWindow({ mainPath() });
            QTRY_VERIFY(m_window->MapCur());
            QTRY_VERIFY(!TestMapWindow::tiles(m_window.get()).isEmpty());
            QTRY_VERIFY(m_window->ViewContent()->findChild<TMyButtonLastFile *>());
            QVERIFY(QFile::remove(special) || !QFileInfo::exists(special));
            makeSpecial(kind, special);
            ask(way, special);
        }

        if (told != 0) {
            QTRY_COMPARE(
                openBoxText(),
                App::msg(told).replace(QStringLiteral("[p1]"), QStringLiteral("special.keyloft")));
        } else if (way != QStringLiteral("start")) {
            QTRY_VERIFY(logged(QStringLiteral("ignored a request")));
        }
        QVERIFY(told != 0 || !App::ModalGetCurrent());
        if (way == QStringLiteral("start")) {
            QVERIFY(!m_window->MapCur());
        } else {
            QCOMPARE(m_window->MapCur()->FullFilePath(), mainPath());
            QCOMPARE(TestMapWindow::tiles(m_window.get()).first()->Title(), QStringLiteral("kept"));
        }
        QVERIFY(!App::LastFilesGetList().contains(special) || way == QStringLiteral("recent"));
    }

private:
    QString home(const QString &relative) const { return m_home->file(relative); }
    QString mainPath() const { return home(QStringLiteral("maps/main.keyloft")); }

    void startWindow(const QStringList &arguments)
    {
        m_window = std::make_unique<TFmainform>(arguments);
        QVERIFY(!m_window->StartFailed());
    }

    void makeSpecial(const QString &kind, const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        if (kind == QStringLiteral("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            m_pipeWriter.emplace(path);
        } else if (kind == QStringLiteral("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            // Sparse: no disk is spent on it.
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(TMap::MaxFileBytes + 1024 * 1024));
        }
    }

    // The window is asked to open path as a map, the way the user or another program does.
    void ask(const QString &way, const QString &path)
    {
        if (way == QStringLiteral("open dialog")) {
            Choosers::setNextFileName(path);
            m_window->onOpen();
        } else if (way == QStringLiteral("recent")) {
            TMyButtonLastFile *tile = nullptr;
            for (auto *recent : m_window->ViewContent()->findChildren<TMyButtonLastFile *>()) {
                if (recent->FullFilePath() == path)
                    tile = recent;
            }
            clickPastGuard(*m_clock, tile);
        } else {
            m_socket = std::make_unique<QLocalSocket>();
            m_socket->connectToServer(InstanceChannel::socketPath());
            QVERIFY(m_socket->waitForConnected(5000));
            m_socket->write(way == QStringLiteral("run")
                                ? frame(SingleInstance::RunEvent, path, QStringLiteral("kept"))
                                : frame(QStringLiteral("openFile"), path, QString()));
            m_socket->flush();
        }
    }

    bool logged(const QString &text) const
    {
        Tx::logFlush();
        return QString::fromUtf8(readBytes(Tx::logFilePath())).contains(text);
    }

    std::unique_ptr<TestMainWindowHome> m_home;
    std::optional<TestClock> m_clock;
    std::optional<PipeWriterNowAndThen> m_pipeWriter;
    std::unique_ptr<QLocalSocket> m_socket;
    std::unique_ptr<TFmainform> m_window;
};

QTEST_MAIN(TestSpecialFiles)
#include "tst_specialfiles.moc"
