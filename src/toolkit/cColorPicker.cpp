// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cColorPicker.h"

#include "core/cTxColor.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

namespace {

// Colour 0 gets a diagonal line through an empty square; any other colour fills it.
QIcon swatch(uint32_t color)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::gray);
    if (color == 0) {
        painter.drawLine(1, 14, 14, 1);
    } else {
        painter.setBrush(QColor::fromRgba(color));
    }
    painter.drawRect(0, 0, 15, 15);
    return QIcon(picture);
}

} // namespace

TColorPicker::TColorPicker(QWidget *aOwner)
    : QComboBox(aOwner)
{
    setMaxVisibleItems(16);
    setFocusPolicy(Qt::StrongFocus);
    // Stored as "Null", shown in the user's language.
    const QString none = App::msg(Msg::ColourNone);
    // Entry 0 always holds value 0; an empty translation falls back to the colour's stored text.
    addItem(swatch(0), none.isEmpty() ? Tx::ColorToText(0) : none, 0u);
    for (const auto &[name, value] : Tx::NamedColors())
        addItem(swatch(value), name, value);
}

uint32_t TColorPicker::Color() const { return currentData().toUInt(); }

void TColorPicker::setColor(uint32_t aColor)
{
    // findData stops at the first entry with that value.
    int index = findData(aColor);
    // A value with no entry, or one found only in the custom entry, goes to that single custom
    // entry, made once at the end and reused, so at most one unnamed colour is ever listed.
    if (index < 0 || index == FCustomIndex) {
        if (FCustomIndex < 0) {
            addItem(QIcon(), QString());
            FCustomIndex = count() - 1;
        }
        setItemIcon(FCustomIndex, swatch(aColor));
        setItemText(FCustomIndex, Tx::ColorToText(aColor));
        setItemData(FCustomIndex, aColor);
        index = FCustomIndex;
    }
    setCurrentIndex(index);
}

void TColorPicker::wheelEvent(QWheelEvent *event)
{
    // An ignored wheel event travels on to the parent, which scrolls instead.
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

QString TColorPicker::ColorText() const { return Tx::ColorToText(Color()); }
