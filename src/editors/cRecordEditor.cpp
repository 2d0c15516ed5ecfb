// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cRecordEditor.h"

#include "core/cFileUTF8.h"
#include "documents/cMap.h"
#include "editors/cMapNotice.h"
#include "execution/cTxKeyName.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cMemo.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTxMotion.h"
#include "toolkit/cWrapping.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

// The working area holds a scroll area whose form is a single column; every add call appends its
// row to that column in call order, and the button strip is added later below it.
TRecordEditor::TRecordEditor(QWidget *aOwner, uint32_t CurTick)
    : TModalBox(aOwner, CurTick)
{
    // One animation is reused for every memo height change.
    FAniheight = new QVariantAnimation(this);

    auto *area = new QVBoxLayout(WorkingArea());
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    FContainer = new QScrollArea(WorkingArea());
    FContainer->setObjectName(QStringLiteral("FContainer"));
    FContainer->setFrameShape(QFrame::NoFrame);
    // The form follows the viewport's width and never scrolls sideways, so wrapped labels and
    // stretched fields fit the box.
    FContainer->setWidgetResizable(true);
    FContainer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from field to field; the page keys still scroll the form from a field.
    FContainer->setFocusPolicy(Qt::NoFocus);
    FForm = new QWidget;
    FForm->setObjectName(QStringLiteral("Form"));
    FColumn = new QVBoxLayout(FForm);
    // The left margin starts at IndentLeft and the top at 12; setFormIndent later changes only the
    // left and right margins.
    FColumn->setContentsMargins(IndentLeft, 12, 0, 0);
    FColumn->setSpacing(6);
    FContainer->setWidget(FForm);
    // Stretch 1 gives the scroll area all the height the button strip leaves.
    area->addWidget(FContainer, 1);

    // When the virtual keyboard appears, the box may be moved up; when it hides, the box's size is
    // restored and it is centred again.
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this, [this] {
        QInputMethod *keyboard = QGuiApplication::inputMethod();
        if (keyboard->isVisible())
            FormVirtualKeyboardShown(keyboard->keyboardRectangle().toRect());
        else
            FormVirtualKeyboardHidden();
    });
}

TRecordEditor::~TRecordEditor() = default;

void TRecordEditor::addRow(QWidget *aControl, int rightIndent)
{
    // Each control gets its own horizontal row with stretch 1, so it fills the width less
    // rightIndent.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, rightIndent, 0);
    row->addWidget(aControl, 1);
    FColumn->addLayout(row);
}

void TRecordEditor::addSpacing(int aHeight) { FColumn->addSpacing(aHeight); }

void TRecordEditor::nameByCaption(QWidget *aField)
{
    // A pending label becomes the field's buddy; otherwise the pending caption text, left by a
    // check box or radio button, becomes its accessible name.
    if (FCaptionLabel)
        FCaptionLabel->setBuddy(aField);
    else
        aField->setAccessibleName(FCaption);
    FCaptionLabel = nullptr;
    // Both are cleared, so one caption names only the next field.
    FCaption.clear();
}

void TRecordEditor::setFormIndent(int aLeft, int aRight)
{
    const QMargins margins = FColumn->contentsMargins();
    FColumn->setContentsMargins(aLeft, margins.top(), aRight, margins.bottom());
}

QLabel *TRecordEditor::addLabel(int aMessage)
{
    auto *label = new QLabel(App::msg(aMessage), FForm);
    label->setWordWrap(true);
    addRow(label);
    // The label stays pending as the caption of the next field added.
    FCaptionLabel = label;
    return label;
}

QLabel *TRecordEditor::addHeading(int aMessage)
{
    QLabel *heading = addLabel(aMessage);
    QFont font = heading->font();
    font.setPointSize(16);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    heading->setContentsMargins(0, 12, 0, 4);
    return heading;
}

QLineEdit *TRecordEditor::addLineEdit(const QString &aName, int rightIndent)
{
    auto *field = new QLineEdit(FForm);
    field->setObjectName(aName);
    // Any edit marks the record changed, which shows Save and Cancel.
    connect(field, &QLineEdit::textChanged, this, [this] { setDataChange(true); });
    addRow(field, rightIndent);
    nameByCaption(field);
    return field;
}

TMemo *TRecordEditor::addMemo(const QString &aName, int aHeight)
{
    auto *memo = new TMemo(FForm);
    memo->setObjectName(aName);
    // The height is fixed; animateMemoHeight changes it later.
    memo->setFixedHeight(aHeight);
    connect(memo, &QPlainTextEdit::textChanged, this, [this] { setDataChange(true); });
    addRow(memo);
    nameByCaption(memo);
    return memo;
}

