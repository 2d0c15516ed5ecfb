// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/cRecordEditor.h"
#include "toolkit/ICommandExecute.h"

#include <memory>

class QLineEdit;
class TJson;
class TMyButtonStd;

// Asks for a password once and sends it, trimmed, to the receiver named by the command
// record: {"targetname", "procname", "fullfilepath", "passwordhash"}. The answer is
// {"procname": "passwordrequired", "password", "fullfilepath", "passwordhash",
// "passwordmatches"}: the path and the stored form handed back unchanged, and whether the
// typed password matches that stored form. The prompt names the map it unlocks; the close
// button or Escape dismisses it without an answer.
class TPasswordGet : public TRecordEditor, public TiCommandExecute
{
    Q_OBJECT

public:
    static constexpr int MyWidth = 300;
    static constexpr int MyHeight = 200;

    TPasswordGet(QWidget *aOwner, const QString &ajsonstr);
    ~TPasswordGet() override;

    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;

    // Checks the password, then hides the prompt and sends the answer; never fails.
    bool RecordSave(const QString &aOptions) override;
    void RecordShow();
    void Shortcut(const QString &aShortcutStr) override;

private:
    void answer(const QString &aTyped, const QString &aStored, bool aMatches);

    std::unique_ptr<TJson> CommandCur;
    QLineEdit *FPassword = nullptr;
    TMyButtonStd *FRecordQuit = nullptr;
};
