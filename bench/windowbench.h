// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "benchdisplay.h"
#include "common/TestMainWindowHome.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSize>

// What a benchmark of Keyloft's window starts with, in this order: where it draws, the
// application, a quiet log and a home of its own.
struct WindowBench
{
    WindowBench(int &argc, char **argv, const QSize &window)
        : display(window)
        , application(argc, argv)
    {
        QLoggingCategory::setFilterRules(QStringLiteral("keyloft.debug=false"));
    }

    const BenchDisplay display;
    QApplication application;
    const TestMainWindowHome home;
};
