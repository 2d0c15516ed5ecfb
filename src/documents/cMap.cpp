#include "documents/cMap.h"

#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cPasswordHash.h"

#include <QFileInfo>

namespace {

const QString mapOptions = QStringLiteral("crypted");

QString key(int position) { return QString::number(position); }

QString paramKey(int position) { return QLatin1Char('p') + QString::number(position); }

QString nameOf(const QString &aParamJsonString)
{
    return TJson(aParamJsonString).DataGet(QStringLiteral("name"));
}

} // namespace

TMap::TMap(const QString &aFullFilePath)
    : TJson(WithoutObject())
    , FFullFilePath(aFullFilePath)
{
    if (!Tx::fileExists(aFullFilePath))
        return;
    // Noted before reading: a write in between reads as a change.
    noteFile();
    QString text;
    if (FileUTF8::loadFromFile(aFullFilePath, text) != FileUTF8::LoadFromFile_OK) {
        FDamaged = true;
        return;
    }
    // A new map that was never given a record holds only the byte-order mark.
    const bool empty = text.isEmpty();
    FDamaged = !LoadFromScrambledChecked(std::move(text)) && !empty;
}

QString TMap::Password() const { return DataGet(QStringLiteral("password")); }

QString TMap::PasswordCreator() const { return DataGet(QStringLiteral("passwordcreator")); }

bool TMap::SecurityMessagesShow() const
{
    return DataGet(QStringLiteral("securitymessagesshow")) == QStringLiteral("-1");
}

bool TMap::ReadOnly() const { return DataGet(QStringLiteral("readonly")) == QStringLiteral("-1"); }

QString TMap::Creator() const { return DataGet(QStringLiteral("creatoremail")); }

void TMap::setCreator(const QString &aCreator)
{
    DataSet(QStringLiteral("creatoremail"), aCreator.trimmed());
}

bool TMap::SetPassword(const QString &aPassword)
{
    const QString stored = PasswordHash::storedForm(aPassword);
    if (stored.isEmpty() && !aPassword.isEmpty())
        return false;
    SetPasswordHash(stored);
    return true;
}

void TMap::SetPasswordHash(const QString &aStored) { DataSet(QStringLiteral("password"), aStored); }

bool TMap::PasswordMatches(const QString &aTyped) const
{
    return PasswordHash::matches(aTyped, Password());
}

bool TMap::FileChanged() const
{
    const QFileInfo file(FFullFilePath);
    return FFileSize < 0 || !file.exists() || file.size() != FFileSize
        || file.lastModified() != FFileModified;
}

void TMap::noteFile()
{
    const QFileInfo file(FFullFilePath);
    FFileSize = file.exists() ? file.size() : -1;
    FFileModified = file.lastModified();
}

void TMap::save()
{
    if (FDamaged) {
        FLastSaveResult = FileUTF8::CantWriteFile;
        Tx::logadd(QStringLiteral("[cMap] save - not written over a file that is no map: ")
                   + FFullFilePath);
    } else {
        FLastSaveResult = SaveToFile(FFullFilePath, mapOptions);
    }
    // Unsaved, the map in memory is not the file's.
    if (FLastSaveResult == FileUTF8::WriteToFile_OK)
        noteFile();
    else
        FFileSize = -1;
}

