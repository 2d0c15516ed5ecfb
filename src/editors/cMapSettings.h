// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/cRecordEditor.h"
#include "toolkit/ICommandExecute.h"

class QCheckBox;
class QScrollArea;
class TMyButtonStd;

// The settings of the map open in the main window: password, read-only flag, security
// questions, and its parameters beside the global placeholders. Every change is saved at
// once; the window shows it once the panel closes.
class TMapSettings : public TRecordEditor, public TiCommandExecute
{
    Q_OBJECT

public:
    explicit TMapSettings(QWidget *aOwner);
    ~TMapSettings() override;

    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;

    void PasswordCurSet();
    void PasswordCurCancel();
    void MapSecurityMessagesHide();
    void MapSecurityMessagesShow();
    void ShowHelp();
    // Rebuilds the list of the map's parameters.
    void refresh();

    QScrollArea *ParametersGlobal() const { return FContainerParametersGlobal; }
    QScrollArea *ParametersMap() const { return FContainerParametersMap; }

private:
    void ReadOnlyChange();
    void ReadOnlyProcess();
    // What a password dialog needs to answer this panel with aProcName; aStored is what a
    // prompt checks the typed password against.
    QString passwordCommand(const QString &aProcName, const QString &aStored) const;
    // aStored is aPassword's stored form, made by the dialog.
    void setPassword(const QString &aPassword, const QString &aStored);
    // aMatches: the typed password matched aChecked, the stored form the prompt was given.
    void removePassword(const QString &aChecked, bool aMatches);
    void setSecurityMessages(bool aShow);
    // Shows the password button that fits the map as it is.
    void showPasswordButtons();
    TMyButtonStd *addWideButton(const QString &aName, int aMessage, std::function<void()> onClick);
    void beforeHide();

    QScrollArea *FContainerParametersGlobal = nullptr;
    QScrollArea *FContainerParametersMap = nullptr;
    bool FReadOnlyChangeProcessing = false;
    QCheckBox *FReadOnly = nullptr;
    TMyButtonStd *FBtnHelp = nullptr;
    TMyButtonStd *FBtnSecurityMessagesHide = nullptr;
    TMyButtonStd *FBtnSecurityMessagesShow = nullptr;
    TMyButtonStd *FParametersManagement = nullptr;
    TMyButtonStd *FPasswordCurSet = nullptr;
    TMyButtonStd *FPasswordCurCancel = nullptr;
    int FMyWidth = 420;
    int FMyHeight = 600;
};
