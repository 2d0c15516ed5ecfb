#include "mainwindow/cMenuMain.h"

#include "core/cApp.h"
#include "toolkit/cTank.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

TMenuMain::TMenuMain(QWidget *AOwner)
    : TMyButton(AOwner)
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
    FTitleColor = TitleColor;
    update();
}

void TMenuMain::setDisabled(bool aValue)
{
    // Yellow-green marks a tile that just became available again.
    if (!aValue)
        FTitleColor = EnabledTitleColor;
    TMyButton::setDisabled(aValue);
}

void TMenuMain::setFlash(bool aOn)
{
    if (!FFlashTimer) {
        FFlashTimer = new QTimer(this);
        FFlashTimer->setInterval(FlashInterval);
        connect(FFlashTimer, &QTimer::timeout, this, &TMenuMain::FlashTimerTimer);
    }
    if (aOn) {
        FFlashTimer->start();
    } else {
        FFlashTimer->stop();
        BackgroundDraw(FBackgroundColor, QString());
    }
}

void TMenuMain::FlashTimerTimer()
{
    BackgroundDraw(FFlashTimerSate ? FlashColor : FBackgroundColor, QString());
    FFlashTimerSate = !FFlashTimerSate;
}

// The texts are painted rather than held in child labels: the view rebuilds every tile
// on each resize, and labels make that several times slower.
void TMenuMain::Paint(QPainter &painter)
{
    QPainterPath background;
    background.addRoundedRect(QRectF(0, 0, width() - RightGap, height()), 2, 2);
    painter.fillPath(background, QColor::fromRgba(FDisabled ? DisabledColor : FBackgroundColorCur));

    TTank *tank = Tank();
    if (!FImageName.isEmpty() && tank && tank->GetImageId(FImageName) >= 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(FDisabled ? DisabledPictureOpacity : 1.0);
        painter.drawPixmap(QRectF(2, 2, IconSize, IconSize), *tank->GetBitmapByName(FImageName),
                           QRectF(0, 0, TTank::ImageSize, TTank::ImageSize));
        painter.setOpacity(1.0);
    }

    const int titleHeight = App::Constant(QStringLiteral("titleheight"));
    const int x = height() + 7;
    const int textWidth = width() - IconSize - 50;

    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(TitleFontSize);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(TitleColorCur()));
    painter.drawText(QRect(x, -1, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(FTitleText, Qt::ElideRight, textWidth));

    font.setBold(false);
    font.setPointSizeF(TitleFontSize * 0.8);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(FDisabled ? DisabledTextColor : DetailsColor));
    painter.drawText(QRect(x, titleHeight - 14, textWidth, height() - titleHeight / 2),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(FDetailsText, Qt::ElideRight, textWidth));
}
