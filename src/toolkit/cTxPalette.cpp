// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cTxPalette.h"

#include <QWidget>

#include <iterator>

namespace Tx {

namespace {

// The light look Keyloft was drawn in, on a light desktop, before it set every role.
constexpr QRgb Face = 0xFFEFEFEF;
constexpr QRgb DisabledText = 0xFFBEBEBE;
constexpr QRgb Highlight = 0xFF308CC6;
// Darker than the usual half-transparent text, so that it reads on white.
constexpr QRgb Placeholder = 0xFF707070;
// The main window's black and what is written on it.
constexpr QRgb WindowBlack = 0xFF000000;
constexpr QRgb WindowText = 0xFFFFFFFF;
constexpr QRgb WindowDisabledText = 0xFF8C8C8C;

struct Role
{
    QPalette::ColorRole role;
    QRgb color;
    QRgb disabled;
};

constexpr Role Roles[] = {
    { QPalette::WindowText, 0xFF000000, DisabledText },
    { QPalette::Button, Face, Face },
    { QPalette::Light, 0xFFFFFFFF, 0xFFFFFFFF },
    { QPalette::Midlight, 0xFFCACACA, 0xFFCACACA },
    { QPalette::Dark, 0xFF9F9F9F, 0xFFBEBEBE },
    { QPalette::Mid, 0xFFB8B8B8, 0xFFB8B8B8 },
    { QPalette::Text, 0xFF000000, DisabledText },
    { QPalette::BrightText, 0xFFFFFFFF, 0xFFFFFFFF },
    { QPalette::ButtonText, 0xFF000000, DisabledText },
    { QPalette::Base, 0xFFFFFFFF, Face },
    { QPalette::Window, 0xFFFFFFFF, 0xFFFFFFFF },
    { QPalette::Shadow, 0xFF767676, 0xFFB1B1B1 },
    { QPalette::Highlight, Highlight, 0xFF919191 },
    { QPalette::HighlightedText, 0xFFFFFFFF, 0xFFFFFFFF },
    { QPalette::Link, 0xFF0000FF, 0xFF0000FF },
    { QPalette::LinkVisited, 0xFFFF00FF, 0xFFFF00FF },
    { QPalette::AlternateBase, 0xFFF7F7F7, 0xFFF7F7F7 },
    { QPalette::ToolTipBase, 0xFFFFFFDC, 0xFFFFFFDC },
    { QPalette::ToolTipText, 0xFF000000, 0xFF000000 },
    { QPalette::PlaceholderText, Placeholder, DisabledText },
};
// Every role up to the placeholder's, but NoRole.
static_assert(std::size(Roles) == QPalette::PlaceholderText, "every role has Keyloft's colour");

} // namespace

QPalette KeyloftPalette(Surface aSurface)
{
    QPalette palette;
    for (const Role &entry : Roles) {
        palette.setColor(QPalette::All, entry.role, QColor::fromRgba(entry.color));
        palette.setColor(QPalette::Disabled, entry.role, QColor::fromRgba(entry.disabled));
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    palette.setColor(QPalette::All, QPalette::Accent, QColor::fromRgba(Highlight));
#endif
    if (aSurface == Surface::Window) {
        palette.setColor(QPalette::All, QPalette::Window, QColor::fromRgba(WindowBlack));
        palette.setColor(QPalette::All, QPalette::WindowText, QColor::fromRgba(WindowText));
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         QColor::fromRgba(WindowDisabledText));
    }
    return palette;
}

void setKeyloftPalette(QWidget *aWidget, Surface aSurface)
{
    aWidget->setPalette(KeyloftPalette(aSurface));
    aWidget->setAutoFillBackground(true);
}

} // namespace Tx
