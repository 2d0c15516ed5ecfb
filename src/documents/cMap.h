#pragma once

#include "documents/cJson.h"

#include <QDateTime>
#include <QString>

// The user's document: shortcut records, map parameters and map-wide settings bound to
// one scrambled file. Every change is saved before the operation returns.
class TMap : public TJson
{
public:
    explicit TMap(const QString &aFullFilePath);

    QString FullFilePath() const { return FFullFilePath; }
    // The shortcut records in their order; a position may hold a blank text.
    int ShortcutCount() const;
    QString ShortcutText(int aPosition) const;
    // The file exists but holds no map (damaged, or some other file): it reads as an empty
    // map and is never written.
    bool Damaged() const { return FDamaged; }
    QString Password() const;
    QString PasswordCreator() const;
    bool SecurityMessagesShow() const;
    bool ReadOnly() const;
    QString Creator() const;
    void setCreator(const QString &aCreator);

    // Stores the hash of aPassword (the empty text removes it); not yet saved. False when
    // the password could not be hashed, and the old one stays.
    bool SetPassword(const QString &aPassword);
    // Stores a password's stored form as PasswordHash makes it, hashed beforehand off the
    // interface thread; the empty text removes the password. Not yet saved.
    void SetPasswordHash(const QString &aStored);
    bool PasswordMatches(const QString &aTyped) const;

    // Stores the record at the position its id names; an id of -1, or one that names no
    // position of the map (a record copied from elsewhere, a stale id), stores it as a new
    // shortcut at the end. Returns the position the record has after the save.
    int UpdateShortcut(const QString &aShortcutJsonString);
    void DeleteShortcut(const QString &aShortcutJsonString);
    // The title of the first shortcut in the map's order whose key combination is aKey,
    // whatever the letters' case, other than the one at position aExceptId; empty for none.
    QString KeyOwner(const QString &aKey, int aExceptId) const;
    void cleanupfileandsave(const TJson *aJsonToInsert = nullptr);
    void UpdateParams(const QString &aKeyCur, const QString &aParamJsonString);
    void DeleteParam(const QString &aParamJsonString);

    // Result code of the last save (the codes of FileUTF8::WriteToFile_).
    int LastSaveResult() const { return FLastSaveResult; }
    // The file's size or modification time differs from when this map last read or wrote it,
    // or its last save failed: the file may hold another map than this one.
    bool FileChanged() const;

private:
    void save();
    void noteFile();

    QString FFullFilePath;
    int FLastSaveResult = 0;
    bool FDamaged = false;
    // Of the file as last read or written; -1 when unknown.
    qint64 FFileSize = -1;
    QDateTime FFileModified;
};
