// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cShortcutSettings.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "core/cTxColor.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"
#include "documents/cRunCommand.h"
#include "editors/cSharePreview.h"
#include "execution/cParameters.h"
#include "execution/cShareRisks.h"
#include "execution/cTxClipboard.h"
#include "execution/cTxKeyName.h"
#include "execution/u_shortcutTrust.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "online/cPages.h"
#include "platform/cChoosers.h"
#include "toolkit/cColorPicker.h"
#include "toolkit/cMemo.h"
#include "toolkit/cMyButton.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Moving on with Tab or Shift+Tab, or pressing the first keys of a combination, leaves the
// key field as it was.
bool leavesBindingAlone(const QKeyEvent *event)
{
    // Plain Tab and Shift+Tab move focus, but with Ctrl or Alt held they become the binding.
    // Modifier keys and lock keys on their own return true, so holding Ctrl before K does not
    // record Ctrl alone.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// An exclusive group refuses to uncheck its checked button. Exclusivity is therefore switched off
// while unchecking and switched back on afterwards.
void uncheckAll(QButtonGroup *group)
{
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace

// Hiding the editor always refreshes the map view through beforeHide.
TShortcutSettings::TShortcutSettings(QWidget *aOwner, QObject *aTile)
    : TRecordEditor(aOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TFormSettings"));
    onBeforeHide = [this](TModal *) { beforeHide(); };
    // With an owner 800 high, the box is 760 high.
    FMyHeight = qRound(aOwner->height() * 0.95);
    setCaption(App::msg(Msg::ShortcutEditor));
    buildForm();
    addRecordStrip(Quit | New | Delete | Save | Cancel);
    // Sized before its controls show, the form is laid out once, at its final width.
    Box()->resize(FMyWidth, FMyHeight);
    showNewContent();

    // The form is cleared before FTile is set. RecordShow then loads the current shortcut's stored
    // record, or returns at once when there is none.
    RecordClear();
    FTile = aTile;
    RecordShow(QString());
    setDataChange(false);
}

TShortcutSettings::~TShortcutSettings() = default;

void TShortcutSettings::buildForm()
{
    // Rows are appended, so the order of these calls is the order of the sections from top to
    // bottom.
    buildButtons();
    buildTitles();
    buildKeyField();
    buildLook();
    buildActions();
    buildAfterAction();
}

void TShortcutSettings::buildButtons()
{
    FBtnHelp = addButton(QStringLiteral("FBtnHelp"), Msg::Help, [this](QObject *) { ShowHelp(); });
    FBtnDuplicate = addButton(QStringLiteral("FBtnDuplicate"), Msg::Duplicate,
                              [this](QObject *) { ShortcutDuplicate(); });
    FBtnExport = addButton(QStringLiteral("FBtnExport"), Msg::Export,
                           [this](QObject *) { ShortcutExport(); });
    FBtnCopyCommand = addButton(QStringLiteral("FBtnCopyCommand"), Msg::CopyCommandLine,
                                [this](QObject *) { ShortcutCopyCommand(); });
    FBtnImport = addButton(QStringLiteral("FBtnImport"), Msg::Import,
                           [this](QObject *) { ShortcutImport(); });
}

void TShortcutSettings::buildTitles()
{
    addLabel(Msg::Title);
    FTitle = addLineEdit(QStringLiteral("FTitle"));
    addLabel(Msg::Details);
    FDetails = addLineEdit(QStringLiteral("FDetails"));
}

void TShortcutSettings::buildKeyField()
{
    QLabel *keyCaption = addLabel(Msg::KeyCombination);
    QLabel *keyHint = addLabel(Msg::KeyCombinationHint);
    FShortcut = addLineEdit(QStringLiteral("FShortcut"), 320);
    // The caption names the key field; the hint between them describes it.
    keyCaption->setBuddy(FShortcut);
    keyHint->setBuddy(nullptr);
    // The hint text is kept so that keyConflictShow can rebuild the field's accessible description
    // from it.
    FShortcutHint = keyHint->text();
    FShortcut->setAccessibleDescription(FShortcutHint);
    FShortcut->setAlignment(Qt::AlignCenter);
    // The filter lets eventFilter turn key presses in this field into key names.
    FShortcut->installEventFilter(this);
    FShortcutConflict = new QLabel(Form());
    FShortcutConflict->setObjectName(QStringLiteral("FShortcutConflict"));
    // The label uses plain text, so the owner's title, which can come from elsewhere, is shown
    // literally.
    FShortcutConflict->setTextFormat(Qt::PlainText);
    FShortcutConflict->setWordWrap(true);
    FShortcutConflict->setAlignment(Qt::AlignCenter);
    QPalette red = FShortcutConflict->palette();
    red.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    FShortcutConflict->setPalette(red);
    FShortcutConflict->hide();
    // The conflict row is narrowed by the same 320 as the key field, so both stay centred under
    // each other.
    addRow(FShortcutConflict, 320);
    // setShortcutKey fills the field with the display form of the stored name, so the text then
    // equals KeyNameDisplay(FShortcutKey) and the name is kept. Any other text becomes the key,
    // trimmed. Every change rechecks for a conflict.
    connect(FShortcut, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A text that did not come from a key press (cleared, pasted) is taken as it stands.
        if (text != Tx::KeyNameDisplay(FShortcutKey))
            FShortcutKey = text.trimmed();
        keyConflictShow();
    });
}

void TShortcutSettings::buildLook()
{
    FIsSeparator = addCheckBox(QStringLiteral("FIsSeparator"), Msg::IsSeparator);
    FWithSeparator = addCheckBox(QStringLiteral("FWithSeparator"), Msg::WithSeparator);
    FNewColumn = addCheckBox(QStringLiteral("FNewColumn"), Msg::NewColumn);
    FConfirmationDialog =
        addCheckBox(QStringLiteral("FConfirmationDialog"), Msg::ConfirmationDialog);
    addLabel(Msg::Colour);
    FColorGroup = new QButtonGroup(this);
    FColorAuto = addRadioButton(QStringLiteral("FColorAuto"), Msg::ColourAuto, FColorGroup);
    FColorManual = addRadioButton(QStringLiteral("FColorManual"), Msg::ColourManual, FColorGroup);
    FColorChoose = new TColorPicker(Form());
    FColorChoose->setObjectName(QStringLiteral("FColorChoose"));
    addRow(FColorChoose);
    // The picker gets an accessible name from the caption before it, as the builders do for their
    // own fields.
    nameByCaption(FColorChoose);
    // Choosing a colour stores its text in FColorFinal and marks the form changed.
    connect(FColorChoose, &QComboBox::currentIndexChanged, this, [this] { selfColorClick(); });
}

void TShortcutSettings::buildActions()
{
    // Memos marked "grows" animate to 300 on focus and back to 80 when focus leaves, both handled
    // in eventFilter.
    const auto memoGrows = [this](TMemo *memo) {
        memo->installEventFilter(this);
        memo->setProperty("grows", true);
    };
    // All five switch buttons share SwitchParameters, which finds its memo from the sender.
    const auto switchButton = [this](const QString &name) {
        return addButton(name, Msg::SwitchPlaceholders,
                         [this](QObject *sender) { SwitchParameters(sender); });
    };
    addHeading(Msg::Actions);
    FClipboardPasteDo = addCheckBox(QStringLiteral("FClipboardPasteDo"), Msg::ClipboardPaste);
    FClipboardPasteText = addMemo(QStringLiteral("FClipboardPasteText"), 80);
    memoGrows(FClipboardPasteText);
    FClipboardPastePasteText =
        addButton(QStringLiteral("FClipboardPastePasteText"), Msg::PasteFromClipboard,
                  [this](QObject *sender) { TextPaste(sender); });
    FClipboardPasteSwitchParameters =
        switchButton(QStringLiteral("FClipboardPasteSwitchParameters"));
    FOpenDo = addCheckBox(QStringLiteral("FOpenDo"), Msg::OpenTargetsSeparated);
    FOpen = addMemo(QStringLiteral("FOpen"), 80);
    // FOpen is filtered without the "grows" property. Focus leaving it animates it to 80, its own
    // height, and focus entering leaves it as it is.
    FOpen->installEventFilter(this);
    FOpenFileChoose = addButton(QStringLiteral("FOpenFileChoose"), Msg::AddFiles,
                                [this](QObject *) { filechoose(); });
    FOpenFolderChoose = addButton(QStringLiteral("FOpenFolderChoose"), Msg::AddFolder,
                                  [this](QObject *) { folderchoose(); });
    FOpenSwitchParameters = switchButton(QStringLiteral("FOpenSwitchParameters"));
    FOpenAppOpening = addCheckBox(QStringLiteral("FOpenAppOpening"), Msg::OpenWithApp);
    // The application-path memos are 50 high and have no filter, so they are never animated.
    FOpenAppFullFilePath = addMemo(QStringLiteral("FOpenAppFullFilePath"), 50);
    FOpenAppChoose = addButton(QStringLiteral("FOpenAppChoose"), Msg::ChooseApp,
                               [this](QObject *sender) { appchoose(sender); });
    FOpenAppSwitchParameters = switchButton(QStringLiteral("FOpenAppSwitchParameters"));
    FLocalFileExecuteInBash =
        addCheckBox(QStringLiteral("FLocalFileExecuteInBash"), Msg::LocalFile);
    addLabel(Msg::LocalFileContent);
    FLocalFileContent = addMemo(QStringLiteral("FLocalFileContent"), 80);
    memoGrows(FLocalFileContent);
    addLabel(Msg::LocalFileExtension);
    FLocalFileExtension = addLineEdit(QStringLiteral("FLocalFileExtension"), 300);
    FLocalFileNoBom = addCheckBox(QStringLiteral("FLocalFileNoBom"), Msg::LocalFileNoBom);
    FLocalFilePasteText = addButton(QStringLiteral("FLocalFilePasteText"), Msg::PasteFromClipboard,
                                    [this](QObject *sender) { TextPaste(sender); });
    FLocalFileContentSwitchParameters =
        switchButton(QStringLiteral("FLocalFileContentSwitchParameters"));
    FLocalFileAppOpening =
        addCheckBox(QStringLiteral("FLocalFileAppOpening"), Msg::LocalFileWithApp);
    FLocalFileAppFullFilePath = addMemo(QStringLiteral("FLocalFileAppFullFilePath"), 50);
    FLocalFileAppChoose = addButton(QStringLiteral("FLocalFileAppChoose"), Msg::ChooseApp,
                                    [this](QObject *sender) { appchoose(sender); });
    FLocalFileAppSwitchParameters = switchButton(QStringLiteral("FLocalFileAppSwitchParameters"));
}

void TShortcutSettings::buildAfterAction()
{
    addHeading(Msg::Information);
    FShowInfo = addCheckBox(QStringLiteral("FShowInfo"), Msg::ShowInfo);
    FShowInfoContent = addMemo(QStringLiteral("FShowInfoContent"), 70);
    // This bounds typing. DataOK also shortens a longer text before saving.
    FShowInfoContent->setMaxLength(InfoMaxLength);
    addHeading(Msg::AfterActions);
    // RecordClear checks "minimise" in this group for a new shortcut. DataOK refuses a record with
    // none of the three checked.
    FAfterActionGroup = new QButtonGroup(this);
    FAfterActionNothing = addRadioButton(QStringLiteral("FAfterActionNothing"),
                                         Msg::AfterActionNothing, FAfterActionGroup);
    FAfterActionMinimize = addRadioButton(QStringLiteral("FAfterActionMinimize"),
                                          Msg::AfterActionMinimise, FAfterActionGroup);
    FAfterActionClose = addRadioButton(QStringLiteral("FAfterActionClose"), Msg::AfterActionClose,
                                       FAfterActionGroup);
    addSpacing(10);
}

// The filter does not consume the press, so the line edit still inserts the typed character. The
// name is computed now, and a queued call replaces the field's text with it once the press has
// been handled.
bool TShortcutSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FShortcut && event->type() == QEvent::KeyPress
        && !leavesBindingAlone(static_cast<QKeyEvent *>(event))) {
        // The typed character reaches the field first; the key's name then replaces it.
        const QString name = Tx::ShorcutStrFromKeyEvent(static_cast<QKeyEvent *>(event));
        // For Ctrl+K, textChanged first sees the inserted character, if any, and takes it as the
        // key. The queued setShortcutKey then sets the name, and the second textChanged sees the
        // display form and keeps the name.
        QMetaObject::invokeMethod(
            this, [this, name] { setShortcutKey(name); }, Qt::QueuedConnection);
    } else if (auto *memo = qobject_cast<TMemo *>(watched)) {
        // Focus leaving any filtered memo shrinks it to 80. Growing to 300 happens only for memos
        // marked "grows".
        if (event->type() == QEvent::FocusIn && memo->property("grows").toBool())
            animateMemoHeight(memo, 300);
        else if (event->type() == QEvent::FocusOut)
            animateMemoHeight(memo, 80);
    }
    // The base result is returned, so the event still reaches the watched field.
    return TRecordEditor::eventFilter(watched, event);
}

