// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/ICommandExecute.h"
#include "toolkit/cModalBox.h"

class QPlainTextEdit;
class QScrollArea;
class TMyButtonStd;

// The notice the user accepts before working with Keyloft. Accepting stores setting
// compliance = "-1"; declining ends the program, so the notice returns at the next start.
class TCompliance : public TModalBox, public TiCommandExecute
{
    Q_OBJECT

public:
    static constexpr int MyWidth = 400;
    static constexpr int MyHeight = 500;

    explicit TCompliance(QWidget *aOwner);

    // Whether the main window must show the notice: a language was chosen and the notice
    // was never accepted.
    static bool Required();

    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;
    // Editors appear at once, without the fade-in.
    void ShowMe(const QString &aOptions) override;

    void RecordShow();
    // Stores the acceptance and closes the notice; false, as there is no record to keep.
    bool RecordSave();

private:
    void Decline();
    void beforeHide();

    QScrollArea *FContainer = nullptr;
    QPlainTextEdit *FCompliance = nullptr;
    TMyButtonStd *FRecordQuit = nullptr;
    TMyButtonStd *FRecordSave = nullptr;
};
