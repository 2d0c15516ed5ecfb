// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cModalBox.h"

#include "core/cApp.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cBoxFrame.h"
#include "toolkit/cLabelHTML.h"
#include "toolkit/cMyButton.h"
#include "toolkit/cMyButtonStd.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

TModalBox::TModalBox(QWidget *aOwner, uint32_t CurTick)
    : TModal(aOwner, CurTick)
{
    NameAs(QStringLiteral("TModalBox"));
    Box()->installEventFilter(new TBoxFrame(Box()));

    auto *layout = new QVBoxLayout(Box());
    layout->setContentsMargins(FrameThickness, FrameThickness, FrameThickness, FrameThickness);
    layout->setSpacing(0);

    LblCaption = new TLabelHTML(Box());
    LblCaption->setFixedHeight(CaptionBarHeight);
    LblCaption->setWordWrap(false);
    layout->addWidget(LblCaption);
    addMoveHandle(LblCaption);

    auto *captionLayout = new QHBoxLayout(LblCaption);
    captionLayout->setContentsMargins(0, 0, 0, 4);
    captionLayout->addStretch();
    BtnClose = new TMyButton(LblCaption);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setAccessibleName(App::msg(Msg::Close));
    BtnClose->setFixedSize(CaptionBarHeight - 4, CaptionBarHeight - 4);
    BtnClose->setImageName(QStringLiteral("close"));
    BtnClose->setBackgroundColor(0xFFFFFFFF);
    BtnClose->onSimpleClick = [this](QObject *sender) { BtnCloseClick(sender); };
    captionLayout->addWidget(BtnClose);

    FWorkingArea = new QWidget(Box());
    FWorkingArea->setObjectName(QStringLiteral("WorkingArea"));
    layout->addWidget(FWorkingArea, 1);
    showNewContent();
}

void TModalBox::setCaption(const QString &aCaption)
{
    FCaption = aCaption;
    setAccessibleName(aCaption);
    LblCaption->setText(QStringLiteral("<font color=\"#202020\"><b>&nbsp;&nbsp;&nbsp;") + aCaption
                        + QStringLiteral("</b></FONT>"));
}

int TModalBox::CaptionHeight() const { return LblCaption->height(); }

void TModalBox::setCaptionHeight(int aHeight)
{
    LblCaption->setFixedHeight(aHeight);
    LblCaption->setVisible(aHeight > 0);
}

QWidget *TModalBox::addRecordButtons(QBoxLayout *layout)
{
    FRecordButtons = new QWidget(FWorkingArea);
    FRecordButtons->setObjectName(QStringLiteral("FRecordButtons"));
    FRecordButtons->setFixedHeight(App::BtnStdHeight + 19);
    layout->addWidget(FRecordButtons);
    return FRecordButtons;
}

void TModalBox::Shortcut(const QString &aShortcutStr)
{
    if (FRecordButtons)
        TMyButtonStd::PressMatching(FRecordButtons, aShortcutStr);
}

void TModalBox::BtnCloseClick(QObject *) { CloseMe(QString()); }

void TModalBox::addMoveHandle(QWidget *handle)
{
    FMoveHandles.append(handle);
    handle->installEventFilter(this);
}

bool TModalBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only the handles move the box: a drag on a label or a field is the control's own.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)
        && FMoveHandles.contains(watched)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonPress)
                rMoveHandleMouseDown(mouse->position());
            else
                rMoveHandleMouseMove(mouse->position());
            return true;
        }
    }
    return TModal::eventFilter(watched, event);
}

void TModalBox::rMoveHandleMouseDown(const QPointF &position)
{
    FShiftX = float(position.x());
    FShiftY = float(position.y());
}

void TModalBox::rMoveHandleMouseMove(const QPointF &position)
{
    QWidget *box = Box();
    const int newX = int(box->x() - FShiftX + position.x());
    if (newX >= 0 && newX + box->width() <= Overlay()->width())
        box->move(newX, box->y());
    const int newY = int(box->y() - FShiftY + position.y());
    if (newY >= 0 && newY + box->height() <= Overlay()->height())
        box->move(box->x(), newY);
    FBoxMoved = true;
}