void TShortcutSettings::keyConflictShow()
{
    // KeyOwner returns the title of the shortcut that already uses the key, or an empty string.
    // Without a current map there is never a conflict.
    const TMap *map = App::CurrentMap();
    // The tile being edited keeps its own combination.
    const QString owner =
        map ? map->KeyOwner(FShortcutKey, CurShortcut() ? CurShortcut()->Id() : -1) : QString();
    // A title from elsewhere may hide characters that turn it round.
    FShortcutConflict->setText(
        App::msg(Msg::KeyTaken)
            .replace(QStringLiteral("[p2]"), Tx::KeyNameDisplay(FShortcutKey))
            .replace(QStringLiteral("[p1]"), TShareRisks::Visible(owner)));
    // The label and the longer accessible description appear only when another shortcut owns the
    // key.
    FShortcutConflict->setVisible(!owner.isEmpty());
    FShortcut->setAccessibleDescription(owner.isEmpty() ? FShortcutHint
                                                        : FShortcutHint + QLatin1Char('\n')
                                                + FShortcutConflict->text());
}

// This sets the key from a name rather than from typing. The display text is derived from the
// stored name and never the other way round.
void TShortcutSettings::setShortcutKey(const QString &aKeyName)
{
    FShortcutKey = aKeyName;
    FShortcut->setText(Tx::KeyNameDisplay(aKeyName));
}

