// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cMyButton.h"

// A thin divider between groups of menu tiles: black with a white line, deaf to the mouse.
class TMenuSeparator : public TMyButton
{
    Q_OBJECT

public:
    static constexpr int RightGap = 30;
    static constexpr int LineY = 15;

    explicit TMenuSeparator(QWidget *aOwner = nullptr);

    bool IsSeparator() const override { return true; }

protected:
    // No hover look; the base also routes entering through here.
    void selfMouseMove() override;
    void Paint(QPainter &painter) override;
};
