// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

#include <cstdint>

// A drop-down of the named web colours, each with a swatch, and an entry for no colour
// (stored as "Null").
// A value without a name gets an entry of its own at the end.
class TColorPicker : public QComboBox
{
    Q_OBJECT

public:
    explicit TColorPicker(QWidget *aOwner = nullptr);

    uint32_t Color() const;
    // Selects the first entry with that value.
    void setColor(uint32_t aColor);
    QString ColorText() const;

protected:
    // Without the focus the wheel scrolls the form the list sits in, not the colour.
    void wheelEvent(QWheelEvent *event) override;

private:
    int FCustomIndex = -1;
};
