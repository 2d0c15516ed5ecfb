// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/cRecordEditor.h"
#include "toolkit/ICommandExecute.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// Keyloft's own settings: the default folder for maps, what opens at start, the transparent
// window, the user's e-mail address and the interface language; it also shows Keyloft's data
// folder in the file manager. Saving keeps the dialog open.
class TAppSettingsEditor : public TRecordEditor, public TiCommandExecute
{
    Q_OBJECT

public:
    static constexpr int MyWidth = 500;
    static constexpr int MyHeight = 650;
    static constexpr int MyHeightTransparent = 600;
    // The gap left to the screen's edge when the screen is smaller than the dialog.
    static constexpr int ScreenMargin = 25;

    // aOwnerTransparent: the window beneath is the transparent one, which leaves less room.
    TAppSettingsEditor(QWidget *aOwner, bool aOwnerTransparent);
    ~TAppSettingsEditor() override;

    // Only the language menu's answer: it takes effect at once and closes the dialog.
    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;

    bool RecordSave(const QString &aOptions) override;
    void RecordShow();
    void RecordCancel() override;

private:
    void pathchoose();
    void bootfilechoose();
    void applanguage();
    void openappsystemfolder();
    // Where the choosers start: the documents folder's Keyloft folder, else the documents.
    static QString chooserFolder();

    QLabel *FDefaultpath = nullptr;
    QButtonGroup *FBootGroup = nullptr;
    QRadioButton *FBootNothing = nullptr;
    QRadioButton *FBootLoadLastFile = nullptr;
    QRadioButton *FBootLoadSpecificFile = nullptr;
    QLabel *FBootFileFullFilePath = nullptr;
    QCheckBox *FTransparent = nullptr;
    QLineEdit *FUserEmail = nullptr;
};
