// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numbers of interface texts that more than one part of Keyloft shows.
namespace Msg {

inline constexpr int Quit = 10;
inline constexpr int New = 11;
inline constexpr int Save = 12;
inline constexpr int Cancel = 13;
inline constexpr int Delete = 14;
inline constexpr int Ok = 15;
inline constexpr int Yes = 16;
inline constexpr int No = 17;
inline constexpr int Password = 70;
inline constexpr int MapNotSaved = 170;
inline constexpr int MapChangesDeclined = 260;
inline constexpr int MapNotOpened = 171;

// The open map's file as another program left it, and files not opened as maps.
inline constexpr int MapWrittenElsewhere = 280;
inline constexpr int MapNoLongerAMap = 281;
inline constexpr int MapTooLarge = 282;
inline constexpr int MapNotAFile = 283;
// What a text cut for display leaves out.
inline constexpr int AndMore = 270;
// A shortcut's security question: who runs, each thing that runs, and the question itself.
inline constexpr int RunAsk = 271;
inline constexpr int RunOpens = 272;
inline constexpr int RunOpensWith = 273;
inline constexpr int RunFile = 274;
inline constexpr int RunFileWith = 275;
inline constexpr int RunTrust = 276;
inline constexpr int AppNotStarted = 277;
// Keyloft's own pages, named relative to the pages' root: the editors' help and the page
// about Keyloft.
inline constexpr int HelpShortcutEditor = 131;
inline constexpr int HelpMapSettings = 134;
inline constexpr int PublisherPage = 300;
// A password box's button while the password is checked or made ready for storing.
inline constexpr int PasswordChecking = 310;
inline constexpr int PasswordSaving = 311;

} // namespace Msg
