// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The keys a map file holds, in its own spelling: a misspelt key reads as an absent one and
// silently switches a flag off, so every reader and writer names them from here.

// A flag's stored values.
namespace RecordFlag {

inline const QString On = QStringLiteral("-1");
inline const QString Off = QStringLiteral("0");

} // namespace RecordFlag

// The map's own keys. Beside them the map holds its shortcut records under "0", "1"... and
// its parameters under "p0", "p1"...
namespace MapKey {

inline const QString Version = QStringLiteral("version");
// The password's stored form; absent for none.
inline const QString Password = QStringLiteral("password");
inline const QString PasswordCreator = QStringLiteral("passwordcreator");
inline const QString CreatorEmail = QStringLiteral("creatoremail");
// Flags.
inline const QString SecurityMessagesShow = QStringLiteral("securitymessagesshow");
inline const QString ReadOnly = QStringLiteral("readonly");
// How many shortcut records and parameters follow.
inline const QString ListCount = QStringLiteral("listcount");
inline const QString ParamCount = QStringLiteral("paramcount");

// The key of the shortcut record at a position.
inline QString Shortcut(int aPosition) { return QString::number(aPosition); }
// The key of the parameter at a position.
inline QString Param(int aPosition) { return QLatin1Char('p') + QString::number(aPosition); }

} // namespace MapKey

// A parameter record's keys.
namespace ParamKey {

inline const QString Name = QStringLiteral("name");
inline const QString Value = QStringLiteral("value");

} // namespace ParamKey

// A shortcut record's keys, in the order the shortcut editor writes them.
namespace ShortcutKey {

// The record's position in the map, or -1 for a record not stored yet.
inline const QString Id = QStringLiteral("id");
inline const QString Title = QStringLiteral("title");
inline const QString Details = QStringLiteral("details");
inline const QString WithSeparator = QStringLiteral("withseparator");
inline const QString IsSeparator = QStringLiteral("isseparator");
inline const QString NewColumn = QStringLiteral("newcolumn");
inline const QString ConfirmationDialog = QStringLiteral("confirmationdialog");
inline const QString ColorAuto = QStringLiteral("colorauto");
inline const QString ColorManual = QStringLiteral("colormanual");
inline const QString ColorFinal = QStringLiteral("colorfinal");
inline const QString ClipboardPasteDo = QStringLiteral("clipboardpastedo");
inline const QString ClipboardPasteText = QStringLiteral("clipboardpastetext");
inline const QString OpenDo = QStringLiteral("opendo");
// The targets, separated by ";".
inline const QString Open = QStringLiteral("open");
inline const QString OpenAppOpening = QStringLiteral("openappopening");
inline const QString OpenAppFullFilePath = QStringLiteral("openappfullfilepath");
inline const QString LocalFileExecuteInBash = QStringLiteral("localfileexecuteinbash");
inline const QString LocalFileContent = QStringLiteral("localfilecontent");
inline const QString LocalFileExtension = QStringLiteral("localfileextension");
inline const QString LocalFileNoBom = QStringLiteral("localfilenobom");
inline const QString LocalFileAppOpening = QStringLiteral("localfileappopening");
inline const QString LocalFileAppFullFilePath = QStringLiteral("localfileappfullfilepath");
inline const QString ShowInfo = QStringLiteral("showinfo");
inline const QString ShowInfoContent = QStringLiteral("showinfocontent");
inline const QString AfterActionNothing = QStringLiteral("afteractionnothing");
// Spelled so in every stored map.
inline const QString AfterActionMinimize = QStringLiteral("afteractioninimize");
inline const QString AfterActionClose = QStringLiteral("afteractionclose");
// The key combination, as the key names spell it.
inline const QString Shortcut = QStringLiteral("shortcut");
// Read only: the security question at a click. No editor writes it; a record may carry it.
inline const QString ExecuteInBash = QStringLiteral("executeinbash");

} // namespace ShortcutKey