void TShortcutSettings::Shortcut(const QString &aShortcutStr)
{
    // While the key field has focus, keys such as Return or Escape become a binding instead of
    // pressing Save or Cancel.
    if (!FShortcut->hasFocus())
        TRecordEditor::Shortcut(aShortcutStr);
}

// Fields are found by type, so a control added to the form is cleared without being listed here.
void TShortcutSettings::RecordClear()
{
    FShortcutKey.clear();
    for (QLineEdit *field : Form()->findChildren<QLineEdit *>())
        field->clear();
    for (TMemo *memo : Form()->findChildren<TMemo *>())
        memo->setText(QString());
    for (QCheckBox *box : Form()->findChildren<QCheckBox *>())
        box->setChecked(false);
    // The radio buttons were unchecked one by one above while their groups were still exclusive.
    // uncheckAll makes sure none stays checked.
    uncheckAll(FColorGroup);
    uncheckAll(FAfterActionGroup);
    FColorFinal.clear();
    // An existing shortcut gets its radio buttons from its record in RecordShow. Only a new one
    // gets these defaults.
    if (!CurShortcut()) {
        FColorAuto->setChecked(true);
        FAfterActionMinimize->setChecked(true);
    }
    FTitle->setFocus();
    // Clearing the controls marks the form changed, so the flag is reset last.
    setDataChange(false);
}

