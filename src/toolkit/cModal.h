// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/IGC.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;

// A modal panel laid over the whole main window: an invisible overlay that swallows every
// click outside the panel, and a white box in the middle holding the panel's content.
// Panels are never deleted directly: a closing panel hands itself to deferred release.
class TModal : public QWidget, public TiGC
{
    Q_OBJECT

public:
    static constexpr int FadeMs = 250;
    static constexpr int CloseDelayMs = 700;

    // aOwner also becomes the parent; CurTick 0 takes a fresh tick for the name.
    TModal(QWidget *aOwner, uint32_t CurTick);
    ~TModal() override;

    QWidget *Overlay() const { return FOverlay; }
    QWidget *Box() const { return FBox; }
    std::function<void(TModal *)> onBeforeHide;

    virtual void Shortcut(const QString &aShortcutStr);
    virtual void BeforeHide();
    virtual void AfterShow();
    virtual void ShowMe(const QString &aOptions);
    virtual void CloseMeDelayed(const QString &aOptions);
    void CloseMe(const QString &aOptions);
    // Gives the keyboard back to the panel's own control; aWidget, outside the panel, gets
    // it when the panel closes.
    void TakeFocusFrom(QWidget *aWidget);
    // Fading out or waiting for its delayed release: still visible, but on its way out.
    bool Closing() const;

    bool getCanFree() const override { return FCanFree; }
    void setCanFree(bool aValue) override;
    void ClearReferences() override;
    void Free() override;

protected:
    // Names the panel after its class and the tick it was created with.
    void NameAs(const QString &className);
    // Keeps the box in the middle of the panel until the user moves it.
    void centreBox();
    // Shows the controls a constructor added after the panel itself was shown.
    void showNewContent();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Tab and Shift+Tab go round the panel's own controls and never leave it.
    bool focusNextPrevChild(bool next) override;

    bool FBoxMoved = false;

private:
    void releaseNow();

    QPointer<QWidget> FFocusBefore;
    uint32_t FTick = 0;
    bool FCanFree = false;
    QTimer *FTimerCloseDelayed = nullptr;
    QWidget *FOverlay = nullptr;
    QWidget *FBox = nullptr;
    QGraphicsOpacityEffect *FOpacity = nullptr;
    QPropertyAnimation *AnimationShow = nullptr;
    QPropertyAnimation *AnimationHide = nullptr;
};
