// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/cRecordEditor.h"
#include "toolkit/ICommandExecute.h"

#include <memory>

class QLineEdit;
class TJson;

// Asks for a new password twice and sends it, trimmed, to the receiver named by the
// command record: {"targetname", "procname"}. The answer is {"procname": "passworcurset",
// "password", "passwordhash"}, the latter the password's stored form, empty for no password
// or when it could not be made. Quitting sends nothing.
class TPasswordSet : public TRecordEditor, public TiCommandExecute
{
    Q_OBJECT

public:
    TPasswordSet(QWidget *aOwner, const QString &ajsonstr);
    ~TPasswordSet() override;

    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;

    // False, with an alert, when the two entries differ; otherwise the answer is sent, and
    // the dialog closes, once the password is hashed.
    bool RecordSave(const QString &aOptions) override;
    void RecordShow();
    void RecordCancel() override { RecordShow(); }

    static constexpr int MyWidth = 300;
    static constexpr int MyHeight = 250;

private:
    std::unique_ptr<TJson> CommandCur;
    QLineEdit *FPassword = nullptr;
    QLineEdit *FPasswordConfirm = nullptr;
};
