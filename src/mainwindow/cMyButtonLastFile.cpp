// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMyButtonLastFile.h"

#include "core/cApp.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

#include <QPainter>
#include <QPainterPath>

TMyButtonLastFile::TMyButtonLastFile(QWidget *aOwner)
    : TMyButton(aOwner)
{ }

void TMyButtonLastFile::setIsCurrentFile(bool aValue)
{
    // Each setter runs Resize, so the settings button's visibility follows the current-file flag.
    FIsCurrentFile = aValue;
    Resize();
}

void TMyButtonLastFile::setTitle(const QString &aTitle)
{
    FTitleText = aTitle;
    Resize();
}

void TMyButtonLastFile::Resize()
{
    // The settings button is made on the first Resize, whether from a setter or a resize event, as
    // a child of the tile.
    if (!FSettings) {
        FSettings = new TMyButton(this);
        FSettings->setObjectName(QStringLiteral("Settings"));
        FSettings->setAccessibleName(App::msg(Msg::MapSettings));
        // A click hands the tile itself to onSettings and does nothing while onSettings is unset.
        FSettings->onSimpleClick = [this](QObject *) {
            if (onSettings)
                onSettings(this);
        };
        FSettings->setImageName(QStringLiteral("settings"));
        FSettings->setBackgroundColor(0xFF000000);
    }
    // The button sits 35 from the right and 9 from the top. On a 265-wide tile it spans 202 to
    // 230, clear of the 30-pixel gap.
    FSettings->setGeometry(width() - SettingsSize - 35, 9, SettingsSize, SettingsSize);
    // Only the open map has settings to edit.
    FSettings->setVisible(FIsCurrentFile);
    update();
}

QString TMyButtonLastFile::InnerActionName() const
{
    // An empty name means this tile has no inner action.
    return FIsCurrentFile ? App::msg(Msg::MapSettings) : QString();
}

void TMyButtonLastFile::InnerAction()
{
    if (FIsCurrentFile && onSettings)
        onSettings(this);
}

void TMyButtonLastFile::resizeEvent(QResizeEvent *) { Resize(); }

void TMyButtonLastFile::Paint(QPainter &painter)
{
    QPainterPath background;
    background.addRoundedRect(QRectF(0, 0, width() - RightGap, height()), 2, 2);
    painter.fillPath(background, QColor::fromRgba(FBackgroundColorCur));

    // A long name stops short of the settings button instead of running under it.
    const int textWidth = FIsCurrentFile ? width() - SettingsSize - 35 - 10 - 4 : width() - 34;
    QFont font = painter.font();
    font.setBold(FIsCurrentFile);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(FIsCurrentFile ? CurrentTitleColor : TitleColor));
    // The rect stays width − 34 wide either way, so the elided text alone keeps the title off the
    // button.
    painter.drawText(QRect(10, 7, width() - 34, App::TitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(FTitleText, Qt::ElideRight, textWidth));
}
