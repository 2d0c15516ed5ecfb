// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/cParameters.h"

#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace App {

namespace {

// One user parameter of the open map, as a name and the value that replaces it.
struct MapParameter
{
    QString name;
    QString value;
};

// Reads the open map's parameters in their stored order: the count under ParamCount (falling back
// to 0), then each Param(i) record as JSON. With no open map the list is empty, so every caller
// then works on global placeholders only.
QList<MapParameter> mapParameters()
{
    QList<MapParameter> parameters;
    const TMap *map = CurrentMap();
    if (!map)
        return parameters;
    const int count = Tx::intValue(map->DataGet(MapKey::ParamCount), 0);
    for (int i = 0; i < count; ++i) {
        const TJson record(map->DataGet(MapKey::Param(i)));
        parameters.append({ record.DataGet(ParamKey::Name), record.DataGet(ParamKey::Value) });
    }
    return parameters;
}

// The first entry with that name wins, so when a map holds duplicate names, the later values are
// never used. Gives the empty text when no name matches.
QString firstValue(const QList<MapParameter> &parameters, const QString &name)
{
    for (const MapParameter &parameter : parameters) {
        if (parameter.name == name)
            return parameter.value;
    }
    return QString();
}

// HOME comes first; when it is unset or empty, the home folder comes from the password entry of
// the current user. When neither exists, the result is the empty text.
QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

// TMP, TMPDIR and TEMP are tried in that order, and the first one that is not empty wins; "/tmp"
// is used when all three are unset.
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

// Takes the third part of the documents path split on "/". For example, "/home/user/Documents"
// splits into "", "home", "user" and "Documents", which gives "user". A path with fewer than three
// parts gives the empty text.
QString userFolderName()
{
    const QStringList parts =
        Tx::checkPath(standard(QStandardPaths::DocumentsLocation)).split(QLatin1Char('/'));
    return parts.size() > 2 ? parts.at(2) : QString();
}

// One value for {PUBLICPATH} and for every {SHARED...} placeholder.
QString publicShare() { return standard(QStandardPaths::PublicShareLocation); }

struct GlobalPlaceholder
{
    QString name;
    QString (*value)();
    // Where ParametersInsert turns the value back into the name, from 1; 0: never. A value
    // that begins another one (the home folder begins the downloads folder) comes after it,
    // and the separator and the system's name come last, once every path is a name.
    int insertRank;
    // Offered in the map settings. The phone's folders and the shared copies of the user's
    // folders mean nothing here: they stand in for others and only keep shared maps working.
    bool listed;
};

// In the order the map settings show them and ParametersApply applies them.
const QList<GlobalPlaceholder> &globalPlaceholders()
{
    using L = QStandardPaths;
    // The table is built once, but each value is a function that is called on every use, so a path
    // that changes in the environment is read anew each time.
    static const QList<GlobalPlaceholder> placeholders = {
        { QStringLiteral("{OS}"), [] { return Tx::OSName(); }, 23, true },
        { QStringLiteral("{LANG}"), [] { return msg(Msg::LanguageCode); }, 0, true },
        { QStringLiteral("{PATHSEPARATOR}"), [] { return QStringLiteral("/"); }, 22, true },
        { QStringLiteral("{HOMEPATH}"), homeFolder, 5, true },
        { QStringLiteral("{DESKTOPPATH}"), [] { return standard(L::DesktopLocation); }, 6, true },
        { QStringLiteral("{TEMPPATH}"), tempFolder, 3, true },
        { QStringLiteral("{CACHEPATH}"), [] { return standard(L::GenericCacheLocation); }, 4,
          true },
        { QStringLiteral("{DOCUMENTSPATH}"), [] { return standard(L::DocumentsLocation); }, 19,
          true },
        { QStringLiteral("{SHAREDDOCUMENTSPATH}"), publicShare, 20, false },
        { QStringLiteral("{PUBLICPATH}"), publicShare, 21, true },
        { QStringLiteral("{DOWNLOADSPATH}"), [] { return standard(L::DownloadLocation); }, 1,
          true },
        { QStringLiteral("{SHAREDDOWNLOADSPATH}"), publicShare, 2, false },
        { QStringLiteral("{PICTURESPATH}"), [] { return standard(L::PicturesLocation); }, 7, true },
        { QStringLiteral("{SHAREDPICTURESPATH}"), publicShare, 8, false },
        { QStringLiteral("{CAMERAPATH}"), [] { return standard(L::PicturesLocation); }, 9, false },
        { QStringLiteral("{SHAREDCAMERAPATH}"), publicShare, 10, false },
        { QStringLiteral("{MUSICPATH}"), [] { return standard(L::MusicLocation); }, 11, true },
        { QStringLiteral("{SHAREDMUSICPATH}"), publicShare, 12, false },
        { QStringLiteral("{MOVIESPATH}"), [] { return standard(L::MoviesLocation); }, 13, true },
        { QStringLiteral("{SHAREDMOVIESPATH}"), publicShare, 14, false },
        { QStringLiteral("{ALARMSPATH}"), [] { return standard(L::MusicLocation); }, 15, false },
        { QStringLiteral("{SHAREDALARMSPATH}"), publicShare, 16, false },
        { QStringLiteral("{RINGTONESPATH}"), [] { return standard(L::MusicLocation); }, 17, false },
        { QStringLiteral("{SHAREDRINGTONESPATH}"), publicShare, 18, false },
        { QStringLiteral("{USERFOLDERNAME}"), userFolderName, 0, true },
    };
    return placeholders;
}

// The placeholders ParametersInsert turns back into names, in that order.
const QList<GlobalPlaceholder> &insertOrder()
{
    // Only placeholders with a rank above 0 are kept, so {LANG} and {USERFOLDERNAME} are never
    // inserted back. The ranks 1 to 23 are distinct, so the order is fixed. For example, downloads
    // (1) comes before home (5), so "/home/user/Downloads/a" becomes "{DOWNLOADSPATH}/a", not
    // "{HOMEPATH}/Downloads/a". Where several placeholders share a value, the lowest rank takes
    // it: a public share path becomes {SHAREDDOWNLOADSPATH}, and the pictures folder becomes
    // {PICTURESPATH} rather than {CAMERAPATH}.
    static const QList<GlobalPlaceholder> inserted = [] {
        QList<GlobalPlaceholder> list;
        for (const GlobalPlaceholder &placeholder : globalPlaceholders()) {
            if (placeholder.insertRank > 0)
                list.append(placeholder);
        }
        std::sort(list.begin(), list.end(),
                  [](const auto &a, const auto &b) { return a.insertRank < b.insertRank; });
        return list;
    }();
    return inserted;
}

} // namespace

