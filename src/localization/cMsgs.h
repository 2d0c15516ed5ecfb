// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// One message file: interface texts by number. A failed load reports its error text
// instead of raising it; the table is never filled from a file that failed the checks.
class TMsgs
{
public:
    enum LoadFromFile_ { LoadFromFile_OK, CantLoadFile };

    // The highest message number a file may define; the table is sized by it.
    static constexpr int MaxMessageNumber = 99999;

    TMsgs() = default;
    // A catalogue loaded from aFullFilePath, or null with the error in aError.
    static std::unique_ptr<TMsgs> Create(const QString &aFullFilePath, QString *aError);

    QString Msg(int Id) const;
    LoadFromFile_ LoadFromFile(const QString &fullFilePath, QString *aError);
    // Empties the table and loads the file again; false with the error when that fails.
    bool Refresh(QString *aError);

    QString LanguageId() const { return FLanguageId; }
    QString fullFilePath() const { return FFullFilePath; }

private:
    QStringList FMsgs;
    QString FLanguageId;
    QString FFullFilePath;
};
