#include "mainwindow/cShortcutGlyph.h"

#include "core/cAppWindow.h"
#include "mainwindow/cShortcut.h"
#include "toolkit/cTank.h"
#include "toolkit/cTxCommand.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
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

TShortcutGlyph::TShortcutGlyph(TShortcut *tile)
    : TMyButton(tile)
{
    setObjectName(QStringLiteral("Glyph"));
    setAcceptDrops(true);
}

TShortcut *TShortcutGlyph::tile() const { return qobject_cast<TShortcut *>(parentWidget()); }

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
        if (TTank *tank = Tank()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(QRectF(0, 0, size, size), *tank->GetBitmapByName(picture),
                               QRectF(0, 0, TTank::ImageSize, TTank::ImageSize));
        }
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

void TShortcutGlyph::Paint(QPainter &painter)
{
    if (const TShortcut *owner = tile())
        paintGlyph(painter, width(), owner->GlyphColor(), owner->BackgroundColorCur(),
                   owner->ShortcutStr());
}

// The glyph keeps its look whatever the mouse does.
void TShortcutGlyph::selfMouseMove() { }
void TShortcutGlyph::selfMouseDown() { }
void TShortcutGlyph::selfMouseUp() { }
void TShortcutGlyph::selfMouseLeave() { }

void TShortcutGlyph::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPosition = event->position().toPoint();
}

void TShortcutGlyph::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPosition).manhattanLength()
            < QApplication::startDragDistance())
        return;
    m_pressed = false;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(MimeType), tile()->objectName().toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(grab());
    drag->exec(Qt::MoveAction);
}

void TShortcutGlyph::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(MimeType))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void TShortcutGlyph::dropEvent(QDropEvent *event)
{
    const QString sourceName =
        QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(MimeType)));
    auto *source = qobject_cast<TShortcut *>(Tx::FmxObjectByName(sourceName, App::MainForm()));
    if (!source || !tile())
        return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    TShortcut::dropped(source, tile());
}
