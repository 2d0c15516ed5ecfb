#include "mainwindow/cShortcutGlyph.h"

#include "toolkit/cTank.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t OpaqueBlack = 0xFF000000;

// Shrinks the font until the line is narrower than the glyph's inner width; returns how
// far the line moves down for it.
qreal fitLine(QFont &font, const QString &text, int startSize, int size)
{
    font.setPointSizeF(startSize);
    qreal offset = 0;
    do {
        font.setPointSizeF(font.pointSizeF() - 1);
        offset += 0.7;
    } while (font.pointSizeF() > 1 && QFontMetricsF(font).horizontalAdvance(text) >= size - 9);
    return offset;
}

void drawLine(QPainter &painter, QFont &font, const QString &text, int startSize, qreal top,
              int size, Qt::Alignment vertical)
{
    const qreal offset = fitLine(font, text, startSize, size);
    painter.setFont(font);
    const QRectF area(0, top + offset, size, size - top - offset);
    painter.drawText(area, int(Qt::AlignHCenter | vertical | Qt::TextDontClip), text);
}

} // namespace

void TShortcutGlyph::paintGlyph(QPainter &painter, int size, uint32_t color, uint32_t tileColor,
                                const QString &keyName)
{
    const QColor pen = QColor::fromRgba(!keyName.isEmpty() && color == tileColor ? White : color);
    painter.setRenderHint(QPainter::Antialiasing);
    if (keyName.isEmpty()) {
        QPainterPath square;
        square.addRoundedRect(QRectF(0, 0, size, size), 2, 2);
        painter.fillPath(square, pen);
        const QString picture =
            tileColor == OpaqueBlack ? QStringLiteral("shortcutblack") : QStringLiteral("shortcut");
        if (TTank *tank = Tank())
            painter.drawPixmap(0, 0, *tank->GetBitmapSized(picture, size));
        return;
    }

    painter.setPen(QPen(pen, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), 4, 4);

    const QStringList parts = keyName.split(QLatin1Char('-'));
    QFont font = painter.font();
    switch (parts.size()) {
    case 1:
        drawLine(painter, font, parts[0], 26, 2, size, Qt::AlignTop);
        break;
    case 2:
        drawLine(painter, font, parts[0], 14, 5, size, Qt::AlignTop);
        drawLine(painter, font, parts[1], 14, 15, size, Qt::AlignVCenter);
        break;
    case 3:
        drawLine(painter, font, parts[0], 10, 4, size, Qt::AlignTop);
        drawLine(painter, font, parts[1], 10, 15, size, Qt::AlignTop);
        drawLine(painter, font, parts[2], 10, 26, size, Qt::AlignTop);
        break;
    default:
        break;
    }
}