QCheckBox *TRecordEditor::addCheckBox(const QString &aName, int aMessage)
{
    auto *box = new TCheckBox(App::msg(aMessage), FForm);
    box->setObjectName(aName);
    connect(box, &QCheckBox::toggled, this, [this] { setDataChange(true); });
    addRow(box);
    FCaptionLabel = nullptr;
    // Clearing the pending label makes the box's own caption name the next field, not an earlier
    // label.
    FCaption = box->Caption();
    return box;
}

QRadioButton *TRecordEditor::addRadioButton(const QString &aName, int aMessage,
                                            QButtonGroup *aGroup)
{
    auto *button = new TRadioButton(App::msg(aMessage), FForm);
    button->setObjectName(aName);
    // The group keeps the buttons exclusive; it must not be null.
    aGroup->addButton(button);
    connect(button, &QRadioButton::toggled, this, [this] { setDataChange(true); });
    addRow(button);
    FCaptionLabel = nullptr;
    FCaption = button->Caption();
    return button;
}

TMyButtonStd *TRecordEditor::addButton(const QString &aName, int aMessage,
                                       std::function<void(QObject *)> onClick)
{
    auto *button = new TMyButtonStd(FForm);
    button->setObjectName(aName);
    button->setText(App::msg(aMessage));
    // The row decides the width: a long caption must not widen the form.
    button->setMinimumWidth(0);
    // With the size policy ignored, the row sets the width from zero up to the form's width.
    button->setMaximumWidth(QWIDGETSIZE_MAX);
    button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
    button->setFixedHeight(32);
    // Reached with Tab and pressed with Space: an editor works without a mouse.
    button->setFocusPolicy(Qt::StrongFocus);
    button->onSimpleClick = std::move(onClick);
    addRow(button);
    return button;
}

QWidget *TRecordEditor::addButtonStrip()
{
    // The stretch keeps the form's rows at the top when they are fewer than the height.
    FColumn->addStretch();
    // The strip sits in the working area's layout, outside the scrolling form, so it stays in
    // view.
    QWidget *strip = addRecordButtons(static_cast<QBoxLayout *>(WorkingArea()->layout()));
    // The box's white, over the form when it scrolls under the strip.
    strip->setAutoFillBackground(true);
    return strip;
}

TMyButtonStd *TRecordEditor::addStripButton(QWidget *aStrip, const QString &aName, int aCaption,
                                            const QString &aKey, std::function<void()> action)
{
    auto *button = new TMyButtonStd(aStrip);
    button->setObjectName(aName);
    button->setText(App::msg(aCaption));
    button->setShortcut(aKey);
    // The action takes no argument, so the click handler drops the sender.
    button->onSimpleClick = [action = std::move(action)](QObject *) { action(); };
    return button;
}

void TRecordEditor::addRecordStrip(int aButtons, int aGap)
{
    QWidget *strip = addButtonStrip();
    const auto add = [this, strip, aButtons](RecordButton which, const QString &name, int caption,
                                             const QString &key, std::function<void()> action) {
        // Only flagged buttons are made and listed; RecordButtonOf gives null for the rest.
        if (aButtons & which)
            FRecordButtonList.append(
                { which, addStripButton(strip, name, caption, key, std::move(action)) });
    };
    // Escape is bound to both Quit and Cancel, which setDataChange never shows together, so it
    // quits an unchanged record and cancels a changed one.
    add(Quit, QStringLiteral("FRecordQuit"), Msg::Quit, KeyName::Escape,
        [this] { CloseMe(QString()); });
    add(New, QStringLiteral("FRecordNew"), Msg::New, QString(), [this] { RecordNew(); });
    add(Delete, QStringLiteral("FRecordDelete"), Msg::Delete, QString(),
        [this] { RecordDelete(); });
    add(Save, QStringLiteral("FRecordSave"), Msg::Save, KeyName::Return,
        [this] { RecordSave(QString()); });
    add(Cancel, QStringLiteral("FRecordCancel"), Msg::Cancel, KeyName::Escape,
        [this] { RecordCancel(); });

    // From the right: Quit or Save, then New or Cancel aGap further, then Delete 15 further.
    // Of each pair exactly one shows, so both share a place.
    auto *places = new QHBoxLayout(strip);
    places->setContentsMargins(0, 9, 10, 0);
    places->setSpacing(0);
    places->setAlignment(Qt::AlignTop);
    // The stretch pushes the buttons right, left to right: Delete, 15, New, Cancel, aGap, Quit,
    // Save; with Quit, Save and Cancel and a gap of 20, a changed record shows Cancel, 20, then
    // Save.
    places->addStretch();
    const auto place = [this, places](RecordButton which) {
        if (TMyButtonStd *button = RecordButtonOf(which))
            places->addWidget(button, 0, Qt::AlignTop);
    };
    place(Delete);
    places->addSpacing(15);
    place(New);
    place(Cancel);
    places->addSpacing(aGap);
    place(Quit);
    place(Save);
}

