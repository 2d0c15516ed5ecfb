// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMenuSeparator.h"

#include <QPainter>
#include <QPainterPath>

TMenuSeparator::TMenuSeparator(QWidget *aOwner)
    : TMyButton(aOwner)
{ }

void TMenuSeparator::selfMouseMove() { }

// Always the same look, whatever colour the base asks for.
void TMenuSeparator::Paint(QPainter &painter)
{
    const qreal right = width() - RightGap;
    QPainterPath background;
    background.addRoundedRect(QRectF(0, 0, right, height()), 2, 2);
    painter.fillPath(background, Qt::black);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawLine(QPointF(0, LineY), QPointF(right, LineY));
}
