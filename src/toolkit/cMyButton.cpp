// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cMyButton.h"

#include "core/cTx.h"
#include "core/cTxColor.h"
#include "toolkit/cTank.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// No mouse tracking: the hover look comes from enter and leave, and a view of thousands
// of tiles builds measurably faster without it.
TMyButton::TMyButton(QWidget *aOwner)
    : QWidget(aOwner)
{ }

void TMyButton::setBackgroundColor(uint32_t aColor)
{
    FBackgroundColor = aColor;
    BackgroundDraw(aColor, QString());
}

void TMyButton::setDisabled(bool aValue)
{
    FDisabled = aValue;
    BackgroundDraw(FBackgroundColor, QString());
}

void TMyButton::setImageName(const QString &aName)
{
    FImageName = aName;
    update();
}

void TMyButton::BackgroundDraw(uint32_t aColor, const QString &)
{
    FBackgroundColorCur = aColor;
    update();
}

void TMyButton::Paint(QPainter &painter)
{
    const QRectF area(0, 0, width(), height());
    const QColor color = QColor::fromRgba(FDisabled ? FBackgroundColor : FBackgroundColorCur);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    if (FDisabled) {
        painter.drawRect(area);
    } else {
        QPainterPath rounded;
        rounded.addRoundedRect(area, 2, 2);
        painter.drawPath(rounded);
    }
    TTank *tank = Tank();
    if (!FImageName.isEmpty() && tank && tank->GetImageId(FImageName) >= 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF target = area.adjusted(2, 2, -2, -2);
        const QPixmap *picture = tank->GetBitmapSized(FImageName, qRound(target.width()),
                                                      painter.device()->devicePixelRatioF());
        if (picture)
            painter.drawPixmap(target, *picture, QRectF(picture->rect()));
    }
}

void TMyButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Paint(painter);
    if (hasFocus())
        focusFrameDraw(painter);
}

void TMyButton::focusFrameDraw(QPainter &painter) const
{
    constexpr uint32_t White = 0xFFFFFFFF;
    constexpr uint32_t Black = 0xFF000000;
    constexpr double MinContrast = 3.0;
    const uint32_t face = FDisabled ? FBackgroundColor : FBackgroundColorCur;
    const QColor colour =
        QColor::fromRgba(Tx::ContrastRatio(White, face) >= MinContrast ? White : Black);
    const QRect area = FaceRect();
    const int w = FocusFrameWidth;
    painter.fillRect(QRect(area.left(), area.top(), area.width(), w), colour);
    painter.fillRect(QRect(area.left(), area.bottom() - w + 1, area.width(), w), colour);
    painter.fillRect(QRect(area.left(), area.top(), w, area.height()), colour);
    painter.fillRect(QRect(area.right() - w + 1, area.top(), w, area.height()), colour);
}

bool TMyButton::acceptClick() { return Tx::clickAccepted(Flastclicktick, FNoTimeout); }

void TMyButton::selfClick(QObject *Sender)
{
    // A disabled button still takes the click for the guard.
    if (acceptClick() && !FDisabled && onSimpleClick)
        onSimpleClick(Sender);
}

// A disabled button keeps its resting look whatever the mouse does.
void TMyButton::mouseLookDraw(uint32_t aColor)
{
    if (!FDisabled)
        BackgroundDraw(aColor, QString());
}

void TMyButton::selfMouseMove()
{
    if (FMouseOn)
        return;
    FMouseOn = true;
    mouseLookDraw(HoverColor);
}

void TMyButton::selfMouseDown()
{
    FMouseDown = true;
    mouseLookDraw(PressedColor);
}

void TMyButton::selfMouseUp()
{
    FMouseDown = false;
    mouseLookDraw(FMouseOn ? HoverColor : FBackgroundColor);
}

void TMyButton::selfMouseLeave()
{
    FMouseOn = false;
    FMouseDown = false;
    mouseLookDraw(FBackgroundColor);
}

void TMyButton::enterEvent(QEnterEvent *) { selfMouseMove(); }

void TMyButton::leaveEvent(QEvent *) { selfMouseLeave(); }

void TMyButton::mouseMoveEvent(QMouseEvent *) { selfMouseMove(); }

void TMyButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        selfMouseDown();
}

void TMyButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasDown = FMouseDown;
    selfMouseUp();
    if (wasDown && rect().contains(event->position().toPoint()))
        selfClick(this);
}
