// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cMap.h"

#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cFileUTF8Writer.h"
#include "core/cTx.h"
#include "documents/cMapHistory.h"
#include "documents/cPasswordHash.h"
#include "documents/cRecordKeys.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString mapOptions = QStringLiteral("crypted");

// The map-wide settings: what a change of the map settings may leave unsaved in memory.
const QStringList &settingKeys()
{
    static const QStringList keys { MapKey::Version,
                                    MapKey::Password,
                                    MapKey::PasswordCreator,
                                    MapKey::CreatorEmail,
                                    MapKey::SecurityMessagesShow,
                                    MapKey::ReadOnly };
    return keys;
}

QStringList settingsOf(const TJson &map)
{
    QStringList values;
    for (const QString &name : settingKeys())
        values.append(map.DataGet(name));
    return values;
}

// A shortcut record's text as compared across files: the id is only its position.
QString withoutId(const QString &aText)
{
    TJson record(aText);
    record.DataRemove(ShortcutKey::Id);
    return record.JSonString();
}

QString nameOf(const QString &aParamJsonString)
{
    return TJson(aParamJsonString).DataGet(ParamKey::Name);
}

// A key the writer writes as it is and the reader keeps as it is: printable ASCII, no capital,
// nothing the writer escapes.
bool plainKeyUnit(char16_t unit)
{
    return unit > 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\' && unit != u'/'
        && !(unit >= u'A' && unit <= u'Z');
}

bool lowerHex(char16_t unit)
{
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f');
}

// Past the escape at text[at] (a backslash) when it is the one the writer uses, else -1.
qsizetype pastEscape(QStringView text, qsizetype at)
{
    if (at + 1 >= text.size())
        return -1;
    switch (text[at + 1].unicode()) {
    case u'"':
    case u'\\':
    case u'/':
    case u'b':
    case u't':
    case u'n':
    case u'f':
    case u'r':
        return at + 2;
    case u'u':
        break;
    default:
        return -1;
    }
    // Only the controls without a letter are written in hex, as four lower-case digits.
    if (at + 6 > text.size() || text[at + 2] != u'0' || text[at + 3] != u'0'
        || !lowerHex(text[at + 4].unicode()) || !lowerHex(text[at + 5].unicode()))
        return -1;
    const int unit = QStringView(text.sliced(at + 4, 2)).toInt(nullptr, 16);
    const bool lettered =
        unit == '\b' || unit == '\t' || unit == '\n' || unit == '\f' || unit == '\r';
    return unit < 0x20 && !lettered ? at + 6 : -1;
}

// Past the string starting at text[at] when it is written as the writer writes it, else -1.
qsizetype pastString(QStringView text, qsizetype at, bool key)
{
    if (at >= text.size() || text[at] != u'"')
        return -1;
    for (qsizetype i = at + 1; i < text.size();) {
        const char16_t unit = text[i].unicode();
        if (unit == u'"')
            return i + 1;
        if (key) {
            if (!plainKeyUnit(unit))
                return -1;
            ++i;
        } else if (unit == u'\\') {
            i = pastEscape(text, i);
            if (i < 0)
                return -1;
        } else if (unit < 0x20 || unit == u'/' || QChar::isLowSurrogate(unit)) {
            return -1;
        } else if (QChar::isHighSurrogate(unit)) {
            // A lone half would not come back from the reader as it is.
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return -1;
            i += 2;
        } else {
            ++i;
        }
    }
    return -1;
}

