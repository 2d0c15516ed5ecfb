// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cMyButton.h"

#include <utility>

class QTimer;

// A command tile of the main menu: icon, bold title and a details line. It can be greyed
// out, with dimmed texts and icon and no hover look, and can flash to draw the eye.
class TMenuMain : public TMyButton
{
    Q_OBJECT

public:
    static constexpr int IconSize = 44;
    static constexpr int RightGap = 30;
    static constexpr int FlashInterval = 800;
    static constexpr uint32_t DisabledColor = 0xFF646464;
    static constexpr uint32_t FlashColor = 0xFF8B0000;
    static constexpr uint32_t TitleColor = 0xFFFFFFFF;
    // A disabled tile's title and details; its picture is drawn faded.
    static constexpr uint32_t DisabledTextColor = 0xFFA9A9A9;
    static constexpr qreal DisabledPictureOpacity = 0.4;
    static constexpr uint32_t EnabledTitleColor = 0xFFADFF2F;
    static constexpr uint32_t DetailsColor = 0xFFDDDDDD;
    // A notice's texts on a colour too light for the white, lime and grey ones.
    static constexpr uint32_t NoticeTextColor = 0xFF000000;
    static constexpr qreal TitleFontSize = 11;

    explicit TMenuMain(QWidget *aOwner = nullptr);

    QString Title() const override { return FTitleText; }
    void setTitle(const QString &aTitle);
    QString Details() const { return FDetailsText; }
    void setDetails(const QString &aDetails);
    QString IdString() const { return FidString; }
    void setIdString(const QString &aIdString) { FidString = aIdString; }
    // The colour the title is drawn in now.
    uint32_t TitleColorCur() const { return FDisabled ? DisabledTextColor : FTitleColor; }

    void setDisabled(bool aValue) override;
    // Blinks between the normal colour and dark red until switched off. A tile that flashes
    // is a notice: its texts turn dark wherever its colour is too light for them.
    void setFlash(bool aOn);
    // Title and details show whole, with no ellipsis.
    bool TextsFit() const;
    // Back to the resting look of the texts: a white title.
    void Resize();

protected:
    void Paint(QPainter &painter) override;
    QRect FaceRect() const override { return rect().adjusted(0, 0, -RightGap, 0); }

private:
    void FlashTimerTimer();
    int textWidth() const;
    // The colours of the title and details over the tile's current background.
    std::pair<uint32_t, uint32_t> textColors() const;
    QFont titleFont() const;
    QFont detailsFont() const;

    QString FTitleText;
    QString FDetailsText;
    QString FidString;
    uint32_t FTitleColor = TitleColor;
    QTimer *FFlashTimer = nullptr;
    bool FFlashTimerSate = false;
    bool FNotice = false;
};
