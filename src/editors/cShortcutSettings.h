// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/IShortcutTile.h"
#include "editors/cRecordEditor.h"
#include "toolkit/ICommandExecute.h"

#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TColorPicker;
class TMemo;

// The editor of one shortcut record of the open map: create, change, duplicate, export,
// import and delete. Opened over the main window for a tile, or with none for a new record.
class TShortcutSettings : public TRecordEditor, public TiCommandExecute
{
    Q_OBJECT

public:
    static constexpr int InfoMaxLength = 270;

    // aTile: the TiShortcutTile of the record to edit, or null for a new record.
    TShortcutSettings(QWidget *aOwner, QObject *aTile);
    ~TShortcutSettings() override;

    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;

    // A key pressed in the key field is recorded there and does nothing else.
    void Shortcut(const QString &aShortcutStr) override;
    void RecordShow(const QString &aJsonStr);
    bool RecordSave(const QString &aOptions) override;
    void RecordDelete() override;
    void RecordNew() override;
    void RecordCancel() override;
    bool DataOK();

    // Null once the tile is gone.
    TiShortcutTile *CurShortcut() const { return qobject_cast<TiShortcutTile *>(FTile.data()); }

    void ShortcutExport();
    // keyloft --run for this shortcut, on the clipboard.
    void ShortcutCopyCommand();
    void ShortcutImport();
    void ShortcutDuplicate();
    void appchoose(QObject *Sender);
    void filechoose();
    void folderchoose();
    void TextPaste(QObject *Sender);
    void SwitchParameters(QObject *Sender);
    void ShowHelp();

protected:
    void DataChangeApplied(bool aValue) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    // The buttons above the form.
    void buildButtons();
    void buildTitles();
    // The key field and, below it, the shortcut that already has its combination.
    void buildKeyField();
    // Separators, column and colour of the tile.
    void buildLook();
    // What the shortcut does: paste, open, write and run a local file.
    void buildActions();
    // The information shown, and what the window does afterwards.
    void buildAfterAction();
    void RecordClear();
    void selfColorClick();
    void beforeHide();
    // Says under the key field which other shortcut of the map has its combination.
    void keyConflictShow();
    void setShortcutKey(const QString &aKeyName);
    // The record the form holds, every key in the order it is stored.
    QString formRecord(const QString &aId) const;
    // Each key of a record after its id, in that order, with the control that shows it.
    QList<std::pair<QString, QWidget *>> Bindings() const;

    int FMyWidth = 500;
    int FMyHeight = 0;
    QPointer<QObject> FTile;
    QString FColorFinal;

    TMyButtonStd *FBtnHelp = nullptr;
    TMyButtonStd *FBtnDuplicate = nullptr;
    TMyButtonStd *FBtnExport = nullptr;
    TMyButtonStd *FBtnCopyCommand = nullptr;
    TMyButtonStd *FBtnImport = nullptr;
    QLineEdit *FTitle = nullptr;
    QLineEdit *FDetails = nullptr;
    QCheckBox *FIsSeparator = nullptr;
    QCheckBox *FWithSeparator = nullptr;
    QCheckBox *FNewColumn = nullptr;
    QCheckBox *FConfirmationDialog = nullptr;
    QLineEdit *FShortcut = nullptr;
    // The binding in its stored form; the field shows it as the desktop names keys.
    QString FShortcutKey;
    QLabel *FShortcutConflict = nullptr;
    QString FShortcutHint;
    QButtonGroup *FColorGroup = nullptr;
    QRadioButton *FColorAuto = nullptr;
    QRadioButton *FColorManual = nullptr;
    TColorPicker *FColorChoose = nullptr;
    QCheckBox *FClipboardPasteDo = nullptr;
    TMemo *FClipboardPasteText = nullptr;
    TMyButtonStd *FClipboardPasteSwitchParameters = nullptr;
    TMyButtonStd *FClipboardPastePasteText = nullptr;
    TMemo *FOpen = nullptr;
    TMyButtonStd *FOpenFileChoose = nullptr;
    TMyButtonStd *FOpenSwitchParameters = nullptr;
    TMyButtonStd *FOpenFolderChoose = nullptr;
    QCheckBox *FOpenAppOpening = nullptr;
    TMyButtonStd *FOpenAppChoose = nullptr;
    TMyButtonStd *FOpenAppSwitchParameters = nullptr;
    TMyButtonStd *FLocalFileContentSwitchParameters = nullptr;
    TMemo *FOpenAppFullFilePath = nullptr;
    QCheckBox *FOpenDo = nullptr;
    QCheckBox *FLocalFileExecuteInBash = nullptr;
    TMyButtonStd *FLocalFilePasteText = nullptr;
    QCheckBox *FLocalFileAppOpening = nullptr;
    TMemo *FLocalFileAppFullFilePath = nullptr;
    TMemo *FLocalFileContent = nullptr;
    TMyButtonStd *FLocalFileAppChoose = nullptr;
    TMyButtonStd *FLocalFileAppSwitchParameters = nullptr;
    QLineEdit *FLocalFileExtension = nullptr;
    QCheckBox *FLocalFileNoBom = nullptr;
    QCheckBox *FShowInfo = nullptr;
    TMemo *FShowInfoContent = nullptr;
    QButtonGroup *FAfterActionGroup = nullptr;
    QRadioButton *FAfterActionNothing = nullptr;
    QRadioButton *FAfterActionMinimize = nullptr;
    QRadioButton *FAfterActionClose = nullptr;
};
