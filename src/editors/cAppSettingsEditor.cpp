// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cAppSettingsEditor.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "execution/cTxKeyName.h"
#include "execution/u_urlOpen.h"
#include "localization/cChooseLanguage.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "platform/cChoosers.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cProcNames.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

namespace {

// Fixed height of each path line made by addPath; while its text is empty, showPath hides the
// line, so it takes no room.
constexpr int PathHeight = 22;
// Gap before each group of settings; the e-mail and the buttons below it get half of it, 15.
constexpr int SectionSpacing = 30;
// The form's margin on either side.
constexpr int SideMargin = 30;

// The program's folder under a standard one, when it exists.
QString keyloftFolderIn(Tx::getStdPath_ aStandard)
{
    // The standard folder for aStandard, with the product name appended and checked as a path
    // below it.
    const QString base = Tx::getStdPath(aStandard);
    const QString own = Tx::checkPath(base + App::ProductName);
    // If that folder does not exist, the standard folder itself is used, so callers always get a
    // folder that can be opened or browsed.
    return Tx::dirExists(own) ? own : base;
}

// A path line takes room only while it names something.
void showPath(QLabel *aLabel, const QString &aPath)
{
    // The label's visibility follows its text: an empty path hides the row and a chosen one shows
    // it again.
    aLabel->setText(aPath);
    aLabel->setVisible(!aPath.isEmpty());
}

} // namespace

// Rows appear top to bottom in the order of the add calls below. Sizing comes after
// showNewContent, and the stored settings are loaded last.
TAppSettingsEditor::TAppSettingsEditor(QWidget *aOwner, bool aOwnerTransparent)
    : TRecordEditor(aOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TAppSettingsEditor"));
    // Runs whenever the dialog hides, saved or not, so the main window's map view is laid out
    // again.
    onBeforeHide = [](TModal *) { App::MapViewRefresh(); };
    setCaption(App::msg(Msg::AppSettings));
    setFormIndent(SideMargin, SideMargin - IndentRight);

    // Each path is a label owned by the form, named so that it can be found by name, and added as
    // its own row.
    const auto addPath = [this](const QString &name) {
        auto *path = new QLabel(Form());
        path->setObjectName(name);
        path->setFixedHeight(PathHeight);
        addRow(path);
        return path;
    };

    addSpacing(SectionSpacing);
    addLabel(Msg::DefaultMapFolder);
    FDefaultpath = addPath(QStringLiteral("FDefaultpath"));
    addButton(QStringLiteral("FPathChoose"), Msg::ChooseFolder,
              [this](QObject *) { pathchoose(); });

    addSpacing(SectionSpacing);
    addLabel(Msg::Boot);
    // The group makes the three boot choices exclusive. It is owned by the dialog, not by the
    // form.
    FBootGroup = new QButtonGroup(this);
    FBootGroup->setObjectName(QStringLiteral("boot"));
    FBootNothing = addRadioButton(QStringLiteral("FBootNothing"), Msg::BootNothing, FBootGroup);
    FBootLoadLastFile =
        addRadioButton(QStringLiteral("FBootLoadLastFile"), Msg::BootLast, FBootGroup);
    FBootLoadSpecificFile =
        addRadioButton(QStringLiteral("FBootLoadSpecificFile"), Msg::BootSpecific, FBootGroup);
    FBootFileFullFilePath = addPath(QStringLiteral("FBootFileFullFilePath"));
    addButton(QStringLiteral("FBootFileChoose"), Msg::ChooseMap,
              [this](QObject *) { bootfilechoose(); });

    FTransparent = addCheckBox(QStringLiteral("FTransparent"), Msg::Transparent);

    addSpacing(SectionSpacing / 2);
    addLabel(Msg::UserEmail);
    FUserEmail = addLineEdit(QStringLiteral("FUserEmail"));
    // What counts while the field is empty.
    FUserEmail->setPlaceholderText(qEnvironmentVariable("EMAIL").trimmed());
    QLabel *hint = addLabel(Msg::UserEmailHint);
    // The hint is drawn at 90% of its point size, e.g. 10 pt becomes 9 pt.
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    hint->setFont(small);

    addSpacing(SectionSpacing / 2);
    addButton(QStringLiteral("FAppLanguage"), Msg::Language, [this](QObject *) { applanguage(); });
    addButton(QStringLiteral("FAppSystemFolder"), Msg::DataFolder,
              [this](QObject *) { openappsystemfolder(); });

    addRecordStrip(Quit | Save | Cancel, 20);
    showNewContent();

    // The dialog is shorter over the transparent window. On a screen 580 pixels tall, the height
    // becomes min(600, 580 - 25) = 555.
    int height = aOwnerTransparent ? MyHeightTransparent : MyHeight;
    if (const QScreen *screen = aOwner->screen())
        height = std::min(height, screen->geometry().height() - ScreenMargin);
    Box()->resize(MyWidth, height);
    RecordShow();
}

TAppSettingsEditor::~TAppSettingsEditor() = default;

