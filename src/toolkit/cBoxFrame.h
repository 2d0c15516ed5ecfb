// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Paints a panel's box white with its green frame; installed as an event filter on the box.
class TBoxFrame : public QObject
{
public:
    static constexpr int Thickness = 7;
    static constexpr uint32_t Color = 0xFF008000;

    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
