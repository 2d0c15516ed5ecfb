// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cBoxFrame.h"

#include <QApplication>
#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

// The floors' panel: an overlay over the whole window and, centred on it, a white box with a
// green frame, width wide and a share of the window high.
struct FloorBox
{
    QWidget *overlay;
    // What the box holds goes in here.
    QWidget *inside;
};

inline FloorBox floorBox(QWidget *window, int width, double heightShare)
{
    auto *overlay = new QWidget(window);
    overlay->setGeometry(window->rect());
    auto *box = new QFrame(overlay);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(TBoxFrame::Thickness);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor::fromRgba(TBoxFrame::Color));
    box->setPalette(palette);
    box->setAutoFillBackground(true);
    box->resize(width, qRound(window->height() * heightShare));
    box->move((window->width() - box->width()) / 2, (window->height() - box->height()) / 2);
    // The frame's colour is the box's own: the controls keep the application's.
    auto *inside = new QWidget;
    palette = QApplication::palette();
    palette.setColor(QPalette::Window, Qt::white);
    inside->setPalette(palette);
    (new QVBoxLayout(box))->addWidget(inside);
    return { overlay, inside };
}