void TShortcutSettings::RecordShow(const QString &aJsonStr)
{
    // An empty string means the current shortcut's stored record. Without a shortcut there is
    // nothing to show.
    if (aJsonStr.isEmpty() && !CurShortcut())
        return;
    // A text that is no record fills nothing.
    TJson record;
    if (!record.LoadFromStringChecked(aJsonStr.isEmpty() ? CurShortcut()->JsonString() : aJsonStr))
        return;
    for (const auto &[key, control] : Bindings()) {
        const QString value = record.DataGet(key);
        // The picker is tested first and FShortcut before the generic QLineEdit branch. FShortcut
        // is a QLineEdit, and reaching that branch would put the raw name in the field instead of
        // going through setShortcutKey.
        if (control == FColorChoose) {
            uint32_t color = 0;
            if (Tx::ColorFromText(value, &color))
                FColorChoose->setColor(color);
            // FColorFinal keeps the stored text even when it does not parse, so saving writes it
            // back as it was.
            FColorFinal = value;
        } else if (auto *box = qobject_cast<QAbstractButton *>(control)) {
            // Only "-1" checks; anything else leaves the control as the clearing left it.
            if (value == RecordFlag::On)
                box->setChecked(true);
        } else if (auto *memo = qobject_cast<TMemo *>(control)) {
            memo->setText(value);
        } else if (control == FShortcut) {
            // A blank key leaves the field as RecordClear left it.
            if (!value.trimmed().isEmpty())
                setShortcutKey(value.trimmed());
        } else if (auto *field = qobject_cast<QLineEdit *>(control)) {
            field->setText(value);
        }
    }

    // Nudges the form so that it lays itself out at its new content.
    QPointer<QScrollArea> container(Container());
    QMetaObject::invokeMethod(
        this,
        [container] {
            if (container)
                container->verticalScrollBar()->setValue(container->verticalScrollBar()->value()
                                                         + 1);
        },
        Qt::QueuedConnection);
    // Filling the controls marks the form changed, so the flag is reset last.
    setDataChange(false);
}

