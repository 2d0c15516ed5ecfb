// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numbers of Keyloft's interface texts in the message files, by the part of the
// interface that shows them.
namespace Msg {

// The language file's own lines: its language's id ("english") and its code ("en").
inline constexpr int LanguageId = 3;
inline constexpr int LanguageCode = 4;
// The language's own name, as the language menu offers it ("Français").
inline constexpr int LanguageOwnName = 390;

// Buttons of every editor and box.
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
// A box's close button.
inline constexpr int Close = 162;
inline constexpr int Help = 84;
inline constexpr int Accept = 94;
inline constexpr int Decline = 95;

// The main menu's tiles: each caption, then the line below it.
inline constexpr int MenuQuit = 20;
inline constexpr int MenuQuitHint = 21;
inline constexpr int MenuNew = 22;
inline constexpr int MenuNewHint = 23;
inline constexpr int MenuOpen = 24;
inline constexpr int MenuOpenHint = 25;
inline constexpr int MenuClose = 26;
inline constexpr int MenuCloseHint = 27;
inline constexpr int MenuSettings = 28;
inline constexpr int MenuSettingsHint = 29;
inline constexpr int MenuShortcutNew = 33;
inline constexpr int MenuShortcutNewHint = 34;
inline constexpr int MenuSaveAs = 35;
inline constexpr int MenuSaveAsHint = 36;
inline constexpr int MenuMinimise = 41;

// The main window: its choosers, notices and alerts.
inline constexpr int OpenMap = 30;
inline constexpr int SaveMapAs = 31;
inline constexpr int MapFileType = 32;
inline constexpr int NewVersion = 43;
inline constexpr int NoMapOpen = 92;
inline constexpr int News = 97;
inline constexpr int WrongPasswordNotOpened = 160;
inline constexpr int ConflictingCopy = 257;
// The demonstration shortcuts shown without a map: one record a number from here on.
inline constexpr int FirstDemonstration = 500;

// The open map's file as another program left it, and files not opened as maps.
inline constexpr int MapWrittenElsewhere = 280;
inline constexpr int MapNoLongerAMap = 281;
inline constexpr int MapTooLarge = 282;
inline constexpr int MapNotAFile = 283;

// Type to find.
inline constexpr int FindShortcut = 253;
inline constexpr int NoShortcutMatches = 254;

// The application settings.
inline constexpr int AppSettings = 40;
inline constexpr int DefaultMapFolder = 37;
inline constexpr int ChooseFolder = 38;
inline constexpr int Transparent = 44;
inline constexpr int Boot = 45;
inline constexpr int BootNothing = 46;
inline constexpr int BootLast = 47;
inline constexpr int BootSpecific = 48;
inline constexpr int ChooseMap = 49;
inline constexpr int MapFiles = 50;
inline constexpr int DataFolder = 51;
inline constexpr int Language = 52;
inline constexpr int UserEmail = 180;
inline constexpr int UserEmailHint = 181;
inline constexpr int AppSettingsNotSaved = 211;

// The terms accepted at the first start.
inline constexpr int ComplianceText = 96;

// The shortcut editor: its tools, fields and headings.
inline constexpr int ShortcutEditor = 100;
inline constexpr int KeyCombination = 78;
inline constexpr int KeyCombinationHint = 79;
// The words of key names as the desktop shows them.
inline constexpr int KeyCtrl = 391;
inline constexpr int KeyShift = 392;
inline constexpr int KeyAlt = 393;
inline constexpr int KeySuper = 394;
inline constexpr int KeyReturn = 395;
inline constexpr int KeyEscape = 396;
inline constexpr int KeyLeft = 397;
inline constexpr int KeyRight = 398;
inline constexpr int KeySpace = 399;
inline constexpr int ConfirmationDialog = 80;
inline constexpr int Export = 88;
inline constexpr int Import = 89;
inline constexpr int Duplicate = 90;
inline constexpr int Title = 101;
inline constexpr int Details = 102;
inline constexpr int IsSeparator = 103;
inline constexpr int NewColumn = 104;
inline constexpr int Colour = 105;
inline constexpr int ColourAuto = 106;
inline constexpr int ColourManual = 107;
inline constexpr int Actions = 109;
inline constexpr int ClipboardPaste = 110;
inline constexpr int OpenTargetsSeparated = 111;
inline constexpr int OpenWithApp = 113;
inline constexpr int ChooseApp = 114;
inline constexpr int AddFiles = 115;
inline constexpr int AfterActions = 116;
inline constexpr int AfterActionNothing = 117;
inline constexpr int AfterActionMinimise = 118;
inline constexpr int AfterActionClose = 119;
inline constexpr int LocalFile = 122;
inline constexpr int AddFolder = 123;
inline constexpr int WithSeparator = 124;
inline constexpr int SwitchPlaceholders = 125;
inline constexpr int LocalFileExtension = 126;
inline constexpr int PasteFromClipboard = 127;
inline constexpr int LocalFileNoBom = 128;
inline constexpr int LocalFileContent = 129;
inline constexpr int LocalFileWithApp = 130;
inline constexpr int Information = 132;
inline constexpr int ShowInfo = 133;
inline constexpr int CopyCommandLine = 250;
// The colour list's entry for no colour.
inline constexpr int ColourNone = 163;
// The choosers' captions.
inline constexpr int ChooseAppCaption = 120;
inline constexpr int ChooseFilesCaption = 121;
// What the editor says or asks.
inline constexpr int ShortcutDeleteAsk = 18;
inline constexpr int Duplicated = 91;
inline constexpr int KeyTaken = 195;
inline constexpr int CommandLineNeedsTitle = 251;
inline constexpr int CommandLineCopied = 252;
inline constexpr int ShortcutNotStored = 158;
// A field left wrong on saving.
inline constexpr int TitleMissing = 150;
inline constexpr int ColourMissing = 151;
inline constexpr int ClipboardTextMissing = 153;
inline constexpr int OpenTargetsMissing = 154;
inline constexpr int OpenAppMissing = 155;
inline constexpr int AfterActionMissing = 156;
inline constexpr int LocalFileAppMissing = 157;

// A shortcut run: its confirmation, and why it stopped.
inline constexpr int RunConfirm = 81;
inline constexpr int ExtensionRefused = 164;
inline constexpr int TargetLooksLikeOption = 165;
inline constexpr int LocalFileNotWritten = 166;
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

// The preview of shortcuts from elsewhere: its introductions, steps and risks.
inline constexpr int PreviewIntro = 190;
inline constexpr int PreviewMapIntro = 191;
inline constexpr int PreviewSecurityMessages = 193;
inline constexpr int PreviewSecurityMessagesNotChanged = 194;
inline constexpr int RiskRunsCode = 196;
inline constexpr int RiskOutsideHome = 197;
inline constexpr int RiskUnusualScheme = 198;
inline constexpr int RiskHiddenCharacters = 199;
inline constexpr int OpenTargets = 207;

// The map settings.
inline constexpr int MapSettings = 200;
inline constexpr int SecurityMessagesHide = 60;
inline constexpr int SecurityMessagesAlreadyOn = 62;
inline constexpr int SecurityMessagesShow = 64;
inline constexpr int SecurityMessagesHideAsk = 66;
inline constexpr int NoPasswordToRemove = 67;
inline constexpr int WrongPasswordNotRemoved = 68;
inline constexpr int GlobalPlaceholders = 201;
inline constexpr int MapParameters = 202;
inline constexpr int MapParametersEdit = 203;
inline constexpr int ReadOnly = 220;
inline constexpr int ReadOnlyProtect = 221;
inline constexpr int MapPassword = 222;
inline constexpr int PasswordSet = 223;
inline constexpr int PasswordRemove = 224;
inline constexpr int ReadOnlyByOther = 230;

// The map parameters' editor.
inline constexpr int ParameterName = 204;
inline constexpr int ParameterValue = 205;
inline constexpr int Parameters = 206;
inline constexpr int ParameterNameMissing = 208;
inline constexpr int ParameterValueMissing = 209;
inline constexpr int ParameterDeleteAsk = 210;
inline constexpr int ParameterDelete = 172;
inline constexpr int ParameterKeep = 173;

// The password boxes.
inline constexpr int PasswordForMap = 161;
inline constexpr int PasswordTyped = 227;
inline constexpr int PasswordConfirm = 228;
inline constexpr int PasswordsDiffer = 229;
// A password box's button while the password is checked or made ready for storing.
inline constexpr int PasswordChecking = 310;
inline constexpr int PasswordSaving = 311;

// Keyloft's own pages, named relative to the pages' root: the editors' help and the page
// about Keyloft.
inline constexpr int HelpShortcutEditor = 131;
inline constexpr int HelpMapSettings = 134;
inline constexpr int PublisherPage = 300;

// The online service and the update.
inline constexpr int ServiceUnreachable = 140;
inline constexpr int ServiceRequestFailed = 141;
inline constexpr int ServiceAnswerIncomplete = 142;
inline constexpr int UpdateDownloading = 53;
inline constexpr int UpdateNotFetched = 182;
inline constexpr int UpdateFailed = 183;
inline constexpr int UpdateDigestMismatch = 184;
inline constexpr int UpdateNotStarted = 340;
// The question before the download: the version, its size and the two answers.
inline constexpr int UpdateAvailable = 400;
inline constexpr int UpdateSize = 401;
inline constexpr int UpdateDownloadInstall = 402;
inline constexpr int UpdateNotNow = 403;

// Undo and redo in the main window: "Undone: [p1]" with what was undone.
inline constexpr int Undone = 360;
inline constexpr int Redone = 361;
inline constexpr int ChangeShortcutAdded = 362;
inline constexpr int ChangeShortcutChanged = 363;
inline constexpr int ChangeShortcutDeleted = 364;
inline constexpr int ChangeShortcutMoved = 365;
inline constexpr int ChangeParameters = 366;
inline constexpr int ChangeSettings = 367;
inline constexpr int ChangeRestored = 368;
inline constexpr int NothingToUndo = 369;
inline constexpr int NothingToRedo = 370;
inline constexpr int UndoReadOnly = 371;

// The earlier versions of a map, from its settings.
inline constexpr int EarlierVersions = 372;
inline constexpr int EarlierVersionsKept = 373;
inline constexpr int VersionRow = 374;
inline constexpr int VersionUnreadable = 375;
inline constexpr int VersionOpen = 376;
inline constexpr int VersionRestore = 377;
inline constexpr int NoEarlierVersion = 378;
inline constexpr int VersionOf = 379;
inline constexpr int VersionShortcuts = 380;
inline constexpr int VersionRestored = 381;
inline constexpr int VersionReadOnlyMap = 382;
inline constexpr int VersionWrongPassword = 383;

} // namespace Msg
