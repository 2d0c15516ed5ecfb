// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cModal.h"

#include "core/cAppGC.h"
#include "core/cTx.h"
#include "toolkit/cModalFocusGuard.h"
#include "toolkit/cTxMotion.h"
#include "toolkit/cTxPalette.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHideEvent>
#include <QPropertyAnimation>
#include <QThread>
#include <QTimer>

TModal::TModal(QWidget *aOwner, uint32_t CurTick)
    : QWidget(aOwner)
{
    FTick = CurTick != 0 ? CurTick : Tx::NextUniqueTick();
    NameAs(QStringLiteral("TModal"));
    // Clicks outside the box never reach the window below.
    setAttribute(Qt::WA_NoMousePropagation);

    FTimerCloseDelayed = new QTimer(this);
    FTimerCloseDelayed->setInterval(CloseDelayMs);
    FTimerCloseDelayed->setSingleShot(true);
    FTimerCloseDelayed->setTimerType(Qt::PreciseTimer);
    connect(FTimerCloseDelayed, &QTimer::timeout, this, [this] {
        BeforeHide();
        setCanFree(true);
    });

    if (aOwner) {
        setGeometry(aOwner->rect());
        aOwner->installEventFilter(this);
    }

    FOverlay = new QWidget(this);
    FOverlay->setGeometry(rect());
    FOverlay->setCursor(Qt::ForbiddenCursor);

    FBox = new QWidget(this);
    Tx::setKeyloftPalette(FBox, Tx::Surface::Box);
    FBox->setCursor(Qt::ArrowCursor);
    FBox->setGeometry(rect());
    FBox->installEventFilter(this);

    FOpacity = new QGraphicsOpacityEffect(FBox);
    FOpacity->setOpacity(1.0);
    FBox->setGraphicsEffect(FOpacity);

    AnimationShow = new QPropertyAnimation(FOpacity, "opacity", this);
    AnimationShow->setEasingCurve(QEasingCurve::InOutSine);
    connect(AnimationShow, &QPropertyAnimation::finished, this, &TModal::AfterShow);

    AnimationHide = new QPropertyAnimation(FOpacity, "opacity", this);
    AnimationHide->setEasingCurve(QEasingCurve::InOutQuad);
    connect(AnimationHide, &QPropertyAnimation::finished, this, [this] {
        BeforeHide();
        setCanFree(true);
    });

    raise();
    show();
    TModalFocusGuard::install();
    FFocusBefore = QApplication::focusWidget();
    // Keys typed while the panel has no field of its own must not reach the controls below.
    setFocus();
}

TModal::~TModal() = default;

void TModal::NameAs(const QString &className) { setObjectName(className + QString::number(FTick)); }

void TModal::Shortcut(const QString &) { }

void TModal::BeforeHide()
{
    if (onBeforeHide)
        onBeforeHide(this);
}

void TModal::AfterShow() { }

// Without motion the fade has no length: the box is whole at once and AfterShow runs now.
void TModal::ShowMe(const QString &)
{
    AnimationShow->stop();
    AnimationShow->setDuration(Tx::MotionMs(FadeMs));
    AnimationShow->setStartValue(0.0);
    AnimationShow->setEndValue(1.0);
    FOpacity->setOpacity(0.0);
    AnimationShow->start();
}

void TModal::CloseMe(const QString &)
{
    AnimationHide->stop();
    if (Tx::ReducedMotion()) {
        // Gone at once, and released on the next turn as after a fade: what closed it may
        // still be running.
        AnimationShow->stop();
        hide();
        if (FTimerCloseDelayed)
            FTimerCloseDelayed->start(0);
        return;
    }
    AnimationHide->setDuration(FadeMs);
    AnimationHide->setStartValue(FOpacity->opacity());
    AnimationHide->setEndValue(0.0);
    AnimationHide->start();
}

void TModal::TakeFocusFrom(QWidget *aWidget)
{
    FFocusBefore = aWidget;
    QWidget *inner = focusWidget();
    if (inner && inner != aWidget && isAncestorOf(inner) && inner->isVisible()
        && inner->isEnabled())
        inner->setFocus();
    else
        setFocus();
}

bool TModal::Closing() const
{
    return AnimationHide->state() == QAbstractAnimation::Running
        || (FTimerCloseDelayed && FTimerCloseDelayed->isActive()) || FCanFree;
}

void TModal::CloseMeDelayed(const QString &)
{
    hide();
    disconnect(AnimationShow, &QPropertyAnimation::finished, this, &TModal::AfterShow);
    if (FTimerCloseDelayed)
        FTimerCloseDelayed->start();
}

void TModal::setCanFree(bool aValue)
{
    FCanFree = aValue;
    if (!aValue)
        return;
    if (QThread::currentThread() == thread())
        releaseNow();
    else
        QMetaObject::invokeMethod(
            this, [this] { releaseNow(); }, Qt::QueuedConnection);
}

void TModal::releaseNow()
{
    hide();
    App::GCAdd(this);
    App::GCFreeAll();
}

void TModal::ClearReferences()
{
    if (FTimerCloseDelayed) {
        FTimerCloseDelayed->stop();
        // It may be inside its own timeout right now.
        FTimerCloseDelayed->deleteLater();
        FTimerCloseDelayed = nullptr;
    }
}

// The event that freed the panel may still be on its way through it.
void TModal::Free() { deleteLater(); }

void TModal::centreBox()
{
    if (FBoxMoved)
        return;
    FBox->move((width() - FBox->width()) / 2, (height() - FBox->height()) / 2);
}

// Deepest first: a widget shown inside a hidden parent costs nothing, and the outermost new
// one then lays out all it holds once. Parents first, every row shown re-laid out the form.
void TModal::showNewContent()
{
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (auto widget = widgets.crbegin(); widget != widgets.crend(); ++widget) {
        if (!(*widget)->testAttribute(Qt::WA_WState_ExplicitShowHide))
            (*widget)->show();
    }
}

bool TModal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == FBox && event->type() == QEvent::Resize)
        centreBox();
    return QWidget::eventFilter(watched, event);
}

void TModal::resizeEvent(QResizeEvent *)
{
    FOverlay->setGeometry(rect());
    centreBox();
}

void TModal::hideEvent(QHideEvent *event)
{
    const QWidget *focus = QApplication::focusWidget();
    if (!event->spontaneous() && FFocusBefore && FFocusBefore->isVisible()
        && (!focus || focus == this || isAncestorOf(focus)))
        FFocusBefore->setFocus();
    QWidget::hideEvent(event);
}

bool TModal::focusNextPrevChild(bool next)
{
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    QWidget *start = QApplication::focusWidget();
    if (!start || !isAncestorOf(start))
        start = this;
    for (QWidget *widget = start;;) {
        widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (!widget || widget == start)
            return true;
        if (isAncestorOf(widget) && widget->isVisible() && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}
