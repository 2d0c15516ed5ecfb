#pragma once

#include "editors/cRecordEditor.h"
#include "toolkit/ICommandExecute.h"

#include <memory>

class QLineEdit;
class TJson;
class TMyButtonStd;

// Asks for a password once and sends it, trimmed, to the receiver named by the command
// record: {"targetname", "procname", "fullfilepath"}. The answer is {"procname":
// "passwordrequired", "password", "fullfilepath"}, the path handed back unchanged. The
// prompt names the map it unlocks; the close button or Escape dismisses it without an
// answer.
class TPasswordGet : public TRecordEditor, public TiCommandExecute
{
    Q_OBJECT

public:
    static constexpr int MyWidth = 300;
    static constexpr int MyHeight = 200;

    TPasswordGet(QWidget *AOwner, const QString &ajsonstr);
    ~TPasswordGet() override;

    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;

    // Hides the prompt and sends the answer; never fails.
    bool RecordSave(const QString &aOptions) override;
    void RecordShow();
    void Shortcut(const QString &aShortcutStr) override;

private:
    std::unique_ptr<TJson> CommandCur;
    QLineEdit *FPassword = nullptr;
    TMyButtonStd *FRecordQuit = nullptr;
};
