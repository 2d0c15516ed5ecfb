// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/cMapLayout.h"

#include <QFile>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QScrollArea>
#include <QWidget>

// What a floor tile shows of a shortcut.
struct FloorShortcut
{
    QString title;
    QString details;
    // A key name such as "CTRL-MAJ-F1".
    QString key;
};

// What a shortcut tile draws (rounded background, key glyph, bold title, details, settings
// gear), drawn the plain way and without any of its behaviour: the cheapest view a map view
// could be compared with.
class FloorTile : public QWidget
{
public:
    FloorTile(QWidget *parent, const FloorShortcut &shortcut)
        : QWidget(parent)
        , m_shortcut(shortcut)
    {
        resize(TMapLayout::TileWidth, TMapLayout::TileHeight);
    }

    const FloorShortcut &shortcut() const { return m_shortcut; }

    void retitle(const QString &title)
    {
        m_shortcut.title = title;
        update();
    }

    // The floor keeps its shortcuts the plain way: a JSON array of objects, unscrambled.
    static QList<FloorShortcut> read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<FloorShortcut> shortcuts;
        for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
            const QJsonObject record = value.toObject();
            shortcuts.append({ record.value(QStringLiteral("title")).toString(),
                               record.value(QStringLiteral("details")).toString(),
                               record.value(QStringLiteral("shortcut")).toString() });
        }
        return shortcuts;
    }

    static bool write(const QString &path, const QList<FloorShortcut> &shortcuts)
    {
        QJsonArray records;
        for (const FloorShortcut &shortcut : shortcuts)
            records.append(QJsonObject { { QStringLiteral("title"), shortcut.title },
                                         { QStringLiteral("details"), shortcut.details },
                                         { QStringLiteral("shortcut"), shortcut.key } });
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(records).toJson()) >= 0
            && file.commit();
    }

    // Fills content with a tile for each shortcut where the map view places as many plain
    // shortcuts in a window of that size (the menu's and recent maps' columns left empty) and
    // sizes it as the view sizes its content.
    static void fillColumns(QWidget *content, const QList<FloorShortcut> &shortcuts,
                            const QSize &window, const QSize &view)
    {
        const TMapLayout::Result layout = TMapLayout::Place(layoutInput(shortcuts, window, view));
        for (const TMapLayout::Tile &placed : layout.tiles)
            (new FloorTile(content, shortcuts.at(placed.index)))->move(placed.rect.topLeft());
        content->resize(layout.content);
    }

    // Where fillColumns puts the first tile's title, in the content's coordinates.
    static QRect firstTitleArea(const QList<FloorShortcut> &shortcuts, const QSize &window,
                                const QSize &view)
    {
        const TMapLayout::Result layout = TMapLayout::Place(layoutInput(shortcuts, window, view));
        return layout.tiles.isEmpty() ? QRect()
                                      : titleArea().translated(layout.tiles.first().rect.topLeft());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath background;
        background.addRoundedRect(QRectF(0, 0, width() - 30, height()), 2, 2);
        painter.fillPath(background, Qt::black);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRoundedRect(QRectF(6, 5, 40, 40), 4, 4);
        QFont font = painter.font();
        const int textSize = font.pointSize();
        font.setPointSize(7);
        painter.setFont(font);
        painter.drawText(QRect(4, 3, 44, 44), Qt::AlignCenter,
                         QString(m_shortcut.key).replace(QLatin1Char('-'), QLatin1Char('\n')));
        static const QPixmap gear =
            QIcon(QStringLiteral(KEYLOFT_SOURCE_DIR "/resources/images/settings.svg")).pixmap(24);
        painter.drawPixmap(width() - 61, 4, gear);
        font.setPointSize(textSize);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QRect title = titleArea();
        painter.drawText(
            title, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(m_shortcut.title, Qt::ElideRight, title.width()));
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(QColor(0xDD, 0xDD, 0xDD));
        painter.drawText(
            QRect(54, 23, title.width(), 20), Qt::AlignLeft | Qt::AlignTop,
            painter.fontMetrics().elidedText(m_shortcut.details, Qt::ElideRight, title.width()));
    }

private:
    static QRect titleArea() { return QRect(54, 1, TMapLayout::TileWidth - 118, 30); }

    static TMapLayout::Input layoutInput(const QList<FloorShortcut> &shortcuts, const QSize &window,
                                         const QSize &view)
    {
        TMapLayout::Input input;
        input.window = window;
        input.view = view;
        input.records.resize(shortcuts.size());
        return input;
    }

    FloorShortcut m_shortcut;
};

// The floor's window: black, as Keyloft's, and its view a scroll area of plain tiles, replaced
// whole at each rebuild.
class FloorWindow : public QWidget
{
public:
    explicit FloorWindow(const QRect &geometry)
    {
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
        setGeometry(geometry);
    }

    // Keyloft's view leaves the window's last two columns of pixels to the window.
    static QSize viewSize(const QSize &window)
    {
        return QSize(window.width() - 2, window.height());
    }

    const QWidget *content() const { return m_area ? m_area->widget() : nullptr; }

    void rebuild(const QList<FloorShortcut> &shortcuts)
    {
        delete m_area;
        m_area = new QScrollArea(this);
        m_area->setFrameShape(QFrame::NoFrame);
        m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_area->setGeometry(QRect(QPoint(0, 0), viewSize(size())));
        auto *content = new QWidget;
        FloorTile::fillColumns(content, shortcuts, size(), m_area->size());
        m_area->setWidget(content);
        m_area->show();
    }

private:
    QScrollArea *m_area = nullptr;
};