// Where the id pair starts when aText is a record exactly as a full save writes it: no blanks,
// plain unique keys, string values escaped as the writer escapes them, the id last. Reading
// such a text and writing it with another id changes nothing but what follows that place.
// -1 when the text may be written otherwise.
qsizetype savedIdAt(QStringView aText)
{
    thread_local std::vector<QStringView> keys;
    keys.clear();
    if (aText.size() < 2 || aText.front() != u'{' || aText.back() != u'}')
        return -1;
    qsizetype at = 1;
    qsizetype pairAt = -1;
    while (at < aText.size() - 1) {
        pairAt = at;
        const qsizetype keyEnd = pastString(aText, at, true);
        if (keyEnd < 0 || keyEnd >= aText.size() || aText[keyEnd] != u':')
            return -1;
        keys.push_back(aText.sliced(at + 1, keyEnd - at - 2));
        at = pastString(aText, keyEnd + 1, false);
        if (at < 0 || at >= aText.size())
            return -1;
        if (aText[at] == u',' && at + 1 < aText.size() - 1)
            ++at;
        else if (at != aText.size() - 1)
            return -1;
    }
    if (keys.empty() || keys.back() != ShortcutKey::Id)
        return -1;
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end() ? pairAt : -1;
}

// The record as a full save writes it at aPosition. A text already in that form only has its
// id rewritten: a large map saves without reading every record again.
QString savedForm(const QString &aText, int aPosition)
{
    const QString id = MapKey::Shortcut(aPosition);
    const qsizetype idAt = savedIdAt(aText);
    if (idAt < 0) {
        TJson record(aText);
        record.DataSet(ShortcutKey::Id, id);
        return record.JSonString();
    }
    const QString idPair = QStringLiteral("\"id\":\"") + id + QStringLiteral("\"}");
    if (QStringView(aText).sliced(idAt) == idPair)
        return aText;
    return aText.first(idAt) + idPair;
}

// The id of a record as a number; -1 when it is none.
int idOf(const QString &aText)
{
    const qsizetype idAt = savedIdAt(aText);
    // Past "id":" and before "}.
    constexpr qsizetype Opening = 6;
    constexpr qsizetype Closing = 2;
    if (idAt >= 0) {
        const QStringView value = QStringView(aText).sliced(idAt + Opening).chopped(Closing);
        if (!value.contains(u'\\'))
            return Tx::intValue(value.toString(), -1);
    }
    return Tx::intValue(TJson(aText).DataGet(ShortcutKey::Id), -1);
}

// No text at all, or only the byte-order mark.
bool holdsNothing(const QByteArray &aBytes)
{
    return aBytes.isEmpty() || aBytes == FileUTF8::ByteOrderMark;
}

} // namespace

TMap::TMap(const QString &aFullFilePath)
    : TJson(WithoutObject())
    , FFullFilePath(aFullFilePath)
{
    RegularFile::Content file = RegularFile::read(aFullFilePath, MaxFileBytes);
    switch (file.stamp.status) {
    case RegularFile::Status::Missing:
        return;
    case RegularFile::Status::NotRegular:
        FRefusal = Refusal::NotAFile;
        return;
    case RegularFile::Status::TooLarge:
        FRefusal = Refusal::TooLarge;
        return;
    case RegularFile::Status::Unreadable:
        FRefusal = Refusal::NoMap;
        return;
    case RegularFile::Status::Regular:
        break;
    }
    FStamp = file.stamp;
    // On a thread of its own where one can be had, else once a change asks for it. The
    // thread lets go of its share of the bytes once hashed, so they are not kept with the map.
    FDigest =
        std::async(std::launch::async | std::launch::deferred, [bytes = file.bytes]() mutable {
            const QByteArray held = std::move(bytes);
            return RegularFile::digest(held);
        }).share();
    // A new map that was never given a record holds only the byte-order mark.
    const bool empty = holdsNothing(file.bytes);
    if (!LoadFromScrambledFile(std::move(file.bytes)) && !empty)
        FRefusal = Refusal::NoMap;
    FFileSettings = settingsOf(*this);
}

QString TMap::Password() const { return DataGet(MapKey::Password); }

QString TMap::PasswordCreator() const { return DataGet(MapKey::PasswordCreator); }

bool TMap::SecurityMessagesShow() const
{
    return DataGet(MapKey::SecurityMessagesShow) == RecordFlag::On;
}

