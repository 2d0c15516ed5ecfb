// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cApp.h"
#include "core/cAppLastFiles.h"
#include "core/cAppSettings.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cJson.h"
#include "localization/cResources.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace App {

namespace {

// Creates a folder chain. False only when the system rejects the path itself; a folder
// that cannot be created for lack of rights is not an error here.
bool createFolderChain(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(path.toStdString(), error);
    return error != std::errc::filename_too_long && error != std::errc::invalid_argument
        && !path.contains(QChar(u'\0'));
}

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

int boot(QObject *aContext)
{
    if (!ResourcesCheck(aContext))
        return 1;

    QString defaultPath = IniRead(Setting::DefaultPath);
    const bool chosenNow = defaultPath.isEmpty();
    if (chosenNow)
        defaultPath = Tx::checkPath(Tx::getStdPath(Tx::getStdPath_::documents) + ProductName);

    if (chosenNow || !Tx::dirExists(defaultPath)) {
        if (!createFolderChain(defaultPath))
            return 1;
        if (chosenNow)
            IniWrite(Setting::DefaultPath, defaultPath);
    }

    const QString temp = TempPath();
    if (!Tx::dirExists(temp))
        Tx::mkpathPrivate(temp);

    const QString keepPrefix =
        QStringLiteral("file") + Tx::FormatDateInternalPattern(QDateTime::currentDateTime());
    const QDir tempDir(temp);
    const QStringList names = tempDir.entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names) {
        const bool listed =
            name.startsWith(QStringLiteral("file")) && name.indexOf(QLatin1Char('.'), 4) >= 0;
        if (listed && !name.startsWith(keepPrefix))
            Tx::fileDelete(tempDir.filePath(name));
    }
    return 0;
}

QString StartMapChoice(const QStringList &arguments)
{
    if (!arguments.isEmpty() && Tx::fileExists(arguments.first()))
        return arguments.first();

    QString candidate;
    switch (IniReadInt(Setting::BootOption)) {
    case 1:
        candidate = LastFilesFirst();
        break;
    case 2:
        candidate = IniRead(Setting::BootFullFilePath);
        break;
    default:
        break;
    }
    return !candidate.isEmpty() && Tx::fileExists(candidate) ? candidate : QString();
}

QString UserEmail()
{
    const QString setting = IniRead(Setting::UserEmail);
    return setting.isEmpty() ? qEnvironmentVariable("EMAIL").trimmed() : setting;
}

} // namespace App
