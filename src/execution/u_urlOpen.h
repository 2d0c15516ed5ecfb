#pragma once

#include <QString>

// Opening documents, folders and web addresses. A target is always one argument of the
// started program; no shell ever sees it.

// With the desktop's opener ($KEYLOFT_OPENER, else xdg-open); a shell script runs in the
// user's terminal ($TERMINAL, else x-terminal-emulator).
void urlOpen(const QString &aTarget);
// With the application at aAppFullPath (an executable, or a .desktop file launched
// through gio); with the desktop's opener when it is empty.
void urlOpenWithApp(const QString &aAppFullPath, const QString &aTarget);
// Adds the execute permission for owner, group and others.
void fileMakeExecutable(const QString &aFullFilePath);