bool TMap::ReadOnly() const { return DataGet(MapKey::ReadOnly) == RecordFlag::On; }

QString TMap::Creator() const { return DataGet(MapKey::CreatorEmail); }

void TMap::setCreator(const QString &aCreator)
{
    DataSet(MapKey::CreatorEmail, aCreator.trimmed());
}

bool TMap::SetPassword(const QString &aPassword)
{
    const QString stored = PasswordHash::storedForm(aPassword);
    if (stored.isEmpty() && !aPassword.isEmpty())
        return false;
    SetPasswordHash(stored);
    return true;
}

void TMap::SetPasswordHash(const QString &aStored) { DataSet(MapKey::Password, aStored); }

bool TMap::PasswordMatches(const QString &aTyped) const
{
    return PasswordHash::matches(aTyped, Password());
}

TMap::FileCheck TMap::TakeFileCheck() { return std::exchange(FFileCheck, FileCheck::Same); }

bool TMap::FileChanged() const
{
    return FStamp.status == RegularFile::Status::Missing
        || FLastSaveResult != FileUTF8::WriteToFile_OK || writtenElsewhere();
}

bool TMap::writtenElsewhere(RegularFile::Content *aRead) const
{
    const RegularFile::Stamp now = RegularFile::stat(FFullFilePath);
    if (FStamp.status == RegularFile::Status::Missing)
        return now.status != RegularFile::Status::Missing;
    if (!now.sameFileAs(FStamp))
        return true;
    // Written again within the clock's step, at the same size: only the bytes tell.
    RegularFile::Content file = RegularFile::read(FFullFilePath, MaxFileBytes);
    const bool elsewhere =
        !file.stamp.sameFileAs(FStamp) || RegularFile::digest(file.bytes) != fileDigest();
    if (aRead)
        *aRead = std::move(file);
    return elsewhere;
}

bool TMap::catchUp()
{
    FFileCheck = FileCheck::Same;
    FChecked = {};
    if (Damaged())
        return refuse(FileCheck::NoMap, QStringLiteral("it was not read as a map"));
    if (!writtenElsewhere(&FChecked))
        return true;
    if (FChecked.stamp.status == RegularFile::Status::Missing)
        FChecked = RegularFile::read(FFullFilePath, MaxFileBytes);
    const RegularFile::Content &file = FChecked;
    switch (file.stamp.status) {
    case RegularFile::Status::Missing:
        // Gone: the whole map is written again.
        return true;
    case RegularFile::Status::NotRegular:
        return refuse(FileCheck::Same, QStringLiteral("no file is at its place"));
    case RegularFile::Status::TooLarge:
    case RegularFile::Status::Unreadable:
        return refuse(FileCheck::NoMap, QStringLiteral("it cannot be read as a map any more"));
    case RegularFile::Status::Regular:
        break;
    }
    // Only touched: the same bytes as before.
    if (RegularFile::digest(file.bytes) == fileDigest())
        return true;
    TJson present;
    if (!holdsNothing(file.bytes) && !present.LoadFromScrambledFile(file.bytes))
        return refuse(FileCheck::NoMap, QStringLiteral("it is no map any more"));
    const QStringList &names = settingKeys();
    for (int i = 0; i < names.size(); ++i) {
        const QString value = DataGet(names.at(i));
        if (value != FFileSettings.value(i))
            present.DataSet(names.at(i), value);
    }
    LoadFromJSONValue(*present.JSONOBJECT());
    FFileCheck = FileCheck::Merged;
    Tx::logadd(QStringLiteral("[cMap] written elsewhere meanwhile, the change is made to what "
                              "it holds now: ")
               + FFullFilePath);
    return true;
}

bool TMap::refuse(FileCheck aCheck, const QString &aWhy)
{
    FFileCheck = aCheck;
    FChecked = {};
    FLastSaveResult = FileUTF8::CantWriteFile;
    Tx::logadd(QStringLiteral("[cMap] not written, ") + aWhy + QStringLiteral(": ")
               + FFullFilePath);
    return false;
}

