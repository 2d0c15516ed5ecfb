#pragma once

#include "toolkit/ICommandExecute.h"
#include "toolkit/cModalBox.h"

#include <memory>

class QLineEdit;
class QScrollArea;
class TJson;
class TMyButtonStd;

// Asks for a new password twice and sends it, trimmed, to the receiver named by the
// command record: {"targetname", "procname"}. The answer is {"procname": "passworcurset",
// "password"}. Quitting sends nothing.
class TPasswordSet : public TModalBox, public TiCommandExecute
{
    Q_OBJECT

public:
    TPasswordSet(QWidget *AOwner, const QString &ajsonstr);
    ~TPasswordSet() override;

    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;
    // Editors appear at once, without the fade-in.
    void ShowMe(const QString &aOptions) override;

    // False, with an alert, when the two entries differ; otherwise the answer is sent.
    bool RecordSave();
    bool RecordShow();
    // Something was typed since the fields were last emptied.
    bool DataChange() const { return FDataChange; }

    static constexpr int MyWidth = 300;
    static constexpr int MyHeight = 250;

private:
    void setDataChange(bool aValue);

    QScrollArea *FContainer = nullptr;
    std::unique_ptr<TJson> CommandCur;
    QLineEdit *FPassword = nullptr;
    QLineEdit *FPasswordConfirm = nullptr;
    TMyButtonStd *FRecordSave = nullptr;
    TMyButtonStd *FRecordCancel = nullptr;
    TMyButtonStd *FRecordQuit = nullptr;
    bool FDataChange = false;
};
