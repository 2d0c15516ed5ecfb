// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cSingleInstance.h"

#include "documents/cMap.h"
#include "documents/cRunCommand.h"
#include "platform/cExternalArgument.h"
#include "platform/cExternalEventCallback.h"
#include "platform/cInstanceChannel.h"
#include "platform/cInstanceServer.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QLocalSocket>

#include <cstdio>

namespace SingleInstance {

namespace {

// This process has no window yet and ends soon: it may wait, briefly.
constexpr int LockWaitMs = 5000;
constexpr int ConnectMs = 1000;
constexpr int WriteMs = 2000;

void say(const QString &line)
{
    std::fprintf(stderr, "keyloft: %s\n", line.toLocal8Bit().constData());
}

bool send(QLocalSocket &socket, const QList<QByteArray> &messages)
{
    for (const QByteArray &message : messages)
        socket.write(InstanceChannel::frame(message));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(WriteMs))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

// False when a folder that is not empty stands where the socket goes: every start would fail
// to take the channel and run beside the others, so this one ends, saying why.
bool claim(const QString &path)
{
    // Nobody answered: a crash left the socket behind, or there is none. An empty folder in
    // its place goes too.
    const QFileInfo standing(path);
    if (standing.isDir() && !standing.isSymLink() && !QDir().rmdir(path)) {
        say(QStringLiteral("a folder stands where the single-instance socket goes, remove it: ")
            + path);
        return false;
    }
    QLocalServer::removeServer(path);
    auto *server = new TInstanceServer;
    if (server->listenAt(path))
        return true;
    say(QStringLiteral("cannot take the single-instance channel: ") + server->errorString());
    delete server;
    return true;
}

// A run is refused here, before anything starts or is handed over, when it cannot run.
std::optional<RunRequest> acceptedRun(const TCommandLine &line)
{
    std::optional<RunRequest> request = runRequest(line);
    if (!request) {
        const TExternalArgument argument =
            TExternalArgument::read(line.FTarget, QDir::currentPath());
        say(QStringLiteral("no such file: ")
            + (argument.FKind == TExternalArgument::Kind::MissingFile ? argument.FData
                                                                      : line.FTarget));
        return std::nullopt;
    }
    const TMap map(request->path);
    switch (map.LoadRefusal()) {
    case TMap::Refusal::None:
        break;
    case TMap::Refusal::NotAFile:
        say(QStringLiteral("not a regular file: ") + request->path);
        return std::nullopt;
    case TMap::Refusal::TooLarge:
        say(QStringLiteral("larger than 256 MiB, not read as a map: ") + request->path);
        return std::nullopt;
    case TMap::Refusal::NoMap:
        say(QStringLiteral("not a Keyloft map: ") + request->path);
        return std::nullopt;
    }
    const QString where = QStringLiteral("\" in ") + request->path;
    switch (TRunCommand::Find(map, request->title).match) {
    case TRunCommand::Match::One:
        return request;
    case TRunCommand::Match::None:
        say(QStringLiteral("no shortcut titled \"") + request->title + where);
        return std::nullopt;
    case TRunCommand::Match::Several:
        say(QStringLiteral("several shortcuts are titled \"") + request->title + where);
        return std::nullopt;
    }
    return std::nullopt;
}

// How far a start got to the running Keyloft.
enum class Reach {
    // The socket is connected.
    Answered,
    // Nobody answered: the start lock is held until this start claims the channel.
    Nobody,
    // This start runs on its own, said why.
    OnItsOwn,
};

// Connects the socket to the running Keyloft; *lock holds the start lock when nobody answered.
Reach reach(QLocalSocket &socket, std::unique_ptr<QLockFile> *lock)
{
    const QString path = InstanceChannel::socketPath();
    if (path.isEmpty()) {
        say(QStringLiteral("no private runtime folder: this Keyloft runs on its own"));
        return Reach::OnItsOwn;
    }
    // A Keyloft that answers takes the request as it is: the lock, whose file goes to the disk
    // at once, serves the claim only.
    socket.connectToServer(path);
    if (socket.waitForConnected(ConnectMs))
        return Reach::Answered;
    // Two starts at the same moment: the second to take the lock finds the first listening.
    auto taken = std::make_unique<QLockFile>(InstanceChannel::lockPath());
    if (!taken->tryLock(LockWaitMs)) {
        say(QStringLiteral("the start lock stays taken: this Keyloft runs on its own"));
        return Reach::OnItsOwn;
    }
    socket.connectToServer(path);
    if (socket.waitForConnected(ConnectMs))
        return Reach::Answered;
    *lock = std::move(taken);
    return Reach::Nobody;
}

QList<TExternalEventCallback> runRecords(const RunRequest &request,
                                         const WindowActivation::Token &token)
{
    // Only a run that asks the user something shows the window.
    return { { nullptr, RunTokenEvent, token.value, token.name },
             { nullptr, RunEvent, request.path, request.title } };
}

// Sends the records to the running Keyloft; returns the exit code.
int deliver(QLocalSocket &socket, const QList<TExternalEventCallback> &records)
{
    QList<QByteArray> messages;
    for (const TExternalEventCallback &record : records) {
        messages.append(record.getJsonStringEncode64().toLatin1());
        if (messages.last().size() > InstanceChannel::MaxMessage) {
            say(QStringLiteral("the argument is too long to hand over"));
            return 2;
        }
    }
    if (!send(socket, messages)) {
        say(QStringLiteral("the running Keyloft did not take the request"));
        return 1;
    }
    return 0;
}

} // namespace

std::optional<RunRequest> runRequest(const TCommandLine &line)
{
    if (line.FKind != TCommandLine::Kind::Run)
        return std::nullopt;
    const TExternalArgument argument = TExternalArgument::read(line.FTarget, QDir::currentPath());
    if (argument.FKind != TExternalArgument::Kind::OpenFile)
        return std::nullopt;
    return RunRequest { argument.FData, line.FTitle };
}

std::optional<int> handOver(const TCommandLine &line, const WindowActivation::LaunchTokens &tokens)
{
    const bool run = line.FKind == TCommandLine::Kind::Run;
    const std::optional<RunRequest> request = run ? acceptedRun(line) : std::nullopt;
    if (run && !request)
        return 2;
    // Refused whether or not a Keyloft runs: no window opens for a map that is not there.
    TExternalArgument argument;
    if (!run && !line.FTarget.isEmpty())
        argument = TExternalArgument::read(line.FTarget, QDir::currentPath());
    if (argument.FKind == TExternalArgument::Kind::MissingFile) {
        say(QStringLiteral("no such file: ") + argument.FData);
        return 2;
    }
    QLocalSocket socket;
    std::unique_ptr<QLockFile> lock;
    switch (reach(socket, &lock)) {
    case Reach::Answered:
        break;
    case Reach::Nobody:
        return claim(InstanceChannel::socketPath()) ? std::nullopt : std::optional<int>(1);
    case Reach::OnItsOwn:
        return std::nullopt;
    }

    QList<TExternalEventCallback> records;
    const WindowActivation::Token token = WindowActivation::pick(tokens);
    if (request) {
        records = runRecords(*request, token);
    } else if (argument.FKind == TExternalArgument::Kind::OpenFile) {
        records.append({ nullptr, QStringLiteral("openFile"), argument.FData, QString() });
    } else if (argument.FKind == TExternalArgument::Kind::DeepLink) {
        records.append({ nullptr, QStringLiteral("deepLink"), argument.FData, QString() });
    } else if (!line.FTarget.isEmpty()) {
        // Other schemes and web links: nothing to hand over.
        return 0;
    }
    // A map or a link handed over is shown too.
    if (!run)
        records.append({ nullptr, ActivateEvent, token.value, token.name });
    return deliver(socket, records);
}

std::optional<EarlyRun> handOverEarly(const TCommandLine &line,
                                      const WindowActivation::LaunchTokens &tokens)
{
    if (line.FKind != TCommandLine::Kind::Run || !tokens.waylandToken.isEmpty()
        || !tokens.startupId.isEmpty())
        return std::nullopt;
    EarlyRun early;
    const std::optional<RunRequest> request = acceptedRun(line);
    if (!request) {
        early.exitCode = 2;
        return early;
    }
    QLocalSocket socket;
    // No token to pick: the empty one, as pick gives on any platform.
    if (reach(socket, &early.lock) == Reach::Answered)
        early.exitCode = deliver(socket, runRecords(*request, WindowActivation::Token()));
    return early;
}

std::optional<int> finishHandOver(EarlyRun early)
{
    if (early.exitCode)
        return early.exitCode;
    if (!early.lock)
        return std::nullopt;
    return claim(InstanceChannel::socketPath()) ? std::nullopt : std::optional<int>(1);
}

QStringList startArguments(const TCommandLine &line)
{
    if (const std::optional<RunRequest> request = runRequest(line))
        return { request->path };
    if (line.FKind != TCommandLine::Kind::Start || line.FTarget.isEmpty())
        return {};
    const TExternalArgument argument = TExternalArgument::read(line.FTarget, QDir::currentPath());
    return argument.FKind == TExternalArgument::Kind::OpenFile ? QStringList { argument.FData }
                                                               : QStringList();
}

} // namespace SingleInstance
