#pragma once

#include "toolkit/cBoxFrame.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdlib>

// Reads what a render shows: the colours of chosen areas of a grabbed image.
namespace TestPixels {

// Where a widget lies in the grab of one of its ancestors.
inline QRect placeIn(const QWidget *widget, const QWidget *ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// The pixels of an area within tolerance of a colour in every channel; antialiasing and
// blending move edges by a few steps.
inline int ofColour(const QImage &image, const QRect &area, QColor colour, int tolerance = 32)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= tolerance
                && std::abs(pixel.green() - colour.green()) <= tolerance
                && std::abs(pixel.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// The pixels of an area that stand out from a colour: what is drawn over that background.
inline int inkOver(const QImage &image, const QRect &area, QColor background)
{
    const QRect inside = area & image.rect();
    return inside.width() * inside.height() - ofColour(image, inside, background);
}

// The pixels of a panel box's frame band that are not the frame's green.
inline int frameGaps(const QImage &image, const QRect &box)
{
    const int band = TBoxFrame::Thickness;
    const QRect inner = box.adjusted(band, band, -band, -band);
    const QColor green = QColor::fromRgba(TBoxFrame::Color);
    return box.width() * box.height() - inner.width() * inner.height()
        - (ofColour(image, box, green) - ofColour(image, inner, green));
}

} // namespace TestPixels
