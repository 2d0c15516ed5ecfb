// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cTxColor.h"
#include "toolkit/cBoxFrame.h"
#include "toolkit/cModal.h"

#include <QColor>
#include <QGraphicsEffect>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

// Reads what a render shows: the colours of chosen areas of a grabbed image.
namespace TestPixels {

// Waits until a panel stands as the user sees it: its box faded in, and what showing it
// queued done. Layouts and scroll bars settle through queued events, a round each.
[[nodiscard]] inline bool waitShown(const TModal *panel)
{
    const QGraphicsEffect *effect = panel->Box()->graphicsEffect();
    const bool faded = QTest::qWaitFor(
        [effect] { return !effect || effect->property("opacity").toReal() == 1.0; });
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5000);
    return faded;
}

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

// How well a text drawn in an area reads: the contrast of the pixel that stands out most
// from the area's commonest colour, which is what the text is drawn on. 1 for an area of one
// colour. Antialiasing blends only the edges of the strokes; their cores show the text's
// own colour.
inline double textContrast(const QImage &image, const QRect &area)
{
    const QRect inside = area & image.rect();
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    if (counts.isEmpty())
        return 1;
    const QRgb background =
        std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(),
                         [](const auto &a, const auto &b) { return a.second < b.second; })
            ->first;
    double best = 1;
    for (auto colour = counts.keyBegin(); colour != counts.keyEnd(); ++colour)
        best = std::max(best, Tx::ContrastRatio(*colour, background));
    return best;
}

} // namespace TestPixels
