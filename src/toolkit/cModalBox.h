// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cBoxFrame.h"
#include "toolkit/cModal.h"

class QBoxLayout;
class TLabelHTML;
class TMyButton;

// A modal panel with a green frame, a caption bar that moves the box and a close button;
// the base of every editor and of the message box.
class TModalBox : public TModal
{
    Q_OBJECT

public:
    static constexpr int CaptionBarHeight = 32;
    static constexpr int FrameThickness = TBoxFrame::Thickness;

    TModalBox(QWidget *aOwner, uint32_t CurTick);

    QString Caption() const { return FCaption; }
    void setCaption(const QString &aCaption);
    int CaptionHeight() const;
    void setCaptionHeight(int aHeight);
    TMyButton *GetBtnClose() const { return BtnClose; }
    // Where subclasses put their controls.
    QWidget *WorkingArea() const { return FWorkingArea; }
    TLabelHTML *CaptionBar() const { return LblCaption; }

    // The bar of text buttons at the bottom of the working area, or null without one.
    QWidget *RecordButtons() const { return FRecordButtons; }
    // Presses every button of the bar bound to the key.
    void Shortcut(const QString &aShortcutStr) override;

    virtual void BtnCloseClick(QObject *Sender);
    // Makes widget a handle that moves the box, within the panel, axis by axis.
    void addMoveHandle(QWidget *handle);

protected:
    // Creates the button bar and adds it to layout.
    QWidget *addRecordButtons(QBoxLayout *layout);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rMoveHandleMouseDown(const QPointF &position);
    void rMoveHandleMouseMove(const QPointF &position);

    float FShiftX = 0;
    float FShiftY = 0;
    QString FCaption;
    TMyButton *BtnClose = nullptr;
    TLabelHTML *LblCaption = nullptr;
    QList<QObject *> FMoveHandles;
    QWidget *FWorkingArea = nullptr;
    QWidget *FRecordButtons = nullptr;
};
