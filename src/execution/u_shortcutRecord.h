// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class TJson;

// A shortcut record read as the engine runs it, for the engine and for whoever tells the
// user beforehand what it will do.
namespace ShortcutRecord {

// Flags are on when stored as "-1".
bool flag(const TJson &record, const QString &key);
QString text(const TJson &record, const QString &key);
// The targets of the open action, line breaks dropped and placeholders replaced.
QStringList openTargets(const TJson &record);
// A local file runs what the map wrote, a program of the map's choosing may run what it is
// handed, and a target that is a program runs: all run the map's code. Targets are judged
// as they are now, placeholders applied.
bool runsCode(const TJson &record);
// How the name of a local file written now begins, in the temporary folder; a number and
// the extension follow.
QString localFileStem();

// The scheme of a target (lower case, "https", "file"); empty for a path.
QString targetScheme(const QString &aTarget);
// The file or folder a target opens: the target itself, or the path of a file: address
// (file://localhost/ included); empty for any other scheme.
QString targetPath(const QString &aTarget);
// Whether opening the target starts a program: by its extension (a script, a launcher such
// as .desktop, an installer), its execute bit, or a first line starting with "#!".
bool targetIsProgram(const QString &aTarget);

} // namespace ShortcutRecord
