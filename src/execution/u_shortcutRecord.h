#pragma once

#include <QString>
#include <QStringList>

class TJson;

// A shortcut record read as the engine runs it, for the engine and for whoever tells the
// user beforehand what it will do.
namespace ShortcutRecord {

// Flags are on when stored as "-1".
bool flag(const TJson &record, const char *key);
QString text(const TJson &record, const char *key);
// The targets of the open action, line breaks dropped and placeholders replaced.
QStringList openTargets(const TJson &record);
// A local file runs what the map wrote, and a program of the map's choosing may run what it
// is handed: both run the map's code.
bool runsCode(const TJson &record);
// How the name of a local file written now begins, in the temporary folder; a number and
// the extension follow.
QString localFileStem();

} // namespace ShortcutRecord
