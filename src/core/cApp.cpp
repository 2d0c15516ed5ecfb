// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cJson.h"

#include <QFile>

namespace App {

namespace {

// The settings as far as they can be read: a damaged file keeps the pairs before its fault.
// damaged tells that the file exists but is not a whole settings record.
void loadSettings(const QString &path, TJson &settings, bool *damaged)
{
    *damaged = false;
    if (!Tx::fileExists(path))
        return;
    QString text;
    *damaged = FileUTF8::loadFromFile(path, text) != FileUTF8::LoadFromFile_OK
        || !settings.LoadReadablePairs(text);
}

} // namespace

QString SettingsFilePath()
{
    return Tx::getPath(Tx::getPath_::getPath_docs) + ProductName + QLatin1Char('.') + IniExtension;
}

QString TempPath()
{
    return Tx::checkPath(Tx::getPath(Tx::getPath_::getPath_docs) + QStringLiteral("temp"));
}

QString IniRead(const QString &aKey) { return IniRead(QStringList { aKey }).constFirst(); }

QStringList IniRead(const QStringList &aKeys)
{
    const QString path = SettingsFilePath();
    TJson settings;
    bool damaged = false;
    if (Tx::fileExists(path))
        loadSettings(path, settings, &damaged);
    // A file that cannot be made now is made by the next write, which says so if it fails.
    else
        static_cast<void>(settings.SaveToFile(path, QString()));
    QStringList values;
    values.reserve(aKeys.size());
    for (const QString &key : aKeys)
        values.append(settings.DataGet(key).trimmed());
    return values;
}

bool IniWrite(const QString &aKey, const QString &aValue) { return IniWrite({ { aKey, aValue } }); }

bool IniWrite(const QList<std::pair<QString, QString>> &aPairs)
{
    const QString path = SettingsFilePath();
    TJson settings;
    bool damaged = false;
    loadSettings(path, settings, &damaged);
    // What could not be read is kept aside, not overwritten: the newest damaged file wins.
    if (damaged) {
        const QString aside = path + QStringLiteral(".damaged");
        QFile::remove(aside);
        if (QFile::rename(path, aside))
            Tx::logadd(QStringLiteral("[cApp] IniWrite - damaged settings file kept as ") + aside);
        else
            Tx::logadd(QStringLiteral("[cApp] IniWrite - damaged settings file could not be kept "
                                      "aside: ")
                       + path);
    }
    for (const auto &[key, value] : aPairs)
        settings.DataSet(key.trimmed(), value.trimmed());
    if (settings.SaveToFile(path, QString()) == FileUTF8::WriteToFile_OK)
        return true;
    Tx::logadd(QStringLiteral("[cApp] IniWrite - the settings could not be saved: ") + path);
    return false;
}

QString UserEmail()
{
    const QString setting = IniRead(Setting::UserEmail);
    return setting.isEmpty() ? qEnvironmentVariable("EMAIL").trimmed() : setting;
}

} // namespace App
