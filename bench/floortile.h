#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

// What a shortcut tile draws (rounded background, bold title, details), without any of its
// behaviour: the cheapest view a map view could be compared with.
class FloorTile : public QWidget
{
public:
    static constexpr int Width = 265;
    static constexpr int Height = 50;

    FloorTile(QWidget *parent, int id)
        : QWidget(parent)
        , m_title(QStringLiteral("Shortcut number ") + QString::number(id))
        , m_details(QStringLiteral("Opens the project folder and the wiki"))
    {
        resize(Width, Height);
    }

    // Fills content with n tiles in columns as the map view places shortcuts (after the menu
    // and recent-file columns) and sizes it to hold them.
    static void fillColumns(QWidget *content, int n, int viewHeight)
    {
        constexpr int startOffset = 30;
        int x = startOffset + 2 * Width + 1;
        int y = startOffset;
        for (int i = 0; i < n; ++i) {
            if (y + Height + 25 > viewHeight - 41) {
                x += Width;
                y = startOffset;
            }
            (new FloorTile(content, i))->move(x, y);
            y += Height;
        }
        content->resize(x + Width + 30, viewHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath background;
        background.addRoundedRect(QRectF(0, 0, width() - 30, height()), 2, 2);
        painter.fillPath(background, Qt::black);
        const int textWidth = width() - 118;
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(54, 1, textWidth, 30), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(m_title, Qt::ElideRight, textWidth));
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(QColor(0xDD, 0xDD, 0xDD));
        painter.drawText(QRect(54, 23, textWidth, 20), Qt::AlignLeft | Qt::AlignTop,
                         painter.fontMetrics().elidedText(m_details, Qt::ElideRight, textWidth));
    }

private:
    QString m_title;
    QString m_details;
};
