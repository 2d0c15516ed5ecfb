// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cBoxFrame.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

bool TBoxFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Other events pass on; a paint is consumed, so the box's own painting never runs.
    if (event->type() != QEvent::Paint)
        return false;
    auto *box = static_cast<QWidget *>(watched);
    QPainter painter(box);
    painter.fillRect(box->rect(), Qt::white);
    // The pen straddles its path: insetting by half the thickness, 3.5 for 7, keeps the whole
    // stroke inside the box.
    const qreal half = Thickness / 2.0;
    painter.setPen(
        QPen(QColor::fromRgba(Color), Thickness, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(box->rect()).adjusted(half, half, -half, -half));
    return true;
}