// Holds every name in table order, listed or not.
QStringList ParametersGlobalNameList()
{
    // Built once: tiles check their title and details against it.
    static const QStringList names = [] {
        QStringList list;
        for (const GlobalPlaceholder &placeholder : globalPlaceholders())
            list.append(placeholder.name);
        return list;
    }();
    return names;
}

// Rebuilt on every call; it holds only the names the map settings offer.
QStringList ParametersGlobalListedNameList()
{
    QStringList names;
    for (const GlobalPlaceholder &placeholder : globalPlaceholders()) {
        if (placeholder.listed)
            names.append(placeholder.name);
    }
    return names;
}

QStringList ParametersMapNameList()
{
    QStringList names;
    for (const MapParameter &parameter : mapParameters())
        names.append(parameter.name);
    return names;
}

// Gives one line per parameter, as name, tab and value, in stored order. With no open map, or no
// parameters, it is the empty text.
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

// The name is trimmed and upper-cased first, so " {homepath}" matches {HOMEPATH}. The second
// argument is ignored. An unknown name gives the empty text.
QString ParametersGlobalGetValueFromName(const QString &aKey, const QString &)
{
    const QString key = aKey.trimmed().toUpper();
    for (const GlobalPlaceholder &placeholder : globalPlaceholders()) {
        if (placeholder.name == key)
            return placeholder.value();
    }
    return QString();
}

// Empty names are skipped because every text contains the empty string. Map names are tested
// before the brace check because they need not be braced.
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
    // Map parameters are replaced before global ones. The test for each name runs on the original
    // aText, not on result, so a name brought in only by an earlier replacement stays as it is.
    QString result = aText;
    const QList<MapParameter> parameters = mapParameters();
    for (const MapParameter &parameter : parameters) {
        if (!parameter.name.isEmpty() && aText.contains(parameter.name))
            result.replace(parameter.name, firstValue(parameters, parameter.name));
    }
    for (const GlobalPlaceholder &placeholder : globalPlaceholders()) {
        if (aText.contains(placeholder.name))
            result.replace(placeholder.name, placeholder.value());
    }
    return result;
}

// Map values are turned back into their names first, then global values in insertOrder.
QString ParametersInsert(const QString &aText)
{
    QString result = aText;
    const QList<MapParameter> parameters = mapParameters();
    for (const MapParameter &parameter : parameters) {
        // With duplicate names, each entry maps the first value back. Empty values are skipped,
        // because replacing the empty string would put the name between every pair of characters.
        const QString value = firstValue(parameters, parameter.name);
        if (!value.isEmpty() && result.contains(value))
            result.replace(value, parameter.name);
    }
    for (const GlobalPlaceholder &placeholder : insertOrder()) {
        // A location the system does not provide yields the empty text, and such a value is
        // skipped for the same reason.
        const QString value = placeholder.value();
        if (!value.isEmpty())
            result.replace(value, placeholder.name);
    }
    return result;
}

} // namespace App