TMyButtonStd *TRecordEditor::RecordButtonOf(RecordButton aButton) const
{
    // The first entry for the button wins; there are at most five.
    for (const auto &[which, button] : FRecordButtonList) {
        if (which == aButton)
            return button;
    }
    return nullptr;
}

void TRecordEditor::setDataChange(bool aValue)
{
    FDataChange = aValue;
    // With aValue true only Save and Cancel show; with false only Quit, New and Delete.
    for (const auto &[which, button] : std::as_const(FRecordButtonList)) {
        const bool forChanges = which == Save || which == Cancel;
        button->setVisible(forChanges == aValue);
    }
    // Subclasses react after the buttons are set.
    DataChangeApplied(aValue);
}

void TRecordEditor::setWorking(TMyButtonStd *aButton, int aCaption)
{
    FWorking = true;
    aButton->setText(App::msg(aCaption));
    // The width only grows, so a longer working caption fits and the strip does not shift left.
    aButton->setFixedWidth(std::max(aButton->width(), aButton->sizeHint().width()));
    // Only line edits become read-only; from then on Shortcut drops every key but Escape.
    for (TMyButtonStd *button : RecordButtons()->findChildren<TMyButtonStd *>())
        button->setEnabled(false);
    for (QLineEdit *field : FForm->findChildren<QLineEdit *>())
        field->setReadOnly(true);
}

void TRecordEditor::Shortcut(const QString &aShortcutStr)
{
    // While working, Escape closes the box and every other key is ignored.
    if (FWorking) {
        if (aShortcutStr == KeyName::Escape)
            CloseMe(QString());
        return;
    }
    // Return in a multi-line text field adds a line instead of pressing Save.
    if (aShortcutStr == KeyName::Return
        && qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()))
        return;
    TModalBox::Shortcut(aShortcutStr);
}

// The base save changes nothing and reports success.
bool TRecordEditor::RecordSave(const QString &) { return true; }

void TRecordEditor::animateMemoHeight(TMemo *aMemo, int aHeight)
{
    // The guarded pointer turns null if the memo is deleted before the queued call or during the
    // animation.
    QPointer<TMemo> memo(aMemo);
    // Queued, it runs from the event loop after the caller returns.
    QMetaObject::invokeMethod(
        this,
        [this, memo, aHeight] {
            if (!memo)
                return;
            // Stopping and disconnecting the previous run leaves an earlier memo at whatever
            // height it had reached, and only the new memo is driven.
            FAniheight->stop();
            FAniheight->disconnect(this);
            FAniheight->setStartValue(memo->height());
            FAniheight->setEndValue(aHeight);
            FAniheight->setDuration(Tx::MotionMs(FadeMs));
            FAniheight->setEasingCurve(QEasingCurve::InOutSine);
            connect(FAniheight, &QVariantAnimation::valueChanged, this,
                    [memo](const QVariant &height) {
                        if (memo)
                            memo->setFixedHeight(height.toInt());
                    });
            FAniheight->start();
        },
        Qt::QueuedConnection);
}

bool TRecordEditor::changeMap(TMap &aMap, const std::function<bool()> &aChange, int aMessage)
{
    // The map's text before the change is kept so that a failure can restore it.
    const QString before = aMap.JSonString();
    // The change must write the map itself; success needs both its true and a good last save
    // result.
    if (aChange() && aMap.LastSaveResult() == FileUTF8::WriteToFile_OK) {
        MapNotice::written(aMap);
        return true;
    }
    // The map as it was, so that trying again changes it once.
    aMap.LoadFromString(before);
    // Either way the user is told, the failure with the caller's message.
    MapNotice::notWritten(aMap, aMessage);
    return false;
}

void TRecordEditor::FormVirtualKeyboardShown(const QRect &)
{
    // The box's size is kept for restoring when the keyboard hides; the keyboard rectangle itself
    // is not used.
    FHeightOriginal = float(Box()->height());
    FWidthOriginal = float(Box()->width());
    FBoxMoved = true;
    const int room = height();
    // The box moves only when it is not at the top and its bottom plus 25 passes the editor's
    // height; for a height of 600 and a box 400 high at y 300, 725 > 600, and it moves to (600 -
    // 400 - 25) / 2 = 87.
    if (Box()->y() != 0 && Box()->y() + Box()->height() + 25 > room) {
        // The animation deletes itself when it stops.
        auto *move = new QPropertyAnimation(Box(), "pos", this);
        move->setDuration(Tx::MotionMs(FadeMs));
        move->setEndValue(QPoint(Box()->x(), (room - Box()->height() - 25) / 2));
        move->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void TRecordEditor::FormVirtualKeyboardHidden()
{
    // The size is restored only once a keyboard showing has recorded it; the box is centred either
    // way.
    if (FWidthOriginal > 0)
        Box()->resize(qRound(FWidthOriginal), qRound(FHeightOriginal));
    FBoxMoved = false;
    centreBox();
}
