// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cMapSettings.h"

#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"
#include "editors/cMapVersions.h"
#include "editors/cParameter.h"
#include "editors/cParametersManagement.h"
#include "editors/cPasswordGet.h"
#include "editors/cPasswordKeys.h"
#include "editors/cPasswordSet.h"
#include "execution/cParameters.h"
#include "execution/cTxKeyName.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "online/cPages.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cProcNames.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"
#include "toolkit/cWrapping.h"

#include <QScrollArea>

namespace {

// Procedure names of the security-message commands; they come back to this panel through
// CommandExecute.
const QString SecurityMessagesHide = QStringLiteral("mapsecuritymessageshide");
const QString SecurityMessagesShow = QStringLiteral("mapsecuritymessagesshow");

// Flags are stored as the map document writes its others.
QString flag(bool aValue) { return aValue ? RecordFlag::On : RecordFlag::Off; }

} // namespace

// Rows are added top to bottom in call order. Everything below copes with there being no current
// map.
TMapSettings::TMapSettings(QWidget *aOwner)
    : TRecordEditor(aOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TMapSettings"));
    onBeforeHide = [this](TModal *) { beforeHide(); };
    setCaption(App::msg(Msg::MapSettings));
    // Rows 50 narrower than the form, a little left of the middle, clear of the scroll bar.
    setFormIndent(18, 22);
    const TMap *map = App::CurrentMap();

    addSpacing(15);
    FBtnHelp = addWideButton(QStringLiteral("FBtnHelp"), Msg::Help, [this] { ShowHelp(); });
    // Each pair shares one place: exactly one of them shows.
    FBtnSecurityMessagesShow =
        addWideButton(QStringLiteral("FBtnSecurityMessagesShow"), Msg::SecurityMessagesShow,
                      [this] { MapSecurityMessagesShow(); });
    FBtnSecurityMessagesHide =
        addWideButton(QStringLiteral("FBtnSecurityMessagesHide"), Msg::SecurityMessagesHide,
                      [this] { MapSecurityMessagesHide(); });
    // With no map, the Show button is the one visible.
    const bool securityMessages = map && map->SecurityMessagesShow();
    FBtnSecurityMessagesShow->setVisible(!securityMessages);
    FBtnSecurityMessagesHide->setVisible(securityMessages);
    addLabel(Msg::MapPassword);
    FPasswordCurSet = addWideButton(QStringLiteral("FPasswordCurSet"), Msg::PasswordSet,
                                    [this] { PasswordCurSet(); });
    FPasswordCurCancel = addWideButton(QStringLiteral("FPasswordCurCancel"), Msg::PasswordRemove,
                                       [this] { PasswordCurCancel(); });
    // Both password buttons exist by now, so one of them can be hidden.
    showPasswordButtons();
    addLabel(Msg::ReadOnly);
    FReadOnly = new TCheckBox(App::msg(Msg::ReadOnlyProtect), Form());
    FReadOnly->setObjectName(QStringLiteral("FReadOnly"));
    addRow(FReadOnly);
    // The flag is raised around the first setChecked, so that loading the map's state is not
    // treated as the user's change.
    connect(FReadOnly, &QCheckBox::toggled, this, [this] { ReadOnlyChange(); });
    FReadOnlyChangeProcessing = true;
    FReadOnly->setChecked(map && map->ReadOnly());
    FReadOnlyChangeProcessing = false;

    const auto addList = [this](int aCaption) {
        addLabel(aCaption);
        // Each list is a scroll area 100 high, with its accessible name taken from the caption
        // above it.
        QScrollArea *list = TParameter::CreateList(Form(), 100);
        addRow(list);
        nameByCaption(list);
        return list;
    };
    FContainerParametersGlobal = addList(Msg::GlobalPlaceholders);
    // Every listed global placeholder is shown with its value, or an empty one if it has none.
    for (const QString &name : App::ParametersGlobalListedNameList())
        TParameter::Append(FContainerParametersGlobal, name,
                           App::ParametersGlobalGetValueFromName(name, QString()));
    FContainerParametersMap = addList(Msg::MapParameters);
    FParametersManagement =
        addWideButton(QStringLiteral("FParametersManagement"), Msg::MapParametersEdit,
                      [this] { new TParametersManagement(this); });
    addWideButton(QStringLiteral("FEarlierVersions"), Msg::EarlierVersions,
                  [this] { new TMapVersions(this); });
    addSpacing(15);
    addRecordStrip(Quit);
    showNewContent();
    Box()->resize(FMyWidth, FMyHeight);
    // The map's parameter list is filled before the change flag is cleared, so filling it is not
    // counted as a change.
    refresh();
    setDataChange(false);
}

