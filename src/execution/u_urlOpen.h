// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Opening documents, folders and web addresses. A target is always one argument of the
// started program; no shell ever sees it.

// The argument a target is passed as: an existing file or folder by its absolute path, so
// that no program takes it for an option; nothing when it starts with "-" all the same.
std::optional<QString> urlTargetArgument(const QString &aTarget);
// With the desktop's opener ($KEYLOFT_OPENER, else xdg-open); a shell script runs in the
// user's terminal ($TERMINAL, else x-terminal-emulator). False when the target is refused
// (see urlTargetArgument) and nothing was started.
bool urlOpen(const QString &aTarget);
// With the application at aAppFullPath (an executable, or a .desktop file launched
// through gio); with the desktop's opener when it is empty. False when the target is
// refused, or when the application is missing or did not start (logged).
bool urlOpenWithApp(const QString &aAppFullPath, const QString &aTarget);
// Whether urlOpen runs a file in the terminal: a shell script, known by its extension
// (aSuffix, without the dot) or, when it is executable, by its first bytes (aStart).
bool urlRunsInTerminal(const QString &aSuffix, bool aExecutable, QByteArrayView aStart);
// Adds the owner's execute permission.
void fileMakeExecutable(const QString &aFullFilePath);