void TMap::noteFile(const RegularFile::Stamp &aStamp, const QByteArray &aDigest)
{
    FStamp = aStamp;
    std::promise<QByteArray> digest;
    digest.set_value(aDigest);
    FDigest = digest.get_future().share();
}

QByteArray TMap::fileDigest() const { return FDigest.valid() ? FDigest.get() : QByteArray(); }

std::optional<QByteArray> TMap::keepPrevious()
{
    RegularFile::Content file = std::exchange(FChecked, {});
    if (file.stamp.status != RegularFile::Status::Regular
        || !RegularFile::stat(FFullFilePath).sameFileAs(file.stamp))
        file = RegularFile::read(FFullFilePath, MaxFileBytes);
    if (file.stamp.status != RegularFile::Status::Regular)
        return std::nullopt;
    // Not kept is logged there; the write goes on all the same.
    MapHistory::Keep(FFullFilePath, file.bytes);
    return std::move(file.bytes);
}

void TMap::announce(std::optional<QByteArray> aPrevious)
{
    if (FOnWritten)
        FOnWritten({ FChange, FChangeTitle, std::move(aPrevious) });
}

void TMap::save()
{
    std::optional<QByteArray> previous = keepPrevious();
    QByteArray digest;
    FLastSaveResult = SaveToFile(FFullFilePath, mapOptions, &digest);
    // Unsaved, the map in memory is not the file's: FileChanged says so by the result.
    if (FLastSaveResult != FileUTF8::WriteToFile_OK)
        return;
    noteFile(RegularFile::stat(FFullFilePath), digest);
    FFileSettings = settingsOf(*this);
    announce(std::move(previous));
}

bool TMap::Restore(const QByteArray &aBytes)
{
    TJson restored;
    if (!holdsNothing(aBytes) && !restored.LoadFromScrambledFile(aBytes))
        return false;
    if (Damaged() || ReadOnly())
        return false;
    std::optional<QByteArray> previous = keepPrevious();
    // The bytes as they are: written by Keyloft, they hold their byte-order mark already.
    TFileUTF8Writer writer(SavePath(FFullFilePath), false);
    FLastSaveResult = writer.open();
    if (FLastSaveResult == FileUTF8::WriteToFile_OK) {
        writer.writeUtf8(aBytes);
        FLastSaveResult = writer.commit();
    }
    if (FLastSaveResult != FileUTF8::WriteToFile_OK)
        return false;
    if (restored.JSONOBJECT())
        LoadFromJSONValue(*restored.JSONOBJECT());
    else
        FData.reset();
    noteFile(RegularFile::stat(FFullFilePath), writer.digest());
    FFileSettings = settingsOf(*this);
    FFileCheck = FileCheck::Same;
    FChange = Change::Restored;
    FChangeTitle.clear();
    announce(std::move(previous));
    return true;
}

int TMap::findAgain(const QString &aText, int aPosition) const
{
    if (aText.trimmed().isEmpty())
        return -1;
    const QString wanted = withoutId(aText);
    const int count = ShortcutCount();
    if (aPosition >= 0 && aPosition < count && withoutId(ShortcutText(aPosition)) == wanted)
        return aPosition;
    for (int i = 0; i < count; ++i) {
        const QString text = ShortcutText(i);
        if (!text.trimmed().isEmpty() && withoutId(text) == wanted)
            return i;
    }
    return -1;
}

void TMap::cleanupfileandsave(const TJson *aJsonToInsert)
{
    changing(Change::Settings, QString());
    if (catchUp())
        rebuildAndSave(aJsonToInsert);
}