void TMap::cleanupfileandsave(const TJson *aJsonToInsert)
{
    TJson rebuilt;
    rebuilt.DataSet(QStringLiteral("version"), DataGet(QStringLiteral("version")));
    for (const QString &name : { QStringLiteral("password"), QStringLiteral("passwordcreator") }) {
        const QString value = DataGet(name);
        if (!value.isEmpty())
            rebuilt.DataSet(name, value);
    }
    QString creator = Creator();
    if (creator.isEmpty())
        creator = App::UserEmail();
    if (!creator.isEmpty())
        rebuilt.DataSet(QStringLiteral("creatoremail"), creator);
    rebuilt.DataSet(QStringLiteral("securitymessagesshow"),
                    DataGet(QStringLiteral("securitymessagesshow")) == QStringLiteral("0")
                        ? QStringLiteral("0")
                        : QStringLiteral("-1"));
    rebuilt.DataSet(QStringLiteral("readonly"),
                    ReadOnly() ? QStringLiteral("-1") : QStringLiteral("0"));

    const TJson &source = aJsonToInsert ? *aJsonToInsert : *this;
    const int n = Tx::intValue(source.DataGet(QStringLiteral("listcount")), 0);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const QString text = source.DataGet(key(i));
        if (text.trimmed().isEmpty())
            continue;
        TJson record(text);
        record.DataSet(QStringLiteral("id"), key(count));
        rebuilt.DataSet(key(count), record.JSonString());
        ++count;
    }
    rebuilt.DataSet(QStringLiteral("listcount"), key(count));

    const int m = Tx::intValue(DataGet(QStringLiteral("paramcount")), 0);
    rebuilt.DataSet(QStringLiteral("paramcount"), QString::number(m));
    for (int i = 0; i < m; ++i)
        rebuilt.DataSet(paramKey(i), DataGet(paramKey(i)));

    FData = std::make_unique<TJsonObject>(*rebuilt.JSONOBJECT());
    save();
}

int TMap::UpdateShortcut(const QString &aShortcutJsonString)
{
    TJson record(aShortcutJsonString);
    const QString id = record.DataGet(QStringLiteral("id"));
    const int count = ShortcutCount();
    const int position = Tx::intValue(id, -1);
    // An id that names no position would be dropped by the save: the record is new here.
    if (position < 0 || position >= count || id != key(position)) {
        record.DataSet(QStringLiteral("id"), key(count));
        DataSet(key(count), record.JSonString());
        DataSet(QStringLiteral("listcount"), key(count + 1));
        cleanupfileandsave();
        // The new record is the last one once the save has closed any gaps.
        return ShortcutCount() - 1;
    }

    // Where the record lands when the save closes the gaps before it.
    int finalPosition = 0;
    for (int i = 0; i < position; ++i) {
        if (!DataGet(key(i)).trimmed().isEmpty())
            ++finalPosition;
    }
    DataSet(id, aShortcutJsonString);
    cleanupfileandsave();
    return finalPosition;
}

void TMap::DeleteShortcut(const QString &aShortcutJsonString)
{
    const QString id = TJson(aShortcutJsonString).DataGet(QStringLiteral("id"));
    if (id != QStringLiteral("-1"))
        DataSet(id, QString());
    cleanupfileandsave();
}

int TMap::ShortcutCount() const { return Tx::intValue(DataGet(QStringLiteral("listcount")), 0); }

QString TMap::ShortcutText(int aPosition) const { return DataGet(key(aPosition)); }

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
        if (record.DataGet(QStringLiteral("shortcut"))
                .trimmed()
                .compare(wanted, Qt::CaseInsensitive)
            == 0)
            return record.DataGet(QStringLiteral("title"));
    }
    return QString();
}

void TMap::UpdateParams(const QString &aKeyCur, const QString &aParamJsonString)
{
    const int m = Tx::intValue(DataGet(QStringLiteral("paramcount")), 0);
    bool replaced = false;
    if (!aKeyCur.isEmpty()) {
        for (int i = 0; i < m && !replaced; ++i) {
            if (nameOf(DataGet(paramKey(i))) == aKeyCur) {
                DataSet(paramKey(i), aParamJsonString);
                replaced = true;
            }
        }
    }
    if (!replaced) {
        DataSet(paramKey(m), aParamJsonString);
        DataSet(QStringLiteral("paramcount"), QString::number(m + 1));
    }
    save();
}

void TMap::DeleteParam(const QString &aParamJsonString)
{
    const QString name = nameOf(aParamJsonString);
    const int m = Tx::intValue(DataGet(QStringLiteral("paramcount")), 0);
    QStringList kept;
    for (int i = 0; i < m; ++i) {
        const QString text = DataGet(paramKey(i));
        if (nameOf(text) != name)
            kept.append(text);
        DataRemove(paramKey(i));
    }
    for (int i = 0; i < kept.size(); ++i)
        DataSet(paramKey(i), kept.at(i));
    DataSet(QStringLiteral("paramcount"), QString::number(kept.size()));
    save();
}
