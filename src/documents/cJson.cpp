// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cJson.h"

#include "core/cFileUTF8.h"
#include "core/cFileUTF8Writer.h"
#include "core/cTx.h"
#include "documents/cJsonParser.h"
#include "documents/cJsonWriter.h"
#include "documents/cScrambler.h"
#include "documents/cTxCrypt.h"

#include <QFileInfo>

namespace {

// A substring test: the word anywhere in the options selects the scrambled form.
bool isCrypted(const QString &options) { return options.contains(QStringLiteral("crypted")); }

} // namespace

TJson::TJson()
    : FData(std::make_unique<TJsonObject>())
{ }

TJson::TJson(const QString &aJsonString)
    : TJson()
{
    // One pair of enclosing brackets is dropped: "[{...}]" loads the object "{...}". A text that
    // does not parse leaves the record empty.
    if (aJsonString.startsWith(QLatin1Char('[')) && aJsonString.endsWith(QLatin1Char(']')))
        LoadFromString(aJsonString.sliced(1, aJsonString.size() - 2));
    else
        LoadFromString(aJsonString);
}

// FData stays null here. Every method below checks it, so such a record reads as empty until
// DataSet or a load creates an object.
TJson::TJson(WithoutObject) { }

TJson::~TJson() = default;

void TJson::DataSet(const QString &aKey, const QString &aValue)
{
    if (!FData)
        FData = std::make_unique<TJsonObject>();
    // A key that exists is moved to the end, so the text form lists pairs in the order they were
    // last set.
    FData->set(TJsonObject::normaliseKey(aKey), TJsonValue { TJsonValue::String, aValue });
}

QString TJson::DataGet(const QString &aPath) const
{
    const TJsonValue *value = DataGetJSonValue(aPath);
    // A missing key gives the same empty text as a key set to ""; DataGetJSonValue tells them
    // apart.
    return value ? value->readable() : QString();
}

QString TJson::DataGet(const TJson *aStore, const QString &aPath)
{
    return aStore ? aStore->DataGet(aPath) : QString();
}

const TJsonValue *TJson::DataGetJSonValue(const QString &aPath) const
{
    return FData ? FData->value(TJsonObject::normaliseKey(aPath)) : nullptr;
}

void TJson::DataRemove(const QString &key)
{
    if (FData)
        FData->remove(TJsonObject::normaliseKey(key));
}

void TJson::Clear()
{
    if (FData)
        FData->clear();
}

int TJson::Count() const { return FData ? FData->count() : 0; }

QString TJson::JSonString() const
{
    // The compact form, with pairs joined by "," alone; the plain file form joins them with ",\n".
    return FData ? JsonWriter::objectText(*FData, u",") : QString();
}

void TJson::WriteJSonString(const std::function<void(QStringView)> &sink) const
{
    if (FData)
        JsonWriter::writeObject(*FData, u",", sink);
}

QString TJson::FromPairs(std::initializer_list<std::pair<QString, QString>> aPairs)
{
    TJson record;
    for (const auto &[key, value] : aPairs)
        record.DataSet(key, value);
    // Keys are normalised: a repeated key keeps its last value, at the position where it was last
    // set.
    return record.JSonString();
}

QString TJson::SavePath(const QString &aFullFilePath)
{
    const QFileInfo info(aFullFilePath);
    const QString suffix = info.suffix().trimmed();
    // "map." keeps its dot: the file saved is the file that was loaded.
    const bool dotted = info.fileName().contains(QLatin1Char('.'));
    // One separator between parts, also where the folder is "/" or was given with "//":
    // the same file, named the same way wherever it is shown.
    QString folder = info.path().trimmed();
    // A loop, because one pass leaves "//" from "///": "a///b" becomes "a//b" and then "a/b".
    while (folder.contains(QLatin1String("//")))
        folder.replace(QLatin1String("//"), QLatin1String("/"));
    // "/data//maps/Notes.map" gives "/data/maps/Notes.map"; "Notes" stays without a dot, and
    // "Notes." keeps its dot with an empty extension.
    return Tx::checkPath(folder) + info.completeBaseName().trimmed()
        + (dotted ? QLatin1Char('.') + suffix : QString());
}

int TJson::SaveToFile(const QString &aFullFilePath, const QString &aOptions,
                      QByteArray *aDigest) const
{
    TFileUTF8Writer writer(SavePath(aFullFilePath), true);
    if (const int opened = writer.open(); opened != FileUTF8::WriteToFile_OK)
        return opened;
    if (FData && !isCrypted(aOptions)) {
        JsonWriter::writeObject(*FData, u",\n", [&](QStringView chunk) { writer.write(chunk); });
    } else if (FData) {
        // Scrambling drops the line feeds of the file form again, so they are left out here.
        TScrambler scrambler;
        // Each chunk is escaped and scrambled as it comes, so the whole text is never built;
        // finish writes whatever the scrambler still holds.
        JsonWriter::writeObject(*FData, u",", [&](QStringView chunk) {
            writer.write(scrambler.feed(JsonWriter::escapeAstral(chunk)));
        });
        writer.write(scrambler.finish());
    }
    if (aDigest)
        *aDigest = writer.digest();
    return writer.commit();
}

int TJson::LoadFromFile(const QString &aFullFilePath, const QString &aOptions)
{
    QString text;
    // Only a failed read gives 1, and the record is then left as it was. A text that is no valid
    // JSON still returns 0 and leaves the record empty.
    if (FileUTF8::loadFromFile(aFullFilePath, text) != FileUTF8::LoadFromFile_OK)
        return 1;
    if (isCrypted(aOptions))
        LoadFromScrambledChecked(std::move(text));
    else
        LoadFromString(text);
    return 0;
}

void TJson::LoadFromString(const QString &aJsonString) { LoadFromStringChecked(aJsonString); }

bool TJson::LoadFromStringChecked(const QString &aJsonString)
{
    // A fresh object first: a failed parse leaves the record empty rather than holding the old
    // pairs.
    FData = std::make_unique<TJsonObject>();
    return JsonParser::parseObject(aJsonString, *FData);
}

bool TJson::LoadFromScrambledChecked(QString aScrambled)
{
    // Each form is let go of once the next exists: a large map is held about once at a time.
    QByteArray utf8 = Tx::UnCrypt(std::move(aScrambled)).toUtf8();
    FData = std::make_unique<TJsonObject>();
    return JsonParser::parseObject(std::move(utf8), *FData);
}

bool TJson::LoadFromScrambledFile(QByteArray aBytes)
{
    if (aBytes.startsWith(FileUTF8::ByteOrderMark))
        aBytes.remove(0, qsizetype(qstrlen(FileUTF8::ByteOrderMark)));
    // A large map is then never held as UTF-16 text besides its bytes.
    if (!Tx::UnCryptUtf8(aBytes))
        return LoadFromScrambledChecked(Tx::fromUtf8Exact(aBytes));
    FData = std::make_unique<TJsonObject>();
    return JsonParser::parseObject(std::move(aBytes), *FData);
}

bool TJson::LoadReadablePairs(const QString &aJsonString)
{
    FData = std::make_unique<TJsonObject>();
    return JsonParser::parseReadablePairs(aJsonString, *FData);
}

void TJson::LoadFromJSONValue(const TJsonObject &JSON)
{
    // The record gets a copy of its own; later changes to either object do not reach the other.
    FData = std::make_unique<TJsonObject>(JSON);
}
