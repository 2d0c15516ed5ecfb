// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/cRecordEditor.h"
#include "toolkit/ICommandExecute.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QScrollArea;
class TParameter;

// The editor of the open map's parameters: pick one from the list to change or delete it,
// or fill the empty form for a new one. Every closing asks its owner, the map settings, to
// list the parameters again.
class TParametersManagement : public TRecordEditor, public TiCommandExecute
{
    Q_OBJECT

public:
    explicit TParametersManagement(QWidget *aOwner);
    ~TParametersManagement() override;

    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;

    bool DataOK();
    bool RecordSave(const QString &aOptions) override;
    void RecordDelete() override;
    void RecordNew() override;
    void RecordCancel() override;
    // Fills the form from the picked row; nothing without one.
    void RecordShow();
    void refresh();

    QScrollArea *ParametersMap() const { return FContainerParametersMap; }

private:
    void RecordClear();
    void parameterClick(QObject *Sender);
    void beforeHide();

    QScrollArea *FContainerParametersMap = nullptr;
    QPointer<TParameter> FParameterCur;
    QLabel *FName = nullptr;
    QLabel *FValue = nullptr;
    QLineEdit *FNameText = nullptr;
    QLineEdit *FValueText = nullptr;
    int FMyWidth = 400;
    int FMyHeight = 480;
};
