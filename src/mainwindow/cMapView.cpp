// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMapView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

// The vertical bar stays off because the view scrolls only sideways, and the view takes no focus,
// so every key goes to the window first.
TMapView::TMapView(QWidget *aParent)
    : QScrollArea(aParent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keys belong to the window, which hands the page keys on.
    setFocusPolicy(Qt::NoFocus);
}

bool TMapView::ScrollByKey(const QKeyEvent *event)
{
    // The window hands over keys the tiles ignored. Each page key becomes one action of the
    // horizontal bar. Returning false for any other key leaves it to the window.
    QScrollBar *bar = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    default:
        return false;
    }
}

void TMapView::wheelEvent(QWheelEvent *event)
{
    // Sending the wheel to the horizontal bar means an up or down turn also scrolls sideways.
    QCoreApplication::sendEvent(horizontalScrollBar(), event);
}

bool TMapView::viewportEvent(QEvent *event)
{
    // The signal fires before the base paints, each time part of the viewport is repainted.
    if (event->type() == QEvent::Paint)
        emit Painted();
    return QScrollArea::viewportEvent(event);
}

// Ignoring the key passes it up to the parent widgets, and so on to the window.
void TMapView::keyPressEvent(QKeyEvent *event) { event->ignore(); }
