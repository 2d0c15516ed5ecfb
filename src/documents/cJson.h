// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/cJsonObject.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// A flat record of named text values kept as a JSON object, with a fixed text form and a
// file form that may be scrambled. Keys are case-insensitive and blank-insensitive.
class TJson
{
public:
    TJson();
    explicit TJson(const QString &aJsonString);
    TJson(const TJson &) = delete;
    TJson &operator=(const TJson &) = delete;
    virtual ~TJson();

    void DataSet(const QString &aKey, const QString &aValue);
    QString DataGet(const QString &aPath) const;
    // Reads through a store that may not exist.
    static QString DataGet(const TJson *aStore, const QString &aPath);
    const TJsonValue *DataGetJSonValue(const QString &aPath) const;
    void DataRemove(const QString &key);
    void Clear();

    int Count() const;
    const TJsonObject *JSONOBJECT() const { return FData.get(); }

    QString JSonString() const;
    // The same text handed to sink in pieces, so that a large record is never held twice.
    void WriteJSonString(const std::function<void(QStringView)> &sink) const;

    // The text of a record holding the pairs in their order.
    static QString FromPairs(std::initializer_list<std::pair<QString, QString>> aPairs);
    // The path a save writes to: blanks around the folder, name and extension dropped.
    static QString SavePath(const QString &aFullFilePath);
    // A FileUTF8::WriteToFile_ code: a failed save must be looked at. aDigest, when given,
    // receives the SHA-256 of the bytes written.
    [[nodiscard]] int SaveToFile(const QString &aFullFilePath, const QString &aOptions,
                                 QByteArray *aDigest = nullptr) const;
    int LoadFromFile(const QString &aFullFilePath, const QString &aOptions);
    void LoadFromString(const QString &aJsonString);
    void LoadFromJSONValue(const TJsonObject &JSON);
    // As LoadFromString, and tells whether the text was exactly one valid JSON object.
    bool LoadFromStringChecked(const QString &aJsonString);
    // As LoadFromStringChecked, on the scrambled file form.
    bool LoadFromScrambledChecked(QString aScrambled);
    // The same on a scrambled file's bytes, unscrambled where they lie when they allow it.
    bool LoadFromScrambledFile(QByteArray aBytes);
    // As LoadFromStringChecked, but a damaged text keeps the pairs before its first fault.
    bool LoadReadablePairs(const QString &aJsonString);

protected:
    struct WithoutObject
    {
    };
    explicit TJson(WithoutObject);

    std::unique_ptr<TJsonObject> FData;
};