void TMap::rebuildAndSave(const TJson *aJsonToInsert)
{
    // Built in place and taken over whole: a large map is not copied once more. The keys are
    // the store's own, already normalised.
    TJsonObject rebuilt;
    const auto put = [&rebuilt](const QString &key, const QString &value) {
        rebuilt.set(key, TJsonValue { TJsonValue::String, value });
    };
    put(MapKey::Version, DataGet(MapKey::Version));
    for (const QString &name : { MapKey::Password, MapKey::PasswordCreator }) {
        const QString value = DataGet(name);
        if (!value.isEmpty())
            put(name, value);
    }
    QString creator = Creator();
    if (creator.isEmpty())
        creator = App::UserEmail();
    if (!creator.isEmpty())
        put(MapKey::CreatorEmail, creator);
    put(MapKey::SecurityMessagesShow,
        DataGet(MapKey::SecurityMessagesShow) == RecordFlag::Off ? RecordFlag::Off
                                                                 : RecordFlag::On);
    put(MapKey::ReadOnly, ReadOnly() ? RecordFlag::On : RecordFlag::Off);

    const TJson &source = aJsonToInsert ? *aJsonToInsert : *this;
    const int n = Tx::intValue(source.DataGet(MapKey::ListCount), 0);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const QString text = source.DataGet(MapKey::Shortcut(i));
        if (text.trimmed().isEmpty())
            continue;
        put(MapKey::Shortcut(count), savedForm(text, count));
        ++count;
    }
    put(MapKey::ListCount, MapKey::Shortcut(count));

    const int m = Tx::intValue(DataGet(MapKey::ParamCount), 0);
    put(MapKey::ParamCount, QString::number(m));
    for (int i = 0; i < m; ++i)
        put(MapKey::Param(i), DataGet(MapKey::Param(i)));

    FData = std::make_unique<TJsonObject>(std::move(rebuilt));
    save();
}

int TMap::UpdateShortcut(const QString &aShortcutJsonString)
{
    TJson record(aShortcutJsonString);
    const QString id = record.DataGet(ShortcutKey::Id);
    int position = Tx::intValue(id, -1);
    // An id that names no position would be dropped by the save: the record is new here.
    if (position < 0 || position >= ShortcutCount() || id != MapKey::Shortcut(position))
        position = -1;
    changing(position < 0 ? Change::ShortcutAdded : Change::ShortcutChanged,
             record.DataGet(ShortcutKey::Title));
    const QString stored = position >= 0 ? ShortcutText(position) : QString();
    if (!catchUp())
        return -1;
    // Changed meanwhile elsewhere, and not found again: kept, and the change is a new one.
    if (position >= 0 && FFileCheck == FileCheck::Merged)
        position = findAgain(stored, position);
    if (position < 0) {
        const int count = ShortcutCount();
        record.DataSet(ShortcutKey::Id, MapKey::Shortcut(count));
        DataSet(MapKey::Shortcut(count), record.JSonString());
        DataSet(MapKey::ListCount, MapKey::Shortcut(count + 1));
        rebuildAndSave(nullptr);
        // The new record is the last one once the save has closed any gaps.
        return ShortcutCount() - 1;
    }

    // Where the record lands when the save closes the gaps before it.
    int finalPosition = 0;
    for (int i = 0; i < position; ++i) {
        if (!DataGet(MapKey::Shortcut(i)).trimmed().isEmpty())
            ++finalPosition;
    }
    // The save gives it its id.
    DataSet(MapKey::Shortcut(position), aShortcutJsonString);
    rebuildAndSave(nullptr);
    return finalPosition;
}

void TMap::DeleteShortcut(const QString &aShortcutJsonString)
{
    const TJson record(aShortcutJsonString);
    const QString id = record.DataGet(ShortcutKey::Id);
    changing(Change::ShortcutDeleted, record.DataGet(ShortcutKey::Title));
    int position = Tx::intValue(id, -1);
    if (position < 0 || position >= ShortcutCount() || id != MapKey::Shortcut(position))
        position = -1;
    const QString stored = position >= 0 ? ShortcutText(position) : QString();
    if (!catchUp())
        return;
    // Changed elsewhere meanwhile and not found again: that shortcut is not the one deleted.
    if (position >= 0 && FFileCheck == FileCheck::Merged)
        position = findAgain(stored, position);
    if (position >= 0)
        DataSet(MapKey::Shortcut(position), QString());
    rebuildAndSave(nullptr);
}