TMapSettings::~TMapSettings() = default;

// Adapts a callable with no arguments to addButton's click handler, moving it into the handler,
// and gives the button the standard height.
TMyButtonStd *TMapSettings::addWideButton(const QString &aName, int aMessage,
                                          std::function<void()> onClick)
{
    TMyButtonStd *button =
        addButton(aName, aMessage, [onClick = std::move(onClick)](QObject *) { onClick(); });
    button->setFixedHeight(App::BtnStdHeight);
    return button;
}

// aParam is the dialog's JSON answer. Procedure names that match none of the branches are ignored,
// including the empty one of the question's No.
void TMapSettings::CommandExecute(const QString &, const QString &aProcName, const QString &aParam)
{
    const TJson answer(aParam);
    if (aProcName == Proc::Refresh)
        refresh();
    else if (aProcName == Proc::PasswordCurSet)
        setPassword(answer.DataGet(PasswordKey::Password), answer.DataGet(PasswordKey::Hash));
    else if (aProcName == Proc::PasswordCurCancel)
        removePassword(answer.DataGet(PasswordKey::Hash),
                       answer.DataGet(PasswordKey::Matches) == QStringLiteral("-1"));
    else if (aProcName == SecurityMessagesHide)
        setSecurityMessages(false);
    else if (aProcName == SecurityMessagesShow)
        setSecurityMessages(true);
}

void TMapSettings::refresh() { TParameter::ListMapParameters(FContainerParametersMap); }

// Carries the procedure and this panel's name, so that the dialog's answer comes back through
// CommandExecute with aProcName, plus the stored form to check against.
QString TMapSettings::passwordCommand(const QString &aProcName, const QString &aStored) const
{
    return TJson::FromPairs({ { QStringLiteral("procname"), aProcName },
                              { QStringLiteral("targetname"), objectName() },
                              { PasswordKey::Hash, aStored } });
}

void TMapSettings::PasswordCurSet()
{
    // No stored form is given, as setting a password needs no check.
    new TPasswordSet(this, passwordCommand(Proc::PasswordCurSet, QString()));
}

void TMapSettings::PasswordCurCancel()
{
    const TMap *map = App::CurrentMap();
    // Without a map or a password, nothing is asked and nothing changes.
    if (!map || map->Password().isEmpty()) {
        Tx::boxInfo(App::msg(Msg::NoPasswordToRemove));
        return;
    }
    new TPasswordGet(this, passwordCommand(Proc::PasswordCurCancel, map->Password()));
}

void TMapSettings::setPassword(const QString &aPassword, const QString &aStored)
{
    TMap *map = App::CurrentMap();
    // The empty text leaves the map without a password; one that could not be hashed is
    // not stored.
    if (map
        && changeMap(
            *map,
            [map, &aPassword, &aStored] {
                // A non-empty password with no stored form was not hashed, and the change is
                // refused. An empty password with an empty form removes the password.
                if (aStored.isEmpty() && !aPassword.isEmpty())
                    return false;
                map->SetPasswordHash(aStored);
                map->cleanupfileandsave();
                return true;
            },
            Msg::MapNotSaved))
        showPasswordButtons();
}

void TMapSettings::removePassword(const QString &aChecked, bool aMatches)
{
    TMap *map = App::CurrentMap();
    if (!map)
        return;
    // The verdict is for the stored form the prompt was given: the map's own, unless the map
    // changed meanwhile.
    if (!aMatches || aChecked != map->Password()) {
        // Either a wrong password or a stored form that changed since the prompt opened gives this
        // message.
        Tx::boxInfo(App::msg(Msg::WrongPasswordNotRemoved));
        return;
    }
    if (changeMap(
            *map,
            [map] {
                map->SetPasswordHash(QString());
                map->cleanupfileandsave();
                return true;
            },
            Msg::MapNotSaved))
        showPasswordButtons();
}

