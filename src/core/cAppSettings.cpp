// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cAppSettings.h"

#include "core/cApp.h"
#include "core/cTx.h"

namespace App {

namespace {

struct Entry
{
    const char *key;
    const char *defaultValue;
};

// In the order of the enumeration. The window's size defaults to the commands, the recent
// maps and one column of shortcuts.
constexpr Entry Table[] = {
    { "LanguageId", "" },
    { "compliance", "" },
    { "transparent", "0" },
    { "width", "860" },
    { "height", "790" },
    { "left", "0" },
    { "top", "0" },
    { "defaultpath", "" },
    { "bootoption", "0" },
    { "bootfullfilepath", "" },
    { "resources_version", "" },
    { "serviceurl", "" },
    { "useremail", "" },
    { "lastopenpath", "" },
    { "newsid", "0" },
};

const Entry &entry(Setting aSetting) { return Table[int(aSetting)]; }

QString orDefault(const QString &aValue, Setting aSetting)
{
    return aValue.isEmpty() ? QString::fromLatin1(entry(aSetting).defaultValue) : aValue;
}

} // namespace

QString SettingKey(Setting aSetting) { return QString::fromLatin1(entry(aSetting).key); }

QString IniRead(Setting aSetting) { return orDefault(IniRead(SettingKey(aSetting)), aSetting); }

QStringList IniRead(const QList<Setting> &aSettings)
{
    QStringList keys;
    for (Setting setting : aSettings)
        keys.append(SettingKey(setting));
    QStringList values = IniRead(keys);
    for (qsizetype i = 0; i < values.size(); ++i)
        values[i] = orDefault(values.at(i), aSettings.at(i));
    return values;
}

int IniReadInt(Setting aSetting)
{
    return Tx::intValue(IniRead(aSetting),
                        Tx::intValue(QString::fromLatin1(entry(aSetting).defaultValue), 0));
}

bool IniWrite(Setting aSetting, const QString &aValue)
{
    return IniWrite(SettingKey(aSetting), aValue);
}

} // namespace App