bool TShortcutSettings::DataOK()
{
    // Because the checks are joined with ||, only the first failing one alerts and moves focus.
    // The record is then refused.
    const auto fails = [](bool failed, int message, QWidget *focus) {
        if (!failed)
            return false;
        Tx::boxAlert(App::msg(message));
        focus->setFocus();
        return true;
    };
    const auto blank = [](const TMemo *memo) { return memo->Text().trimmed().isEmpty(); };
    if (fails(FTitle->text().trimmed().isEmpty(), Msg::TitleMissing, FTitle)
        || fails(!FColorAuto->isChecked() && !FColorManual->isChecked(), Msg::ColourMissing,
                 FColorAuto)
        || fails(FColorManual->isChecked() && FColorFinal.isEmpty(), Msg::ColourMissing, FColorAuto)
        || fails(FClipboardPasteDo->isChecked() && blank(FClipboardPasteText),
                 Msg::ClipboardTextMissing, FClipboardPasteDo)
        || fails(FOpenDo->isChecked() && blank(FOpen), Msg::OpenTargetsMissing, FOpen)
        || fails(FOpenAppOpening->isChecked() && blank(FOpenAppFullFilePath), Msg::OpenAppMissing,
                 FOpenAppFullFilePath)
        || fails(FLocalFileAppOpening->isChecked() && blank(FLocalFileAppFullFilePath),
                 Msg::LocalFileAppMissing, FLocalFileAppFullFilePath)
        || fails(FAfterActionGroup->checkedButton() == nullptr, Msg::AfterActionMissing,
                 FAfterActionNothing))
        return false;

    const QString info = FShowInfoContent->Text().trimmed();
    // With a limit of 100, a trimmed text of 150 characters keeps its first 99. A text within the
    // limit is left untrimmed here, and formRecord trims it.
    if (info.size() > InfoMaxLength)
        FShowInfoContent->setText(info.left(InfoMaxLength - 1));
    // Spaces are trimmed and every dot is removed: " .txt " becomes "txt", and "tar.gz" becomes
    // "targz".
    FLocalFileExtension->setText(FLocalFileExtension->text().trimmed().remove(QLatin1Char('.')));
    return true;
}

