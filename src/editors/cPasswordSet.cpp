// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cPasswordSet.h"

#include "core/cTx.h"
#include "documents/cJson.h"
#include "documents/cPasswordHash.h"
#include "editors/cPasswordKeys.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QLineEdit>

// The form has a field and its confirmation, both masked, and a strip with Quit, Save and Cancel.
TPasswordSet::TPasswordSet(QWidget *aOwner, const QString &ajsonstr)
    : TRecordEditor(aOwner, Tx::NextUniqueTick())
    , CommandCur(std::make_unique<TJson>(ajsonstr))
{
    NameAs(QStringLiteral("TPasswordSet"));
    setCaption(App::msg(Msg::Password));
    setFormIndent(IndentRight);
    addLabel(Msg::PasswordTyped);
    FPassword = addLineEdit(QStringLiteral("FPassword"));
    FPassword->setEchoMode(QLineEdit::Password);
    addLabel(Msg::PasswordConfirm);
    FPasswordConfirm = addLineEdit(QStringLiteral("FPasswordConfirm"));
    FPasswordConfirm->setEchoMode(QLineEdit::Password);
    // The gap of 20 separates Cancel from Save; while nothing is typed only Quit shows.
    addRecordStrip(Quit | Save | Cancel, 20);
    showNewContent();
    Box()->resize(MyWidth, MyHeight);
    RecordShow();
}

TPasswordSet::~TPasswordSet() = default;

// Nothing is sent to the dialog, so commands are ignored.
void TPasswordSet::CommandExecute(const QString &, const QString &, const QString &) { }

bool TPasswordSet::RecordSave(const QString &)
{
    // Untrimmed: a stray blank in only one entry is a typing slip worth catching.
    if (FPassword->text() != FPasswordConfirm->text()) {
        // The alert leaves both entries as typed and puts the focus on the first; for example "abc
        // " against "abc" is refused, while "abc " in both is sent as "abc".
        Tx::boxAlert(App::msg(Msg::PasswordsDiffer));
        FPassword->setFocus();
        return false;
    }
    // The answer waits for the password's stored form, hashed off the interface thread.
    const QString password = FPassword->text().trimmed();
    // The Save button shows the saving caption, the strip buttons are disabled and both fields
    // become read-only until the answer is sent.
    setWorking(RecordButtonOf(Save), Msg::PasswordSaving);
    PasswordHash::storedFormLater(this, password, [this, password](const QString &stored) {
        // A dialog closed while hashing sends nothing.
        if (Closing())
            return;
        TJson answer;
        answer.DataSet(QStringLiteral("procname"), QStringLiteral("passworcurset"));
        answer.DataSet(PasswordKey::Password, password);
        answer.DataSet(PasswordKey::Hash, stored);
        // The receiver and its procedure come from the command record, and the answer goes as the
        // call's parameter.
        Tx::CommandExecute(CommandCur->DataGet(QStringLiteral("targetname")),
                           CommandCur->DataGet(QStringLiteral("procname")), answer.JSonString(),
                           QString());
        setDataChange(false);
        CloseMe(QString());
    });
    return true;
}

void TPasswordSet::RecordShow()
{
    // Both entries are emptied, so Cancel starts the pair over.
    FPassword->clear();
    FPasswordConfirm->clear();
    FPassword->setFocus();
    setDataChange(false);
}
