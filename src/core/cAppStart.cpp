// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start: apart from the settings, so that the command-line tools, which only read
// them, do not bring in the resources, the network and the archive libraries.
#include "core/cApp.h"
#include "core/cAppLastFiles.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "localization/cResources.h"

#include <QDateTime>
#include <QDir>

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

} // namespace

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

} // namespace App