QList<std::pair<QString, QWidget *>> TShortcutSettings::Bindings() const
{
    // RecordShow reads with this one table and formRecord writes with it. A pair added here is
    // both loaded and saved, in this order.
    return {
        { ShortcutKey::Title, FTitle },
        { ShortcutKey::Details, FDetails },
        { ShortcutKey::WithSeparator, FWithSeparator },
        { ShortcutKey::IsSeparator, FIsSeparator },
        { ShortcutKey::NewColumn, FNewColumn },
        { ShortcutKey::ConfirmationDialog, FConfirmationDialog },
        { ShortcutKey::ColorAuto, FColorAuto },
        { ShortcutKey::ColorManual, FColorManual },
        { ShortcutKey::ColorFinal, FColorChoose },
        { ShortcutKey::ClipboardPasteDo, FClipboardPasteDo },
        { ShortcutKey::ClipboardPasteText, FClipboardPasteText },
        { ShortcutKey::OpenDo, FOpenDo },
        { ShortcutKey::Open, FOpen },
        { ShortcutKey::OpenAppOpening, FOpenAppOpening },
        { ShortcutKey::OpenAppFullFilePath, FOpenAppFullFilePath },
        { ShortcutKey::LocalFileExecuteInBash, FLocalFileExecuteInBash },
        { ShortcutKey::LocalFileContent, FLocalFileContent },
        { ShortcutKey::LocalFileExtension, FLocalFileExtension },
        { ShortcutKey::LocalFileNoBom, FLocalFileNoBom },
        { ShortcutKey::LocalFileAppOpening, FLocalFileAppOpening },
        { ShortcutKey::LocalFileAppFullFilePath, FLocalFileAppFullFilePath },
        { ShortcutKey::ShowInfo, FShowInfo },
        { ShortcutKey::ShowInfoContent, FShowInfoContent },
        { ShortcutKey::AfterActionNothing, FAfterActionNothing },
        // The key is spelled so in every stored map.
        { ShortcutKey::AfterActionMinimize, FAfterActionMinimize },
        { ShortcutKey::AfterActionClose, FAfterActionClose },
        { ShortcutKey::Shortcut, FShortcut },
    };
}

QString TShortcutSettings::formRecord(const QString &aId) const
{
    // The Id comes first. Export passes an empty one.
    TJson record;
    record.DataSet(ShortcutKey::Id, aId);
    for (const auto &[key, control] : Bindings()) {
        QString value;
        if (control == FColorChoose)
            value = FColorFinal;
        else if (auto *box = qobject_cast<QAbstractButton *>(control))
            value = box->isChecked() ? RecordFlag::On : RecordFlag::Off;
        else if (auto *memo = qobject_cast<TMemo *>(control))
            value = memo->Text().trimmed();
        else if (control == FShortcut)
            value = FShortcutKey.trimmed().toUpper();
        else if (auto *field = qobject_cast<QLineEdit *>(control))
            value = field->text().trimmed();
        // Every key in the table is written, empty values included.
        record.DataSet(key, value);
    }
    return record.JSonString();
}

