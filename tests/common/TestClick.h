// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/TestClock.h"

#include <QWidget>
#include <QtTest>

// A click the user makes, past the guard against double clicks: the clock moves on a second
// first, so that the same button may be clicked again.
inline void clickPastGuard(TestClock &clock, QWidget *target)
{
    QVERIFY(target);
    clock.advance(1000);
    QTest::mouseClick(target, Qt::LeftButton);
}
