// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cRegularFile.h"
#include "documents/cJson.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <optional>

// The user's document: shortcut records, map parameters and map-wide settings bound to
// one scrambled file. Every change is saved before the operation returns.
//
// Another program may write the file while it is open here. Every change first looks whether
// the file is still what this map last read or wrote; if not, the change is made to what the
// file holds now (a changed shortcut found again by its text), and a file that is no map any
// more is not written.
class TMap : public TJson
{
public:
    // A larger file is not read as a map.
    static constexpr qint64 MaxFileBytes = qint64(256) << 20;

    // Why the file at the path was not read as a map.
    enum class Refusal {
        None,
        // A folder, pipe, device or socket.
        NotAFile,
        TooLarge,
        // Unreadable, damaged, or some other file.
        NoMap,
    };
    // What a change found in the file before writing it.
    enum class FileCheck {
        // What this map last read or wrote, or nothing: the map was written as it is.
        Same,
        // Another program had written it: the change was made to its content.
        Merged,
        // It is no map any more: nothing was written.
        NoMap,
    };

    // What a write of the map changed.
    enum class Change {
        ShortcutAdded,
        ShortcutChanged,
        ShortcutDeleted,
        ShortcutMoved,
        Parameters,
        Settings,
        // Earlier bytes put back whole.
        Restored,
    };
    struct Written
    {
        Change change;
        // The shortcut's title, for the changes of one shortcut.
        QString title;
        // What the file held before; none when there was no file.
        std::optional<QByteArray> previous;
    };

    explicit TMap(const QString &aFullFilePath);

    QString FullFilePath() const { return FFullFilePath; }
    // The shortcut records in their order; a position may hold a blank text.
    int ShortcutCount() const;
    QString ShortcutText(int aPosition) const;
    // The file exists but was not read as a map (see Refusal): it reads as an empty map and
    // is never written.
    bool Damaged() const { return FRefusal != Refusal::None; }
    Refusal LoadRefusal() const { return FRefusal; }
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
    // Moves the shortcut at position aSource to just after the one at aTarget.
    void MoveShortcut(int aSource, int aTarget);
    // The title of the first shortcut in the map's order whose key combination is aKey,
    // whatever the letters' case, other than the one at position aExceptId; empty for none.
    QString KeyOwner(const QString &aKey, int aExceptId) const;
    // Map-wide settings changed with DataSet and not yet saved are kept when the file was
    // written elsewhere meanwhile.
    void cleanupfileandsave(const TJson *aJsonToInsert = nullptr);
    void UpdateParams(const QString &aKeyCur, const QString &aParamJsonString);
    void DeleteParam(const QString &aParamJsonString);

    // Puts aBytes, a whole map file as Keyloft wrote it, in place of the file and reads them
    // as the map. False, and nothing written, when they are no map, when this map is
    // read-only or was not read as a map, or when the write failed (the save's result says so).
    bool Restore(const QByteArray &aBytes);
    // Told after every write of the file by this map, the file's earlier bytes with it.
    void setOnWritten(std::function<void(const Written &)> aListener)
    {
        FOnWritten = std::move(aListener);
    }

    // Result code of the last save (the codes of FileUTF8::WriteToFile_).
    int LastSaveResult() const { return FLastSaveResult; }
    // What the last change found in the file; told once, Same afterwards until the next one.
    FileCheck TakeFileCheck();
    // The file differs from what this map last read or wrote (its size, time or content), or
    // the last save failed: the file may hold another map than this one.
    bool FileChanged() const;

private:
    // Before a change: makes the map the file's present content when another program wrote
    // it, keeping the settings changed here and not yet saved. False when nothing may be
    // written (the save's result then says so).
    bool catchUp();
    bool refuse(FileCheck aCheck, const QString &aWhy);
    // aRead, when given, takes the file's bytes if they had to be read to tell.
    bool writtenElsewhere(RegularFile::Content *aRead = nullptr) const;
    // Where the shortcut stored as aText stands now: at aPosition when it is still there,
    // else the first shortcut of the same text (ids aside); -1 when none is.
    int findAgain(const QString &aText, int aPosition) const;
    void rebuildAndSave(const TJson *aJsonToInsert);
    void save();
    // Keeps what the file holds before it is written over; none when there is no file.
    std::optional<QByteArray> keepPrevious();
    void announce(std::optional<QByteArray> aPrevious);
    void changing(Change aChange, const QString &aTitle)
    {
        FChange = aChange;
        FChangeTitle = aTitle;
    }
    void noteFile(const RegularFile::Stamp &aStamp, const QByteArray &aDigest);
    // Empty when no file was read or written.
    QByteArray fileDigest() const;

    QString FFullFilePath;
    int FLastSaveResult = 0;
    Refusal FRefusal = Refusal::None;
    FileCheck FFileCheck = FileCheck::Same;
    // Of the file as last read or written; status Missing when there was none.
    RegularFile::Stamp FStamp;
    // Nothing needs it before a change: a read works it out beside the parse.
    std::shared_future<QByteArray> FDigest;
    // The file as the check before a change read it, so that the save after it does not read
    // it again to keep it; used only while the file's stamp is still that one.
    RegularFile::Content FChecked;
    // The map-wide settings the file held then.
    QStringList FFileSettings;
    // What the change being saved is, for whoever listens.
    Change FChange = Change::Settings;
    QString FChangeTitle;
    std::function<void(const Written &)> FOnWritten;
};
