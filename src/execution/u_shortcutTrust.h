// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class TMap;

// What the user has seen of the shortcuts that can do harm (those the preview flags): per
// map file, the fingerprint of each such record the user accepted in a preview or saved from
// Keyloft's own editor. A risky record whose fingerprint is not known for its map runs only
// once the user has seen it, whoever the map says made it. Kept in trusted.json in the data
// folder, readable by the user alone. When that file is first made, the risky shortcuts of
// the recent maps count as seen.
namespace ShortcutTrust {

QString FilePath();
// SHA-256 of the record's text, its position in the map left out: moving a shortcut does
// not change what it does.
QString Fingerprint(const QString &aRecord);
// Whether the record can do harm, placeholders as the open map gives them.
bool Risky(const QString &aRecord);
// Whether aRecord may run in the map at aMapPath without being shown first.
bool Seen(const QString &aMapPath, const QString &aRecord);
// The risky records of aMap not yet seen there, in the map's order; placeholders are aMap's.
QStringList Unseen(TMap &aMap);
// The user accepted aRecords, shortcuts of aMap, in its preview; what aMap no longer holds
// is let go.
void Accept(const TMap &aMap, const QStringList &aRecords);
// The user accepted aRecords, shortcuts of the map at aMapPath, in a preview.
void Keep(const QString &aMapPath, const QStringList &aRecords);
// The user saved aRecord into the map at aMapPath: kept when it is risky.
void Saved(const QString &aMapPath, const QString &aRecord);
// The user put aMap back as it was (an undo, an earlier version restored): its risky records
// count as seen, as saved from the editor would.
void PutBack(TMap &aMap);
// The map at aFrom was saved as aTo: what was seen there is seen in the copy.
void Copied(const QString &aFrom, const QString &aTo);

} // namespace ShortcutTrust