// Every other procedure, and an empty or Escape answer, is ignored. A language is written, applied
// at once, and the dialog closes.
void TAppSettingsEditor::CommandExecute(const QString &, const QString &aProcName,
                                        const QString &aParam)
{
    // The menu's Quit answers with no language.
    if (aProcName != Proc::ChooseLanguage || aParam.isEmpty() || aParam == KeyName::Escape)
        return;
    App::IniWrite(App::Setting::LanguageId, aParam);
    Tx::LanguageManagement();
    CloseMe(QString());
}

// All the settings are gathered into one list and written with a single IniWrite call, so the
// write either succeeds as a whole or reports failure once.
bool TAppSettingsEditor::RecordSave(const QString &)
{
    using App::Setting;
    QList<std::pair<QString, QString>> pairs;
    pairs.append({ App::SettingKey(Setting::DefaultPath), FDefaultpath->text().trimmed() });
    // With no boot choice checked, the boot option is left out, so the stored value stays as it
    // is.
    if (FBootGroup->checkedButton()) {
        // The choices map to 0 (nothing), 1 (last map) and 2 (a specific map), the same values
        // RecordShow switches on.
        const int option = FBootNothing->isChecked() ? 0 : FBootLoadLastFile->isChecked() ? 1 : 2;
        pairs.append({ App::SettingKey(Setting::BootOption), QString::number(option) });
    }
    pairs.append({ App::SettingKey(Setting::BootFullFilePath), FBootFileFullFilePath->text() });
    // True is written as "-1" and false as "0". RecordShow takes any nonzero number as checked.
    pairs.append({ App::SettingKey(Setting::Transparent),
                   FTransparent->isChecked() ? QStringLiteral("-1") : QStringLiteral("0") });
    pairs.append({ App::SettingKey(Setting::UserEmail), FUserEmail->text().trimmed() });
    // The form keeps the changes, so that saving can be tried again.
    if (!App::IniWrite(pairs)) {
        Tx::boxAlert(App::msg(Msg::AppSettingsNotSaved));
        return false;
    }
    // The change flag is cleared only after a successful write.
    setDataChange(false);
    return true;
}

void TAppSettingsEditor::RecordShow()
{
    using App::Setting;
    // The five values come back in the order they were asked for, which the indexes 0 to 4 below
    // rely on.
    const QStringList stored =
        App::IniRead({ Setting::DefaultPath, Setting::BootOption, Setting::BootFullFilePath,
                       Setting::Transparent, Setting::UserEmail });
    showPath(FDefaultpath, stored.at(0));
    // Not a number counts as 0; a number out of range leaves the choice as it is.
    switch (Tx::intValue(stored.at(1), 0)) {
    case 0:
        FBootNothing->setChecked(true);
        break;
    case 1:
        FBootLoadLastFile->setChecked(true);
        break;
    case 2:
        FBootLoadSpecificFile->setChecked(true);
        break;
    default:
        break;
    }
    showPath(FBootFileFullFilePath, stored.at(2));
    // "-1", as RecordSave writes it, reads back as checked; text that is not a number reads as
    // unchecked.
    FTransparent->setChecked(Tx::intValue(stored.at(3), 0) != 0);
    FUserEmail->setText(stored.at(4));
    // Filling the widgets here does not count as the user's change.
    setDataChange(false);
}

// Drops the folder and map that were picked but not saved, then reloads every field from the
// stored settings.
void TAppSettingsEditor::RecordCancel()
{
    showPath(FDefaultpath, QString());
    showPath(FBootFileFullFilePath, QString());
    RecordShow();
}

// Both choosers start in the same folder.
QString TAppSettingsEditor::chooserFolder() { return keyloftFolderIn(Tx::getStdPath_::documents); }

void TAppSettingsEditor::pathchoose()
{
    const QString folder = Choosers::folder(this, App::msg(Msg::ChooseFolder), chooserFolder());
    // An empty answer leaves the shown path and the change flag as they are.
    if (folder.isEmpty())
        return;
    showPath(FDefaultpath, folder);
    setDataChange(true);
}

void TAppSettingsEditor::bootfilechoose()
{
    // Builds a filter such as "Map files (*.ext)" from the translated caption and the map
    // extension.
    const QString filter =
        App::msg(Msg::MapFiles) + QStringLiteral(" (*.") + App::MapExtension + QLatin1Char(')');
    const QString file =
        Choosers::openFile(this, App::msg(Msg::ChooseMap), chooserFolder(), filter).trimmed();
    if (file.isEmpty())
        return;
    showPath(FBootFileFullFilePath, file);
    setDataChange(true);
}

void TAppSettingsEditor::applanguage()
{
    TJson command;
    // The command names this dialog as its target with the ChooseLanguage procedure, so the
    // chooser's answer comes back through CommandExecute.
    Tx::addcommand(command, objectName(), Proc::ChooseLanguage, QString(), QString(), QString());
    Tx::ChooseLanguage(command.JSonString());
}

void TAppSettingsEditor::openappsystemfolder()
{
    // Opens the program's folder under the private documents folder, or the private documents
    // folder itself when that folder does not exist.
    urlOpen(keyloftFolderIn(Tx::getStdPath_::privatedocs));
}
