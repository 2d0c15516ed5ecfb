// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cShortcutGlyph.h"

#include "execution/cTxKeyName.h"
#include "toolkit/cTank.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t OpaqueBlack = 0xFF000000;

// A line to fit: the font at its starting size, the text, the glyph's size.
struct Fit
{
    QFont font;
    QString text;
    int size;

    bool operator==(const Fit &) const = default;
};

size_t qHash(const Fit &fit, size_t seed = 0)
{
    return qHashMulti(seed, fit.font, fit.text, fit.size);
}

struct Fitted
{
    qreal pointSize;
    qreal offset;
};

// Shrinks the font until the line is narrower than the glyph's inner width; returns how
// far the line moves down for it. Measuring is slow and every tile of a view repeats a
// few key names: each is fitted once per font and size.
qreal fitLine(QFont &font, const QString &text, int startSize, int size)
{
    // Enough for every key name in use; a view that asks for more starts over.
    constexpr qsizetype MaxFits = 4096;
    static QHash<Fit, Fitted> fits;
    font.setPointSizeF(startSize);
    const Fit key { font, text, size };
    auto found = fits.constFind(key);
    if (found == fits.cend()) {
        if (fits.size() >= MaxFits)
            fits.clear();
        qreal offset = 0;
        do {
            font.setPointSizeF(font.pointSizeF() - 1);
            offset += 0.7;
        } while (font.pointSizeF() > 1 && QFontMetricsF(font).horizontalAdvance(text) >= size - 9);
        found = fits.insert(key, { font.pointSizeF(), offset });
    }
    font.setPointSizeF(found->pointSize);
    return found->offset;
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
            painter.drawPixmap(
                0, 0, *tank->GetBitmapSized(picture, size, painter.device()->devicePixelRatioF()));
        return;
    }

    painter.setPen(QPen(pen, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), 4, 4);

    const QStringList parts = Tx::KeyNameDisplayParts(keyName);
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
