// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cMyButton.h"

#include <functional>

// A recent map in the main menu. The tile of the open map has a highlighted title and a
// settings button for that map.
class TMyButtonLastFile : public TMyButton
{
    Q_OBJECT

public:
    static constexpr int RightGap = 30;
    static constexpr int SettingsSize = 28;
    static constexpr uint32_t TitleColor = 0xFFFFFFFF;
    static constexpr uint32_t CurrentTitleColor = 0xFF7FFF00;

    explicit TMyButtonLastFile(QWidget *aOwner = nullptr);

    QString FullFilePath() const { return FFullFilePath; }
    void setFullFilePath(const QString &aPath) { FFullFilePath = aPath; }
    bool IsCurrentFile() const { return FIsCurrentFile; }
    void setIsCurrentFile(bool aValue);
    QString Title() const override { return FTitleText; }
    void setTitle(const QString &aTitle);
    // Created by the first layout.
    TMyButton *SettingsButton() const { return FSettings; }
    // Runs on a click of the settings button.
    std::function<void(TMyButtonLastFile *)> onSettings;
    // The settings button's, for the open map's tile.
    QString InnerActionName() const override;
    void InnerAction() override;

    void Resize();

protected:
    void Paint(QPainter &painter) override;
    QRect FaceRect() const override { return rect().adjusted(0, 0, -RightGap, 0); }
    void resizeEvent(QResizeEvent *event) override;

private:
    QString FTitleText;
    QString FFullFilePath;
    bool FIsCurrentFile = false;
    TMyButton *FSettings = nullptr;
};