void TMap::MoveShortcut(int aSource, int aTarget)
{
    const QString moved = ShortcutText(aSource);
    const QString onto = ShortcutText(aTarget);
    changing(Change::ShortcutMoved, TJson(moved).DataGet(ShortcutKey::Title));
    if (!catchUp())
        return;
    if (FFileCheck == FileCheck::Merged) {
        aSource = findAgain(moved, aSource);
        aTarget = findAgain(onto, aTarget);
    }
    const bool moves = aSource >= 0 && aTarget >= 0 && aSource != aTarget
        && !ShortcutText(aSource).trimmed().isEmpty();

    TJson list;
    int count = 0;
    // The full save gives every record its new position as id.
    const auto append = [&](const QString &text) { list.DataSet(MapKey::Shortcut(count++), text); };
    const int n = ShortcutCount();
    for (int i = 0; i < n; ++i) {
        const QString text = ShortcutText(i);
        if (text.trimmed().isEmpty() || idOf(text) < 0)
            continue;
        if (moves && i == aSource)
            continue;
        append(text);
        if (moves && i == aTarget)
            append(ShortcutText(aSource));
    }
    list.DataSet(MapKey::ListCount, MapKey::Shortcut(count));
    rebuildAndSave(&list);
}

int TMap::ShortcutCount() const { return Tx::intValue(DataGet(MapKey::ListCount), 0); }

QString TMap::ShortcutText(int aPosition) const { return DataGet(MapKey::Shortcut(aPosition)); }

QString TMap::KeyOwner(const QString &aKey, int aExceptId) const
{
    const QString wanted = aKey.trimmed();
    if (wanted.isEmpty())
        return QString();
    const int count = ShortcutCount();
    for (int i = 0; i < count; ++i) {
        if (i == aExceptId)
            continue;
        const TJson record(ShortcutText(i));
        if (record.DataGet(ShortcutKey::Shortcut).trimmed().compare(wanted, Qt::CaseInsensitive)
            == 0)
            return record.DataGet(ShortcutKey::Title);
    }
    return QString();
}

void TMap::UpdateParams(const QString &aKeyCur, const QString &aParamJsonString)
{
    changing(Change::Parameters, nameOf(aParamJsonString));
    if (!catchUp())
        return;
    const int m = Tx::intValue(DataGet(MapKey::ParamCount), 0);
    bool replaced = false;
    if (!aKeyCur.isEmpty()) {
        for (int i = 0; i < m && !replaced; ++i) {
            if (nameOf(DataGet(MapKey::Param(i))) == aKeyCur) {
                DataSet(MapKey::Param(i), aParamJsonString);
                replaced = true;
            }
        }
    }
    if (!replaced) {
        DataSet(MapKey::Param(m), aParamJsonString);
        DataSet(MapKey::ParamCount, QString::number(m + 1));
    }
    save();
}

void TMap::DeleteParam(const QString &aParamJsonString)
{
    changing(Change::Parameters, nameOf(aParamJsonString));
    if (!catchUp())
        return;
    const QString name = nameOf(aParamJsonString);
    const int m = Tx::intValue(DataGet(MapKey::ParamCount), 0);
    QStringList kept;
    for (int i = 0; i < m; ++i) {
        const QString text = DataGet(MapKey::Param(i));
        if (nameOf(text) != name)
            kept.append(text);
        DataRemove(MapKey::Param(i));
    }
    for (int i = 0; i < kept.size(); ++i)
        DataSet(MapKey::Param(i), kept.at(i));
    DataSet(MapKey::ParamCount, QString::number(kept.size()));
    save();
}
