// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cParametersManagement.h"

#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"
#include "editors/cParameter.h"
#include "execution/cTxKeyName.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cProcNames.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

namespace {

// The procedure name the delete question sends back to CommandExecute when Delete is chosen.
const QString DeleteNow = QStringLiteral("deletecurparamnow");

// Both saving and deleting hand the map this two-key record.
QString parameterRecord(const QString &aName, const QString &aValue)
{
    return TJson::FromPairs({ { ParamKey::Name, aName }, { ParamKey::Value, aValue } });
}

} // namespace

// The form is a list of the map's parameters 200 high, then name and value fields, and a strip
// with all five record buttons.
TParametersManagement::TParametersManagement(QWidget *aOwner)
    : TRecordEditor(aOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TParametersManagement"));
    onBeforeHide = [this](TModal *) { beforeHide(); };
    setCaption(App::msg(Msg::Parameters));
    setFormIndent(5, 0);
    addLabel(Msg::MapParameters);
    FContainerParametersMap = TParameter::CreateList(Form(), 200);
    addRow(FContainerParametersMap, 5);
    // The Map parameters label becomes the list's buddy, so the label names the list.
    nameByCaption(FContainerParametersMap);
    FName = addLabel(Msg::ParameterName);
    FNameText = addLineEdit(QStringLiteral("FNameText"), 5);
    FValue = addLabel(Msg::ParameterValue);
    FValueText = addLineEdit(QStringLiteral("FValueText"), 5);
    addRecordStrip(Quit | New | Delete | Save | Cancel);
    showNewContent();
    Box()->resize(FMyWidth, FMyHeight);

    // refresh leaves no row picked, so RecordShow does nothing here; the closing
    // setDataChange(false) shows Quit, New and Delete and hides Save and Cancel.
    refresh();
    RecordClear();
    RecordShow();
    setDataChange(false);
}

TParametersManagement::~TParametersManagement() = default;

void TParametersManagement::refresh()
{
    // The rows are about to be deleted; the form then shows no pick until a row is clicked.
    FParameterCur = nullptr;
    TParameter::ListMapParameters(FContainerParametersMap,
                                  [this](QObject *Sender) { parameterClick(Sender); });
}

void TParametersManagement::parameterClick(QObject *Sender)
{
    // A sender that is not a row gives null, and RecordShow then leaves the form as it is.
    FParameterCur = qobject_cast<TParameter *>(Sender);
    RecordShow();
}

void TParametersManagement::RecordClear()
{
    FNameText->clear();
    FValueText->clear();
    FNameText->setFocus();
    // Clearing a non-empty field fires textChanged, which marks the record changed; this undoes
    // that.
    setDataChange(false);
}

void TParametersManagement::RecordShow()
{
    if (!FParameterCur)
        return;
    RecordClear();
    FNameText->setText(FParameterCur->Name());
    FValueText->setText(FParameterCur->Value());
    // A long text shows from its start.
    FNameText->setCursorPosition(0);
    FValueText->setCursorPosition(0);
    // Setting the texts fired textChanged too, so the fields shown from a row count as unchanged.
    setDataChange(false);
}

bool TParametersManagement::DataOK()
{
    // The name is checked before the value; the first one empty after trimming, such as "  ", gets
    // the alert and the focus, and the second is not checked.
    for (const auto &[field, message] : { std::pair { FNameText, Msg::ParameterNameMissing },
                                          { FValueText, Msg::ParameterValueMissing } }) {
        if (field->text().trimmed().isEmpty()) {
            Tx::boxAlert(App::msg(message));
            field->setFocus();
            return false;
        }
    }
    return true;
}

bool TParametersManagement::RecordSave(const QString &)
{
    if (!DataOK())
        return false;
    // Save and Cancel hide while the map changes; if it is not stored, the flag is set again so
    // they return.
    setDataChange(false);
    const QString record =
        parameterRecord(FNameText->text().trimmed(), FValueText->text().trimmed());
    // The parameter as it was named before any renaming; none for a new one.
    const QString keyCur = FParameterCur ? FParameterCur->Name() : QString();
    // With no open map nothing is changed, yet the form is cleared, the list rebuilt and true
    // returned.
    if (TMap *map = App::CurrentMap()) {
        // Not stored: the form keeps what was typed.
        if (!changeMap(
                *map,
                [map, &keyCur, &record] {
                    // The change itself always reports success; changeMap judges the outcome by
                    // the map's last save result.
                    map->UpdateParams(keyCur, record);
                    return true;
                },
                Msg::MapNotSaved)) {
            setDataChange(true);
            return false;
        }
    }
    RecordClear();
    // Rebuilding the list drops the pick, so after a save the form waits empty for a new
    // parameter.
    refresh();
    setDataChange(false);
    return true;
}

void TParametersManagement::RecordNew()
{
    // Without a pick, Save adds a parameter instead of replacing one.
    FParameterCur = nullptr;
    RecordClear();
    setDataChange(false);
}

void TParametersManagement::RecordCancel()
{
    RecordClear();
    // The form returns to the picked row's stored name and value, or stays empty when none is
    // picked.
    RecordShow();
    setDataChange(false);
}

// Escape deletes and Return keeps; the buttons say so.
void TParametersManagement::RecordDelete()
{
    // Delete does nothing until a row is picked.
    if (!FParameterCur)
        return;
    TJson commands;
    // The question box sends the chosen button's procedure to this editor by its object name; Keep
    // carries an empty procedure, which CommandExecute ignores.
    Tx::addcommand(commands, objectName(), DeleteNow, App::msg(Msg::ParameterDelete), QString(),
                   KeyName::Escape);
    Tx::addcommand(commands, objectName(), QString(), App::msg(Msg::ParameterKeep), QString(),
                   KeyName::Return);
    Tx::boxQuestion(App::msg(Msg::ParameterDeleteAsk), commands.JSonString());
}

void TParametersManagement::CommandExecute(const QString &, const QString &aProcName,
                                           const QString &)
{
    // A row deleted meanwhile by a refresh leaves the guarded pointer null, and nothing is
    // deleted.
    if (aProcName != DeleteNow || !FParameterCur)
        return;
    // The record comes from the row as listed, not from the fields, so unsaved edits do not change
    // which parameter is deleted.
    const QString record = parameterRecord(FParameterCur->Name(), FParameterCur->Value());
    TMap *map = App::CurrentMap();
    // Not deleted: the editor stays on the parameter.
    if (map
        && !changeMap(
            *map,
            [map, &record] {
                map->DeleteParam(record);
                return true;
            },
            Msg::MapNotSaved))
        return;
    RecordClear();
    refresh();
}

// However the editor closes, the owner lists what it left.
void TParametersManagement::beforeHide()
{
    // The owner is reached by its object name with the refresh procedure and no parameters.
    Tx::CommandExecute(parentWidget()->objectName(), Proc::Refresh, QString(), QString());
}
