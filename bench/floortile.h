#pragma once

#include "mainwindow/cMapLayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

// What a shortcut tile draws (rounded background, bold title, details), without any of its
// behaviour: the cheapest view a map view could be compared with.
class FloorTile : public QWidget
{
public:
    FloorTile(QWidget *parent, int id)
        : QWidget(parent)
        , m_title(QStringLiteral("Shortcut number ") + QString::number(id))
        , m_details(QStringLiteral("Opens the project folder and the wiki"))
    {
        resize(TMapLayout::TileWidth, TMapLayout::TileHeight);
    }

    // Fills content with n tiles where the map view places as many plain shortcuts in a window
    // of that size (the menu's and recent maps' columns left empty) and sizes it as the view
    // sizes its content.
    static void fillColumns(QWidget *content, int n, const QSize &window, const QSize &view)
    {
        TMapLayout::Input input;
        input.window = window;
        input.view = view;
        input.records.resize(n);
        const TMapLayout::Result layout = TMapLayout::Place(input);
        for (const TMapLayout::Tile &placed : layout.tiles)
            (new FloorTile(content, placed.index))->move(placed.rect.topLeft());
        content->resize(layout.content);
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
