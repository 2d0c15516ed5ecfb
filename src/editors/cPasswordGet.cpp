// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cPasswordGet.h"

#include "core/cTx.h"
#include "documents/cJson.h"
#include "documents/cPasswordHash.h"
#include "editors/cPasswordKeys.h"
#include "execution/cTxKeyName.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cMyButton.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cProcNames.h"
#include "toolkit/cTxCommand.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

// The command record is parsed once and kept for the prompt's life: the prompt reads the path from
// it, and the answer reads the receiver, the path and the stored form.
TPasswordGet::TPasswordGet(QWidget *aOwner, const QString &ajsonstr)
    : TRecordEditor(aOwner, Tx::NextUniqueTick())
    , CommandCur(std::make_unique<TJson>(ajsonstr))
{
    NameAs(QStringLiteral("TPasswordGet"));
    setCaption(App::msg(Msg::Password));
    setFormIndent(IndentRight);
    const QString path = CommandCur->DataGet(PasswordKey::FullFilePath);
    QLabel *map = nullptr;
    // Without a path no map is named, and the box keeps its base height.
    if (!path.isEmpty()) {
        map = addLabel(Msg::PasswordForMap);
        // The file name is escaped so that a name containing characters such as < or & shows as
        // written if the label renders rich text.
        map->setText(map->text().replace(QStringLiteral("[p1]"),
                                         QFileInfo(path).fileName().toHtmlEscaped()));
    }
    addLabel(Msg::PasswordTyped);
    FPassword = addLineEdit(QStringLiteral("FPassword"));
    FPassword->setEchoMode(QLineEdit::Password);
    FPassword->setFixedHeight(21);

    // The only button confirms; dismissing is left to the close button.
    QWidget *strip = addButtonStrip();
    // Return presses the only button, which starts the check.
    FRecordQuit = addStripButton(strip, QStringLiteral("FRecordQuit"), Msg::Ok, KeyName::Return,
                                 [this] { RecordSave(QString()); });
    auto *place = new QHBoxLayout(strip);
    place->setContentsMargins(0, 9, 10, 10);
    place->addStretch();
    place->addWidget(FRecordQuit);

    showNewContent();
    // This is the width the wrapped map label gets inside the box, so its height can be measured
    // before it is laid out.
    const int formWidth = MyWidth - 2 * FrameThickness - 2 * IndentRight;
    // The box grows by that label's height plus 6, the spacing between form rows.
    Box()->resize(MyWidth, MyHeight + (map ? map->heightForWidth(formWidth) + 6 : 0));
    RecordShow();
}

TPasswordGet::~TPasswordGet() = default;

// Nothing is sent to the prompt, so commands are ignored.
void TPasswordGet::CommandExecute(const QString &, const QString &, const QString &) { }

bool TPasswordGet::RecordSave(const QString &)
{
    // Checked off the interface thread; the answer waits for the verdict.
    const QString typed = FPassword->text().trimmed();
    const QString stored = CommandCur->DataGet(PasswordKey::Hash);
    // The button shows the checking caption, the strip buttons are disabled and the field becomes
    // read-only, so the password cannot change during the check.
    setWorking(FRecordQuit, Msg::PasswordChecking);
    // The typed and stored texts are captured by value, so the answer carries exactly what was
    // checked; if the prompt is closing by then, no answer is sent.
    PasswordHash::matchesLater(this, typed, stored, [this, typed, stored](bool matches) {
        if (!Closing())
            answer(typed, stored, matches);
    });
    // It returns at once, before the verdict is known.
    return true;
}

void TPasswordGet::answer(const QString &aTyped, const QString &aStored, bool aMatches)
{
    TJson answer;
    answer.DataSet(QStringLiteral("procname"), Proc::PasswordRequired);
    answer.DataSet(PasswordKey::Password, aTyped);
    answer.DataSet(PasswordKey::FullFilePath, CommandCur->DataGet(PasswordKey::FullFilePath));
    answer.DataSet(PasswordKey::Hash, aStored);
    answer.DataSet(PasswordKey::Matches, aMatches ? QStringLiteral("-1") : QStringLiteral("0"));
    // Hidden first: the receiver may open its own box (a wrong password) over the window.
    hide();
    // The receiver and its procedure come from the command record, and the answer goes as the
    // call's parameter.
    Tx::CommandExecute(CommandCur->DataGet(QStringLiteral("targetname")),
                       CommandCur->DataGet(QStringLiteral("procname")), answer.JSonString(),
                       QString());
    setDataChange(false);
    CloseMe(QString());
}

void TPasswordGet::Shortcut(const QString &aShortcutStr)
{
    // No strip button takes Escape, so it goes to the close button's handler, which dismisses the
    // prompt without an answer.
    if (aShortcutStr == KeyName::Escape)
        BtnCloseClick(GetBtnClose());
    else
        TRecordEditor::Shortcut(aShortcutStr);
}

void TPasswordGet::RecordShow()
{
    // Each showing starts with an empty field that has the focus.
    FPassword->clear();
    FPassword->setFocus();
    setDataChange(false);
}
