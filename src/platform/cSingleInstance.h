// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cCommandLine.h"
#include "platform/cWindowActivation.h"

#include <QLockFile>
#include <QStringList>

#include <memory>
#include <optional>

// One Keyloft per user: a later start hands its request to the running one and ends. It
// decides before any window exists and before anything is written.
namespace SingleInstance {

// The event of the message that asks the running Keyloft to come to the front.
inline const QString ActivateEvent = QStringLiteral("activate");
// A shortcut to run: the map's path and the shortcut's title.
inline const QString RunEvent = QStringLiteral("runShortcut");
// The desktop's permission to come to the front, used only if the run asks the user.
inline const QString RunTokenEvent = QStringLiteral("runToken");

// keyloft --run MAP TITLE: the map made absolute and the title.
struct RunRequest
{
    QString path;
    QString title;
};
// The run the command line asks for, unchecked; none when it asks for none.
std::optional<RunRequest> runRequest(const TCommandLine &line);

// line: a start or a run. Refuses a path to no file, or a run of no single shortcut of a
// readable map, before anything else (exit code 2). Hands the rest (or, with nothing, a request
// to come to the front) to a Keyloft already running and returns this process's exit code:
// 0 handed over or nothing to hand over, 1 the hand-over failed or a folder that is not empty
// holds the socket's place. Otherwise claims the channel for this process and returns nothing:
// this start goes on.
std::optional<int> handOver(const TCommandLine &line, const WindowActivation::LaunchTokens &tokens);

// A run that no launch token comes with, handed over before the application object exists:
// the platform, and the display it connects to, serve only to pick a token. What it leaves to
// the start that goes on.
struct EarlyRun
{
    // Set when the run was refused (2) or handed over (0, or 1 when that failed).
    std::optional<int> exitCode;
    // No Keyloft answered: the start lock stays taken until this start claims the channel.
    std::unique_ptr<QLockFile> lock;
};
// Nothing when the command line is no run or a launch token comes with it: then handOver does
// it all once the application object exists.
std::optional<EarlyRun> handOverEarly(const TCommandLine &line,
                                      const WindowActivation::LaunchTokens &tokens);
// The rest of handOver for a run that handOverEarly did not end: the exit code, or nothing
// when this start goes on. The start lock goes with it.
std::optional<int> finishHandOver(EarlyRun early);

// The map the first start opens: the one the command line names when it is an existing file,
// by path or file:// URL, or the map of a run.
QStringList startArguments(const TCommandLine &line);

} // namespace SingleInstance
