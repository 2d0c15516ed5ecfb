// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>

// A button that paints itself: a background colour with a picture of the image bank,
// grey while hovered, orange while pressed (unless disabled), and a guard against double
// clicks.
class TMyButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr uint32_t HoverColor = 0xFF808080;
    static constexpr uint32_t PressedColor = 0xFFD2691E;
    static constexpr int FocusFrameWidth = 2;

    explicit TMyButton(QWidget *aOwner = nullptr);

    uint32_t BackgroundColor() const { return FBackgroundColor; }
    void setBackgroundColor(uint32_t aColor);
    uint32_t BackgroundColorCur() const { return FBackgroundColorCur; }
    int Id() const { return FId; }
    void setId(int aId) { FId = aId; }
    bool Disabled() const { return FDisabled; }
    virtual void setDisabled(bool aValue);
    bool NoTimeout() const { return FNoTimeout; }
    void setNoTimeout(bool aValue) { FNoTimeout = aValue; }
    QString ImageName() const { return FImageName; }
    void setImageName(const QString &aName);
    QString Command() const { return FCommand; }
    // The text the button stands for, as assistive technology names it.
    virtual QString Title() const { return QString(); }
    // A divider between groups: nothing to press or name.
    virtual bool IsSeparator() const { return false; }
    // A second control the button paints inside itself (a settings gear): its name, or the
    // empty text for none, and what pressing it does.
    virtual QString InnerActionName() const { return QString(); }
    virtual void InnerAction() { }
    std::function<void(QObject *)> onSimpleClick;

    // Remembers the colour to paint with and repaints.
    virtual void BackgroundDraw(uint32_t aColor, const QString &aOptions);
    virtual void selfClick(QObject *Sender);

protected:
    virtual void selfMouseLeave();
    virtual void selfMouseMove();
    virtual void selfMouseDown();
    virtual void selfMouseUp();
    // Draws the button's look; subclasses add their own texts and glyphs.
    virtual void Paint(QPainter &painter);
    // The part of the button that shows as its face, which the focus frame goes round.
    virtual QRect FaceRect() const { return rect(); }
    // The double-click guard: false when the click comes within a second of the last one.
    bool acceptClick();

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    uint32_t FBackgroundColor = 0x00000000;
    uint32_t FBackgroundColorCur = 0x00000000;
    int FId = 0;
    bool FMouseOn = false;
    bool FMouseDown = false;
    QString FCommand;
    bool FDisabled = false;
    bool FNoTimeout = false;
    QString FImageName;
    uint32_t Flastclicktick = 0;

private:
    void mouseLookDraw(uint32_t aColor);
    // The keyboard focus, drawn inside the face in white, or in black on a face too light
    // for white to stand out 3:1.
    void focusFrameDraw(QPainter &painter) const;
};
