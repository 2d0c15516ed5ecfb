// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace App {

// Every setting Keyloft reads or writes by name, each with its key in the settings file and
// its default; the recent maps (lastfile0, lastfile1, ...) are the recent-files list's own.
enum class Setting {
    LanguageId,
    Compliance,
    Transparent,
    Width,
    Height,
    Left,
    Top,
    DefaultPath,
    BootOption,
    BootFullFilePath,
    ResourcesVersion,
    ServiceUrl,
    UserEmail,
    LastOpenPath,
    NewsId,
};

QString SettingKey(Setting aSetting);

// The stored value, trimmed, or the setting's default when none is stored.
QString IniRead(Setting aSetting);
// Several from one read of the file, in the order asked.
QStringList IniRead(const QList<Setting> &aSettings);
// As a number: the default when the stored value is none or no number.
int IniReadInt(Setting aSetting);
bool IniWrite(Setting aSetting, const QString &aValue);

} // namespace App