void TMapSettings::showPasswordButtons()
{
    const TMap *map = App::CurrentMap();
    // A missing map counts as unprotected, so Set shows.
    const bool protectedMap = map && !map->Password().isEmpty();
    FPasswordCurSet->setVisible(!protectedMap);
    FPasswordCurCancel->setVisible(protectedMap);
}

void TMapSettings::MapSecurityMessagesHide()
{
    TJson commands;
    // Yes, on Return, sends SecurityMessagesHide back to this panel. No, on Escape, has no
    // procedure, so CommandExecute ignores it.
    Tx::addcommand(commands, objectName(), SecurityMessagesHide, App::msg(Msg::Yes), QString(),
                   KeyName::Return);
    Tx::addcommand(commands, objectName(), QString(), App::msg(Msg::No), QString(),
                   KeyName::Escape);
    Tx::boxQuestion(App::msg(Msg::SecurityMessagesHideAsk), commands.JSonString());
}

void TMapSettings::MapSecurityMessagesShow()
{
    const TMap *map = App::CurrentMap();
    // When the messages already show, nothing is written.
    if (map && map->SecurityMessagesShow()) {
        Tx::boxInfo(App::msg(Msg::SecurityMessagesAlreadyOn));
        return;
    }
    // Sent as a command to this panel by its name, in the same way the question's Yes sends the
    // hide command.
    Tx::CommandExecute(objectName(), SecurityMessagesShow, QString(), QString());
}

void TMapSettings::setSecurityMessages(bool aShow)
{
    // Without a map, the panel just closes.
    TMap *map = App::CurrentMap();
    // Not stored: the panel stays, showing the map as it still is.
    if (map
        && !changeMap(
            *map,
            [map, aShow] {
                map->DataSet(MapKey::SecurityMessagesShow, flag(aShow));
                map->cleanupfileandsave();
                return true;
            },
            Msg::MapNotSaved))
        return;
    // Reached with no map or after a successful save. Closing runs beforeHide, which refreshes the
    // window.
    CloseMe(QString());
}

void TMapSettings::ReadOnlyChange()
{
    // Ignores the toggles that come from setChecked calls made during processing.
    if (FReadOnlyChangeProcessing)
        return;
    FReadOnlyChangeProcessing = true;
    // After the click that changed the box has ended; the changes the processing makes to
    // the box itself are not taken for the user's.
    QMetaObject::invokeMethod(
        this, [this] { ReadOnlyProcess(); }, Qt::QueuedConnection);
}

void TMapSettings::ReadOnlyProcess()
{
    if (TMap *map = App::CurrentMap()) {
        const bool readOnly = FReadOnly->isChecked();
        const QString user = App::UserEmail();
        // Only its creator lifts the flag of a map that has one.
        if (!readOnly && !map->Creator().isEmpty() && map->Creator() != user) {
            FReadOnly->setChecked(true);
            Tx::boxAlert(App::msg(Msg::ReadOnlyByOther));
        } else if (!changeMap(
                       *map,
                       [map, &user, readOnly] {
                           // The current user is recorded as the creator on each change that
                           // passes the check.
                           map->setCreator(user);
                           map->DataSet(MapKey::ReadOnly, flag(readOnly));
                           map->cleanupfileandsave();
                           return true;
                       },
                       Msg::MapNotSaved)) {
            // If the save fails, the box goes back to the map's flag as it still is.
            FReadOnly->setChecked(map->ReadOnly());
        }
    }
    // The flag is cleared only now, after every setChecked in this pass.
    FReadOnlyChangeProcessing = false;
}

// Opens the help page for map settings.
void TMapSettings::ShowHelp() { App::PageOpen(Msg::HelpMapSettings); }

void TMapSettings::beforeHide() { App::MapViewRefresh(); }