bool TShortcutSettings::RecordSave(const QString &aOptions)
{
    // An invalid form is refused with the flag left as it was, so Save and Cancel stay.
    if (!DataOK())
        return false;
    setDataChange(false);
    // Export copies the form as one line of Base64 over the UTF-8 record. It writes no map and
    // keeps the editor open.
    if (aOptions.contains(QStringLiteral("export"))) {
        const QByteArray line = formRecord(QString()).toUtf8().toBase64();
        Tx::copyString(
            QString::fromLatin1(line).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
        return true;
    }
    const QString record =
        formRecord(CurShortcut() ? QString::number(CurShortcut()->Id()) : QStringLiteral("-1"));
    // Without a current map nothing is stored, but the editor still clears its flag and closes, as
    // after a save.
    if (TMap *map = App::CurrentMap()) {
        int id = -1;
        // A save that failed keeps the form open and changed, so nothing typed is lost.
        if (!changeMap(
                *map,
                [&] {
                    id = map->UpdateShortcut(record);
                    return true;
                },
                Msg::ShortcutNotStored)) {
            setDataChange(true);
            return false;
        }
        // What the user wrote here is what they have seen.
        ShortcutTrust::Saved(map->FullFilePath(), record);
        // The tile now stands for the stored record: a delete or a cancel that follows
        // must find this one, not the record it was copied from.
        if (CurShortcut()) {
            CurShortcut()->setId(id);
            CurShortcut()->setJsonString(formRecord(QString::number(id)));
            keyConflictShow();
        }
    }
    setDataChange(false);
    // A duplicate keeps the editor open on the new copy.
    if (!aOptions.contains(QStringLiteral("duplicate")))
        CloseMe(QString());
    return true;
}

void TShortcutSettings::RecordNew()
{
    // RecordClear runs while the previous tile is still set, before FTile is cleared.
    RecordClear();
    FTile = nullptr;
    setDataChange(false);
}

void TShortcutSettings::RecordCancel()
{
    // This reloads the stored record. With no shortcut, the cleared form remains.
    RecordClear();
    RecordShow(QString());
    setDataChange(false);
}

void TShortcutSettings::RecordDelete()
{
    TJson commands;
    // Yes sends "deleteshortcutnow" back to this editor by its object name, and CommandExecute
    // carries it out. No is bound to Return, so Return keeps the shortcut.
    Tx::addcommand(commands, objectName(), QStringLiteral("deleteshortcutnow"), App::msg(Msg::Yes),
                   QString(), QString());
    Tx::addcommand(commands, objectName(), QString(), App::msg(Msg::No), QString(),
                   KeyName::Return);
    Tx::boxQuestion(App::msg(Msg::ShortcutDeleteAsk), commands.JSonString());
}

void TShortcutSettings::CommandExecute(const QString &, const QString &aProcName, const QString &)
{
    // Any other command, or a delete with no current shortcut, is ignored.
    if (aProcName != QStringLiteral("deleteshortcutnow") || !CurShortcut())
        return;
    TMap *map = App::CurrentMap();
    // Not deleted: the editor stays on the record.
    if (map
        && !changeMap(
            *map,
            [&] {
                map->DeleteShortcut(CurShortcut()->JsonString());
                return true;
            },
            Msg::MapNotSaved))
        return;
    RecordClear();
    setDataChange(false);
    CloseMe(QString());
}

void TShortcutSettings::DataChangeApplied(bool aValue)
{
    // The flag can change before buildButtons has run. FBtnDuplicate being null marks that case.
    if (!FBtnDuplicate)
        return;
    // For a new shortcut only import is offered, and only while nothing is typed.
    if (!CurShortcut()) {
        FBtnDuplicate->setEnabled(false);
        FBtnExport->setEnabled(false);
        FBtnCopyCommand->setEnabled(false);
        FBtnImport->setEnabled(!aValue);
    } else {
        // For a stored one, duplicate needs an id above 0. Export and copy-command wait for a
        // saved form: copy-command reads the stored title.
        FBtnDuplicate->setEnabled(CurShortcut()->Id() > 0);
        FBtnImport->setEnabled(false);
        FBtnExport->setEnabled(!aValue);
        FBtnCopyCommand->setEnabled(!aValue);
    }
}

void TShortcutSettings::ShortcutExport()
{
    // This validates and copies, then closes as the close button would.
    RecordSave(QStringLiteral("export"));
    BtnCloseClick(GetBtnClose());
}

void TShortcutSettings::ShortcutCopyCommand()
{
    const TMap *map = App::CurrentMap();
    if (!map || !CurShortcut())
        return;
    // The title as stored: the command finds the shortcut in the file.
    const QString title = TJson(map->ShortcutText(CurShortcut()->Id())).DataGet(ShortcutKey::Title);
    const TRunCommand::Found found = TRunCommand::Find(*map, title);
    // The command line names the shortcut by its title. It is copied only when Find matches
    // exactly one shortcut and that one is this shortcut's position.
    if (found.match != TRunCommand::Match::One || found.position != CurShortcut()->Id()) {
        Tx::boxAlert(App::msg(Msg::CommandLineNeedsTitle));
        return;
    }
    Tx::copyString(TRunCommand::CommandLine(QCoreApplication::applicationDirPath(),
                                            map->FullFilePath(), title));
    Tx::boxInfo(App::msg(Msg::CommandLineCopied));
}

void TShortcutSettings::ShortcutImport()
{
    const QByteArray encoded = Tx::ClipboardRead().toLatin1();
    // Decoding aborts on any character outside Base64. A clipboard that does not decode clears the
    // form.
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        RecordClear();
        return;
    }
    // Text that is not a record is ignored without a message.
    const QString record = QString::fromUtf8(*decoded);
    // A line from elsewhere fills the form only once the user has seen what it would do.
    if (!TJson().LoadFromStringChecked(record))
        return;
    auto *preview = new TSharePreview(this, record);
    // Only an acceptance fills the form. It is then marked changed, so Save and Cancel appear and
    // nothing is stored until the user saves.
    preview->onAnswer = [this, record](bool aAccepted) {
        if (!aAccepted)
            return;
        RecordShow(record);
        setDataChange(true);
    };
}

