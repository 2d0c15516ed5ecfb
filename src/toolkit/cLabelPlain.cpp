// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cLabelPlain.h"

#include <QPainter>

#include <algorithm>

TLabelPlain::TLabelPlain(const QString &aText, QWidget *aOwner)
    : QLabel(aText, aOwner)
{
    setTextFormat(Qt::PlainText);
    // With height-for-width set, layouts ask for the height at the width they actually give.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TLabelPlain::heightForWidth(int aWidth) const
{
    const QMargins margins = contentsMargins();
    // At least 1 pixel, so margins wider than the offered width never yield a zero or negative
    // width.
    const int width = std::max(aWidth - margins.left() - margins.right(), 1);
    // A height of 1 << 20 stands for unlimited, so wrapped text is measured whole; the same Flags
    // as in painting keep the measure and the drawing in step.
    return fontMetrics().boundingRect(0, 0, width, 1 << 20, Flags, text()).height() + margins.top()
        + margins.bottom();
}

// The row gives the width; the height follows it.
QSize TLabelPlain::sizeHint() const { return QSize(100, heightForWidth(100)); }

// One line high and no width at the least, so the row may shrink it as narrow as it likes.
QSize TLabelPlain::minimumSizeHint() const { return QSize(0, fontMetrics().height()); }

void TLabelPlain::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // Drawn by hand because wrapping anywhere, also inside a word, is only in Flags, not in
    // QLabel's own wrapping.
    painter.drawText(contentsRect(), Flags, text());
}
