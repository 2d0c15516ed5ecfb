// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/u_shortcutTrust.h"

#include "core/cAppLastFiles.h"
#include "core/cRegularFile.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"
#include "execution/cShareRisks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

namespace ShortcutTrust {

namespace {

// The top-level key of trusted.json, under which each map path holds its array of fingerprints.
const QString mapsKey = QStringLiteral("maps");

// Fingerprints by map file.
using Store = QHash<QString, QSet<QString>>;

// The path is made absolute and cleaned, so "dir/../m" and "m" share one entry; links are not
// resolved, so two links to one map are kept apart.
QString keyOf(const QString &aMapPath)
{
    return QDir::cleanPath(QFileInfo(aMapPath).absoluteFilePath());
}

// The risky records of aMap, judged with its own placeholders.
QStringList riskyRecords(TMap &aMap)
{
    // The map is made current so that Risky sees its placeholders, and the previous map is put
    // back afterwards.
    TMap *before = App::setCurrentMap(&aMap);
    QStringList risky;
    const int count = aMap.ShortcutCount();
    for (int i = 0; i < count; ++i) {
        const QString record = aMap.ShortcutText(i);
        if (Risky(record))
            risky.append(record);
    }
    App::setCurrentMap(before);
    return risky;
}

void save(const Store &store)
{
    QJsonObject maps;
    for (auto map = store.cbegin(); map != store.cend(); ++map) {
        QStringList fingerprints(map.value().cbegin(), map.value().cend());
        // The fingerprints are sorted so the same store always writes the same file.
        fingerprints.sort();
        maps.insert(map.key(), QJsonArray::fromStringList(fingerprints));
    }
    const QString path = FilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes aside and replaces the file only on commit, so a failed save leaves the
    // previous trust file whole.
    QSaveFile file(path);
    // Other users may neither read nor change what this one trusts.
    const bool saved = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        && file.write(QJsonDocument(QJsonObject { { mapsKey, maps } }).toJson()) >= 0
        && file.commit();
    // A failed save is only logged; the store in memory keeps its changes.
    if (!saved)
        Tx::logadd(QStringLiteral("[ShortcutTrust] not saved: ") + path);
}

// The risky shortcuts of the recent maps, which were trusted before fingerprints were kept.
Store adoptRecentMaps()
{
    Store store;
    for (const QString &path : App::LastFilesGetList()) {
        if (path.isEmpty())
            continue;
        TMap map(path);
        if (map.Damaged())
            continue;
        // Every loadable recent map gets an entry, which stays empty when the map has no risky
        // record.
        QSet<QString> &seen = store[keyOf(path)];
        for (const QString &record : riskyRecords(map))
            seen.insert(Fingerprint(record));
    }
    // The store is saved at once, so the file exists from then on and the adoption is not
    // repeated.
    save(store);
    return store;
}

Store read()
{
    QFile file(FilePath());
    if (!file.exists())
        return adoptRecentMaps();
    Store store;
    // Unreadable, nothing counts as seen: the previews come again.
    if (!file.open(QIODevice::ReadOnly)) {
        Tx::logadd(QStringLiteral("[ShortcutTrust] cannot be read: ") + file.fileName());
        return store;
    }
    // A file that is not JSON, or that lacks the key, reads as an empty store; a non-string entry
    // becomes an empty fingerprint.
    const QJsonObject maps =
        QJsonDocument::fromJson(file.readAll()).object().value(mapsKey).toObject();
    for (auto map = maps.constBegin(); map != maps.constEnd(); ++map) {
        QSet<QString> &seen = store[map.key()];
        for (const QJsonValue &fingerprint : map.value().toArray())
            seen.insert(fingerprint.toString());
    }
    return store;
}

// Read once, then kept: what the user accepts counts for this run even when the file
// cannot be written.
Store &store()
{
    static QString readFrom;
    static Store kept;
    const QString path = FilePath();
    // The file is read again only when its path changes; otherwise the kept copy, with every
    // change made in this run, is returned.
    if (readFrom != path) {
        readFrom = path;
        kept = read();
    }
    return kept;
}

} // namespace

QString FilePath()
{
    return Tx::getPath(Tx::getPath_::getPath_docs) + QStringLiteral("trusted.json");
}

QString Fingerprint(const QString &aRecord)
{
    TJson record(aRecord);
    // Two records that differ only in their Id get the same fingerprint.
    record.DataRemove(ShortcutKey::Id);
    return QString::fromLatin1(RegularFile::digest(record.JSonString().toUtf8()).toHex());
}

bool Risky(const QString &aRecord) { return bool(TShareRisks(aRecord).AllRisks()); }

bool Seen(const QString &aMapPath, const QString &aRecord)
{
    // A record that cannot do harm needs no fingerprint to run.
    return !Risky(aRecord) || store().value(keyOf(aMapPath)).contains(Fingerprint(aRecord));
}

QStringList Unseen(TMap &aMap)
{
    // value() returns an empty set for an unknown map without adding an entry for it.
    const QSet<QString> seen = store().value(keyOf(aMap.FullFilePath()));
    QStringList unseen;
    for (const QString &record : riskyRecords(aMap)) {
        // With nothing kept for the map no fingerprint can match: a map from elsewhere seen for
        // the first time is not hashed record by record.
        if (seen.isEmpty() || !seen.contains(Fingerprint(record)))
            unseen.append(record);
    }
    return unseen;
}

void Accept(const TMap &aMap, const QStringList &aRecords)
{
    // operator[] adds the map's entry when it has none.
    QSet<QString> &seen = store()[keyOf(aMap.FullFilePath())];
    for (const QString &record : aRecords)
        seen.insert(Fingerprint(record));
    // Every shortcut of the map, risky or not, is fingerprinted; the intersection drops what the
    // map no longer holds, such as a record edited since it was accepted.
    QSet<QString> held;
    const int count = aMap.ShortcutCount();
    for (int i = 0; i < count; ++i)
        held.insert(Fingerprint(aMap.ShortcutText(i)));
    seen.intersect(held);
    save(store());
}

void Keep(const QString &aMapPath, const QStringList &aRecords)
{
    QSet<QString> &seen = store()[keyOf(aMapPath)];
    for (const QString &record : aRecords)
        seen.insert(Fingerprint(record));
    save(store());
}

void Saved(const QString &aMapPath, const QString &aRecord)
{
    if (Risky(aRecord))
        Keep(aMapPath, { aRecord });
}

void PutBack(TMap &aMap)
{
    const QStringList unseen = Unseen(aMap);
    // When nothing is unseen, nothing is kept and the file is not saved.
    if (!unseen.isEmpty())
        Keep(aMap.FullFilePath(), unseen);
}

void Copied(const QString &aFrom, const QString &aTo)
{
    const QSet<QString> seen = store().value(keyOf(aFrom));
    // When nothing was seen at the source, the file is not rewritten.
    if (seen.isEmpty())
        return;
    // The source's fingerprints are added to what the copy already had, so the copy's own
    // fingerprints stay.
    store()[keyOf(aTo)].unite(seen);
    save(store());
}

} // namespace ShortcutTrust
