// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cModalBox.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;
class TMap;
class TMemo;
class TMyButtonStd;

// The shape every editor shares: a scrolling form of one column, a strip of record buttons
// along the bottom, and an unsaved-changes flag that switches the strip between Quit, New
// and Delete (clean) and Save and Cancel (changed). Every change of a control made with
// the add functions marks the form changed.
class TRecordEditor : public TModalBox
{
    Q_OBJECT

public:
    enum RecordButton { Quit = 1, New = 2, Delete = 4, Save = 8, Cancel = 16 };

    TRecordEditor(QWidget *aOwner, uint32_t CurTick);
    ~TRecordEditor() override;

    bool DataChange() const { return FDataChange; }
    void setDataChange(bool aValue);
    QScrollArea *Container() const { return FContainer; }
    TMyButtonStd *RecordButtonOf(RecordButton aButton) const;

    // Return in a multi-line field starts a new line rather than pressing Save.
    void Shortcut(const QString &aShortcutStr) override;
    // Editors appear at once, without the fade-in.
    void ShowMe(const QString &) override { }

    virtual bool RecordSave(const QString &aOptions);
    virtual void RecordNew() { }
    virtual void RecordCancel() { }
    virtual void RecordDelete() { }

    // A desktop with an on-screen keyboard: the box makes room for it while it shows.
    virtual void FormVirtualKeyboardShown(const QRect &aBounds);
    virtual void FormVirtualKeyboardHidden();

protected:
    static constexpr int IndentLeft = 50;
    static constexpr int IndentRight = 10;

    // Row builders, top to bottom. Captions are message numbers; rightIndent narrows a row.
    QLabel *addLabel(int aMessage);
    QLabel *addHeading(int aMessage);
    QLineEdit *addLineEdit(const QString &aName, int rightIndent = IndentRight);
    TMemo *addMemo(const QString &aName, int aHeight);
    QCheckBox *addCheckBox(const QString &aName, int aMessage);
    QRadioButton *addRadioButton(const QString &aName, int aMessage, QButtonGroup *aGroup);
    TMyButtonStd *addButton(const QString &aName, int aMessage,
                            std::function<void(QObject *)> onClick);
    void addRow(QWidget *aControl, int rightIndent = IndentRight);
    // Names a field added without a builder after the caption above it, as the builders do:
    // the nearest label, else the check box or radio button just before it.
    void nameByCaption(QWidget *aField);
    void addSpacing(int aHeight);
    QWidget *Form() const { return FForm; }
    // The form's left margin, IndentLeft unless a small dialog sets less, and what every row
    // keeps free on the right beyond its own indent.
    void setFormIndent(int aLeft, int aRight = 0);

    // The strip, with the buttons asked for, created in the order Quit, New, Delete, Save,
    // Cancel (the order a key presses them in). Quit closes; the others call the virtuals.
    // Called once the form's rows are all added: the form keeps them at its top. aGap
    // separates the right-hand place from the middle one.
    void addRecordStrip(int aButtons, int aGap = 30);
    // The bare strip below the form, for dialogs with buttons of their own; also called
    // once the rows are all added.
    QWidget *addButtonStrip();
    // A text button of the strip bound to a key name (empty for none).
    static TMyButtonStd *addStripButton(QWidget *aStrip, const QString &aName, int aCaption,
                                        const QString &aKey, std::function<void()> action);
    // Called after each change of the flag, for buttons of the subclass.
    virtual void DataChangeApplied(bool) { }
    // Queues a height animation of the memo to aHeight (0.25 s), stopping a running one.
    void animateMemoHeight(TMemo *aMemo, int aHeight);
    // Runs a change of the map that saves it; aChange returns false when it could not make
    // the change. When it could not, or the save failed, says so with aMessage (or that the
    // file is no map any more) and puts the map back as it was. False then. A change made to
    // what another program wrote meanwhile is told.
    [[nodiscard]] static bool changeMap(TMap &aMap, const std::function<bool()> &aChange,
                                        int aMessage);
    // While a slow step runs off the interface thread, until the box closes: aButton says
    // aCaption, the strip's buttons are disabled, the fields take no typing, and of the keys
    // only Escape works, closing the box. A closing box drops what the step finds.
    void setWorking(TMyButtonStd *aButton, int aCaption);
    bool Working() const { return FWorking; }

    bool FDataChange = false;
    float FHeightOriginal = 0;
    float FWidthOriginal = 0;

private:
    QScrollArea *FContainer = nullptr;
    QWidget *FForm = nullptr;
    QVBoxLayout *FColumn = nullptr;
    QVariantAnimation *FAniheight = nullptr;
    QLabel *FCaptionLabel = nullptr;
    QString FCaption;
    QList<std::pair<RecordButton, TMyButtonStd *>> FRecordButtonList;
    bool FWorking = false;
};
