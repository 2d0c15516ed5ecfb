// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/cParameters.h"

#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "localization/cLanguages.h"

#include <QDir>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace App {

namespace {

struct MapParameter
{
    QString name;
    QString value;
};

QList<MapParameter> mapParameters()
{
    QList<MapParameter> parameters;
    const TMap *map = CurrentMap();
    if (!map)
        return parameters;
    const int count = Tx::intValue(map->DataGet(QStringLiteral("paramcount")), 0);
    for (int i = 0; i < count; ++i) {
        const TJson record(map->DataGet(QLatin1Char('p') + QString::number(i)));
        parameters.append(
            { record.DataGet(QStringLiteral("name")), record.DataGet(QStringLiteral("value")) });
    }
    return parameters;
}

QString firstValue(const QList<MapParameter> &parameters, const QString &name)
{
    for (const MapParameter &parameter : parameters) {
        if (parameter.name == name)
            return parameter.value;
    }
    return QString();
}

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

QString tempFolder()
{
    for (const char *name : { "TMP", "TMPDIR", "TEMP" }) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("/tmp");
}

QString standard(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString userFolderName()
{
    const QStringList parts =
        Tx::checkPath(standard(QStandardPaths::DocumentsLocation)).split(QLatin1Char('/'));
    return parts.size() > 2 ? parts.at(2) : QString();
}

// The placeholders whose values ParametersInsert turns back into names, in that order.
const QStringList insertOrder = {
    QStringLiteral("{DOWNLOADSPATH}"),
    QStringLiteral("{SHAREDDOWNLOADSPATH}"),
    QStringLiteral("{TEMPPATH}"),
    QStringLiteral("{CACHEPATH}"),
    QStringLiteral("{HOMEPATH}"),
    QStringLiteral("{DESKTOPPATH}"),
    QStringLiteral("{PICTURESPATH}"),
    QStringLiteral("{SHAREDPICTURESPATH}"),
    QStringLiteral("{CAMERAPATH}"),
    QStringLiteral("{SHAREDCAMERAPATH}"),
    QStringLiteral("{MUSICPATH}"),
    QStringLiteral("{SHAREDMUSICPATH}"),
    QStringLiteral("{MOVIESPATH}"),
    QStringLiteral("{SHAREDMOVIESPATH}"),
    QStringLiteral("{ALARMSPATH}"),
    QStringLiteral("{SHAREDALARMSPATH}"),
    QStringLiteral("{RINGTONESPATH}"),
    QStringLiteral("{SHAREDRINGTONESPATH}"),
    QStringLiteral("{DOCUMENTSPATH}"),
    QStringLiteral("{SHAREDDOCUMENTSPATH}"),
    QStringLiteral("{PUBLICPATH}"),
    QStringLiteral("{PATHSEPARATOR}"),
    QStringLiteral("{OS}"),
};

} // namespace

QStringList ParametersGlobalNameList()
{
    // Built once: tiles check their title and details against it.
    static const QStringList names = { QStringLiteral("{OS}"),
                                       QStringLiteral("{LANG}"),
                                       QStringLiteral("{PATHSEPARATOR}"),
                                       QStringLiteral("{HOMEPATH}"),
                                       QStringLiteral("{DESKTOPPATH}"),
                                       QStringLiteral("{TEMPPATH}"),
                                       QStringLiteral("{CACHEPATH}"),
                                       QStringLiteral("{DOCUMENTSPATH}"),
                                       QStringLiteral("{SHAREDDOCUMENTSPATH}"),
                                       QStringLiteral("{PUBLICPATH}"),
                                       QStringLiteral("{DOWNLOADSPATH}"),
                                       QStringLiteral("{SHAREDDOWNLOADSPATH}"),
                                       QStringLiteral("{PICTURESPATH}"),
                                       QStringLiteral("{SHAREDPICTURESPATH}"),
                                       QStringLiteral("{CAMERAPATH}"),
                                       QStringLiteral("{SHAREDCAMERAPATH}"),
                                       QStringLiteral("{MUSICPATH}"),
                                       QStringLiteral("{SHAREDMUSICPATH}"),
                                       QStringLiteral("{MOVIESPATH}"),
                                       QStringLiteral("{SHAREDMOVIESPATH}"),
                                       QStringLiteral("{ALARMSPATH}"),
                                       QStringLiteral("{SHAREDALARMSPATH}"),
                                       QStringLiteral("{RINGTONESPATH}"),
                                       QStringLiteral("{SHAREDRINGTONESPATH}"),
                                       QStringLiteral("{USERFOLDERNAME}") };
    return names;
}

QStringList ParametersMapNameList()
{
    QStringList names;
    for (const MapParameter &parameter : mapParameters())
        names.append(parameter.name);
    return names;
}

QString ParametersMapText()
{
    QString text;
    for (const MapParameter &parameter : mapParameters())
        text += parameter.name + QLatin1Char('\t') + parameter.value + QLatin1Char('\n');
    return text;
}

QString ParametersMapGetValueFromName(const QString &aName)
{
    return firstValue(mapParameters(), aName);
}

QString ParametersGlobalGetValueFromName(const QString &aKey, const QString &)
{
    const QString key = aKey.trimmed().toUpper();
    if (key == QStringLiteral("{OS}"))
        return Tx::OSName();
    if (key == QStringLiteral("{LANG}"))
        return msg(4);
    if (key == QStringLiteral("{PATHSEPARATOR}"))
        return QStringLiteral("/");
    if (key == QStringLiteral("{HOMEPATH}"))
        return homeFolder();
    if (key == QStringLiteral("{DESKTOPPATH}"))
        return standard(QStandardPaths::DesktopLocation);
    if (key == QStringLiteral("{TEMPPATH}"))
        return tempFolder();
    if (key == QStringLiteral("{CACHEPATH}"))
        return standard(QStandardPaths::GenericCacheLocation);
    if (key == QStringLiteral("{DOCUMENTSPATH}"))
        return standard(QStandardPaths::DocumentsLocation);
    if (key == QStringLiteral("{DOWNLOADSPATH}"))
        return standard(QStandardPaths::DownloadLocation);
    if (key == QStringLiteral("{PICTURESPATH}") || key == QStringLiteral("{CAMERAPATH}"))
        return standard(QStandardPaths::PicturesLocation);
    if (key == QStringLiteral("{MUSICPATH}") || key == QStringLiteral("{ALARMSPATH}")
        || key == QStringLiteral("{RINGTONESPATH}"))
        return standard(QStandardPaths::MusicLocation);
    if (key == QStringLiteral("{MOVIESPATH}"))
        return standard(QStandardPaths::MoviesLocation);
    if (key == QStringLiteral("{USERFOLDERNAME}"))
        return userFolderName();
    if (key.startsWith(QStringLiteral("{SHARED")) || key == QStringLiteral("{PUBLICPATH}")) {
        if (ParametersGlobalNameList().contains(key))
            return standard(QStandardPaths::PublicShareLocation);
    }
    return QString();
}

bool ParameterExists(const QString &aText)
{
    const auto occurs = [&aText](const QString &name) {
        return !name.isEmpty() && aText.contains(name);
    };
    const QStringList mapNames = ParametersMapNameList();
    if (std::any_of(mapNames.cbegin(), mapNames.cend(), occurs))
        return true;
    // Every global name is braced: a text without "{" holds none of them.
    if (!aText.contains(QLatin1Char('{')))
        return false;
    const QStringList globalNames = ParametersGlobalNameList();
    return std::any_of(globalNames.cbegin(), globalNames.cend(), occurs);
}

QString ParametersApply(const QString &aText)
{
    // Most texts hold no placeholder: they are given back without a pass over every name.
    if (!ParameterExists(aText))
        return aText;
    QString result = aText;
    const QList<MapParameter> parameters = mapParameters();
    for (const MapParameter &parameter : parameters) {
        if (!parameter.name.isEmpty() && aText.contains(parameter.name))
            result.replace(parameter.name, firstValue(parameters, parameter.name));
    }
    for (const QString &name : ParametersGlobalNameList()) {
        if (aText.contains(name))
            result.replace(name, ParametersGlobalGetValueFromName(name, QString()));
    }
    return result;
}

QString ParametersInsert(const QString &aText)
{
    QString result = aText;
    const QList<MapParameter> parameters = mapParameters();
    for (const MapParameter &parameter : parameters) {
        const QString value = firstValue(parameters, parameter.name);
        if (!value.isEmpty() && result.contains(value))
            result.replace(value, parameter.name);
    }
    for (const QString &name : insertOrder) {
        const QString value = ParametersGlobalGetValueFromName(name, QString());
        if (!value.isEmpty())
            result.replace(value, name);
    }
    return result;
}

} // namespace App
