// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <utility>

class QObject;

// Application-wide services: start-up, the settings store and the program's constants.
namespace App {

inline const QString ProductName = QStringLiteral("Keyloft");
inline const QString ProductVersion = QStringLiteral(KEYLOFT_VERSION);
inline const QString IniExtension = QStringLiteral("ini");
inline const QString MapExtension = QStringLiteral("keyloft");
inline const QString MessageExtension = QStringLiteral("keyloft-gui");
inline constexpr int LastFilesMax = 10;

QString SettingsFilePath();
QString TempPath();

QString IniRead(const QString &aKey);
// Several settings from one read of the file, in the order asked.
QStringList IniRead(const QStringList &aKeys);
// False when the settings file could not be written; it then stays as it was.
bool IniWrite(const QString &aKey, const QString &aValue);
// Several settings in one rewrite of the file, in order.
bool IniWrite(const QList<std::pair<QString, QString>> &aPairs);
// Sizes of the interface that never change: a tile, its title line, a text button.
inline constexpr int StdWidth = 265;
inline constexpr int StdHeight = 50;
inline constexpr int TitleHeight = 30;
inline constexpr int BtnStdWidth = 100;
inline constexpr int BtnStdHeight = 40;

// 0: start-up may go on; 1: it must stop.
// With texts installed, the service is asked in the background while aContext lives.
int boot(QObject *aContext = nullptr);
// The map to open at start from the command-line arguments (without the program name)
// and the settings, or the empty text for none.
QString StartMapChoice(const QStringList &arguments);

// The current user's e-mail address: setting useremail, else $EMAIL, else empty.
QString UserEmail();

} // namespace App
