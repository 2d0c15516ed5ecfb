// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMenuMain.h"

#include "core/cApp.h"
#include "core/cTxColor.h"
#include "toolkit/cTank.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

TMenuMain::TMenuMain(QWidget *aOwner)
    : TMyButton(aOwner)
{ }

void TMenuMain::setTitle(const QString &aTitle)
{
    FTitleText = aTitle;
    Resize();
}

void TMenuMain::setDetails(const QString &aDetails)
{
    FDetailsText = aDetails;
    Resize();
}

void TMenuMain::Resize()
{
    // This also undoes the yellow-green set on re-enabling, so that colour lasts only until the
    // next setTitle, setDetails or Resize.
    FTitleColor = TitleColor;
    update();
}

// Disabling leaves FTitleColor as it is. TitleColorCur and textColors show grey while FDisabled is
// set.
void TMenuMain::setDisabled(bool aValue)
{
    // Yellow-green marks a tile that just became available again.
    if (!aValue)
        FTitleColor = EnabledTitleColor;
    TMyButton::setDisabled(aValue);
}

void TMenuMain::setFlash(bool aOn)
{
    // The timer is made on the first call, whether to start or stop, as a child of the tile. Later
    // calls reuse it.
    if (!FFlashTimer) {
        FFlashTimer = new QTimer(this);
        FFlashTimer->setInterval(FlashInterval);
        connect(FFlashTimer, &QTimer::timeout, this, &TMenuMain::FlashTimerTimer);
    }
    if (aOn) {
        // Nothing here clears FNotice. Once a tile has flashed, textColors keeps checking contrast
        // even after setFlash(false).
        FNotice = true;
        FFlashTimer->start();
    } else {
        FFlashTimer->stop();
        // FFlashTimerSate is not reset, so the next flash may begin on either colour.
        BackgroundDraw(FBackgroundColor, QString());
    }
}

void TMenuMain::FlashTimerTimer()
{
    // Each 800 ms tick paints the colour for the current state and then flips it. Starting from
    // false, the first tick paints the normal colour and the second paints dark red.
    BackgroundDraw(FFlashTimerSate ? FlashColor : FBackgroundColor, QString());
    FFlashTimerSate = !FFlashTimerSate;
}

// The texts are painted rather than held in child labels: the view rebuilds every tile
// on each resize, and labels make that several times slower.
void TMenuMain::Paint(QPainter &painter)
{
    QPainterPath background;
    // The face stops RightGap (30) short of the right edge. Only a disabled tile is filled grey;
    // otherwise the current background is used.
    background.addRoundedRect(QRectF(0, 0, width() - RightGap, height()), 2, 2);
    painter.fillPath(background, QColor::fromRgba(FDisabled ? DisabledColor : FBackgroundColorCur));

    TTank *tank = Tank();
    // The icon is drawn only when the tank holds that image. It sits at (2, 2), 44 wide, at the
    // device's pixel ratio.
    if (!FImageName.isEmpty() && tank && tank->GetImageId(FImageName) >= 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(FDisabled ? DisabledPictureOpacity : 1.0);
        painter.drawPixmap(
            QPointF(2, 2),
            *tank->GetBitmapSized(FImageName, IconSize, painter.device()->devicePixelRatioF()));
        painter.setOpacity(1.0);
    }

    const int titleHeight = App::TitleHeight;
    // The texts start height() + 7 from the left. For a 50-high tile that is 57, past the icon
    // ending at 46.
    const int x = height() + 7;
    const int room = textWidth();

    const auto [titleColor, detailsColor] = textColors();
    painter.setFont(titleFont());
    painter.setPen(QColor::fromRgba(titleColor));
    painter.drawText(QRect(x, -1, room, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(FTitleText, Qt::ElideRight, room));

    painter.setFont(detailsFont());
    painter.setPen(QColor::fromRgba(detailsColor));
    // This band begins 14 above the end of the title band and reaches lower, below the title.
    painter.drawText(QRect(x, titleHeight - 14, room, height() - titleHeight / 2),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(FDetailsText, Qt::ElideRight, room));
}

bool TMenuMain::TextsFit() const
{
    // This uses the same fonts and room as Paint, so true means neither text is elided there.
    return QFontMetrics(titleFont()).horizontalAdvance(FTitleText) <= textWidth()
        && QFontMetrics(detailsFont()).horizontalAdvance(FDetailsText) <= textWidth();
}

int TMenuMain::textWidth() const { return width() - IconSize - 50; }

std::pair<uint32_t, uint32_t> TMenuMain::textColors() const
{
    if (FDisabled)
        return { DisabledTextColor, DisabledTextColor };
    const uint32_t title = TitleColorCur();
    // If either the title or the details falls below the minimum contrast, both switch to black,
    // so the pair stays alike.
    if (FNotice
        && (Tx::ContrastRatio(title, FBackgroundColorCur) < Tx::TextContrastMin
            || Tx::ContrastRatio(DetailsColor, FBackgroundColorCur) < Tx::TextContrastMin))
        return { NoticeTextColor, NoticeTextColor };
    return { title, DetailsColor };
}

QFont TMenuMain::titleFont() const
{
    QFont title = font();
    title.setBold(true);
    title.setPointSizeF(TitleFontSize);
    return title;
}

QFont TMenuMain::detailsFont() const
{
    QFont details = font();
    // The details are 0.8 of the title size, 8.8 points, and not bold.
    details.setPointSizeF(TitleFontSize * 0.8);
    return details;
}