void TShortcutSettings::ShortcutDuplicate()
{
    if (CurShortcut()) {
        // With id -1, RecordSave stores the form as a new record, and the tile takes the new id.
        CurShortcut()->setId(-1);
        setDataChange(true);
    }
    RecordSave(QStringLiteral("duplicate"));
    Tx::boxInfo(App::msg(Msg::Duplicated));
}

void TShortcutSettings::appchoose(QObject *Sender)
{
    // No start folder: the chooser opens where the desktop last left it.
    const QString chosen =
        Choosers::openFile(this, App::msg(Msg::ChooseAppCaption), QString(), QString()).trimmed();
    if (chosen.isEmpty())
        return;
    // The sender decides which path memo gets the chosen file.
    if (Sender == FLocalFileAppChoose)
        FLocalFileAppFullFilePath->setText(chosen);
    else
        FOpenAppFullFilePath->setText(chosen);
}

void TShortcutSettings::filechoose()
{
    const QStringList chosen =
        Choosers::openFiles(this, App::msg(Msg::ChooseFilesCaption),
                            App::IniRead(App::Setting::LastOpenPath), QString());
    if (chosen.isEmpty())
        return;
    for (const QString &path : chosen) {
        const QString targets = FOpen->Text().trimmed();
        // Each file is joined with ";" and a line break. With "a" already present, choosing b and
        // c gives "a;\r\nb;\r\nc".
        FOpen->setText(targets.isEmpty() ? path : targets + QStringLiteral(";\r\n") + path);
    }
    // The folder of the last chosen file becomes the next starting place.
    App::IniWrite(App::Setting::LastOpenPath, QFileInfo(chosen.constLast()).absolutePath());
    setDataChange(true);
}

void TShortcutSettings::folderchoose()
{
    // If the last folder is gone, the chooser starts in the product's folder under Documents, or
    // in Documents itself when that folder does not exist.
    QString start = App::IniRead(App::Setting::LastOpenPath);
    if (!Tx::dirExists(start)) {
        const QString documents = Tx::getStdPath(Tx::getStdPath_::documents);
        const QString own = Tx::checkPath(documents + App::ProductName);
        start = Tx::dirExists(own) ? own : documents;
    }
    const QString chosen = Choosers::folder(this, App::msg(Msg::ChooseFolder), start).trimmed();
    if (chosen.isEmpty())
        return;
    const QString targets = FOpen->Text().trimmed();
    // Folders are joined with a plain ";", without a line break. Choosing a folder does not update
    // LastOpenPath.
    FOpen->setText(targets.isEmpty() ? chosen : targets + QLatin1Char(';') + chosen);
    setDataChange(true);
}

void TShortcutSettings::TextPaste(QObject *Sender)
{
    const QString text = Tx::ClipboardRead();
    // An empty clipboard leaves the memo as it is. Otherwise the clipboard text replaces the
    // memo's whole content.
    if (text.isEmpty())
        return;
    if (Sender == FClipboardPastePasteText)
        FClipboardPasteText->setText(text);
    else if (Sender == FLocalFilePasteText)
        FLocalFileContent->setText(text);
}

void TShortcutSettings::SwitchParameters(QObject *Sender)
{
    const std::pair<TMyButtonStd *, TMemo *> targets[] = {
        { FClipboardPasteSwitchParameters, FClipboardPasteText },
        { FOpenSwitchParameters, FOpen },
        { FOpenAppSwitchParameters, FOpenAppFullFilePath },
        { FLocalFileContentSwitchParameters, FLocalFileContent },
        { FLocalFileAppSwitchParameters, FLocalFileAppFullFilePath },
    };
    for (const auto &[button, memo] : targets) {
        if (Sender != button)
            continue;
        const QString text = memo->Text();
        // ParameterExists picks between applying and inserting, so each press of the button
        // toggles the memo between the two forms.
        memo->setText(App::ParameterExists(text) ? App::ParametersApply(text)
                                                 : App::ParametersInsert(text));
    }
}

void TShortcutSettings::ShowHelp() { App::PageOpen(Msg::HelpShortcutEditor); }

void TShortcutSettings::selfColorClick()
{
    // The colour is stored as the picker's text. DataOK refuses manual colour while this is empty.
    FColorFinal = FColorChoose->ColorText();
    setDataChange(true);
}

void TShortcutSettings::beforeHide() { App::MapViewRefresh(); }
