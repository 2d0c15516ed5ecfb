// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Keys and values of a record, in their order.
using RecordPairs = QList<std::pair<const char *, QString>>;

// A record holding the pairs in their order; a later pair replaces an earlier one of the
// same key.
QString recordOf(const RecordPairs &pairs);
// A new shortcut as the editor hands it to the map: id -1, then the pairs.
QString newShortcut(const RecordPairs &pairs);
// Every key of a record as the editor stores it, in its order: a shortcut that uses every
// field.
const RecordPairs &fullShortcutPairs();
// A map file at path holding the records in their order, its folder created first.
void writeMap(const QString &path, const QStringList &records);
// The same, for a map of the user's own: its shortcuts that can do harm are seen, as if the
// user had accepted them once in its preview.
void writeOwnMap(const QString &path, const QStringList &records);
// What another program does to the map at path: a new map of the records, written beside it
// and renamed over it.
void writeMapElsewhere(const QString &path, const QStringList &records);
// The titles of the shortcuts the map file at path holds, in their order.
QStringList storedTitles(const QString &path);
