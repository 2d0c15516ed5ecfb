#include "toolkit/cModal.h"

#include "core/cAppGC.h"
#include "core/cTx.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QThread>
#include <QTimer>

TModal::TModal(QWidget *AOwner, uint32_t CurTick)
    : QWidget(AOwner)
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

    if (AOwner) {
        setGeometry(AOwner->rect());
        AOwner->installEventFilter(this);
    }

    FOverlay = new QWidget(this);
    FOverlay->setGeometry(rect());
    FOverlay->setCursor(Qt::ForbiddenCursor);

    FBox = new QWidget(this);
    FBox->setAutoFillBackground(true);
    QPalette palette = FBox->palette();
    palette.setColor(QPalette::Window, Qt::white);
    FBox->setPalette(palette);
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

void TModal::ShowMe(const QString &)
{
    AnimationShow->stop();
    AnimationShow->setDuration(FadeMs);
    AnimationShow->setStartValue(0.0);
    AnimationShow->setEndValue(1.0);
    FOpacity->setOpacity(0.0);
    AnimationShow->start();
}

void TModal::CloseMe(const QString &)
{
    AnimationHide->stop();
    AnimationHide->setDuration(FadeMs);
    AnimationHide->setStartValue(FOpacity->opacity());
    AnimationHide->setEndValue(0.0);
    AnimationHide->start();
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
    App::GCAdd(this, QString());
    Tx::doEvents();
    App::GCFreeAll(QString());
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

void TModal::Free() { delete this; }

void TModal::centreBox()
{
    if (FBoxMoved)
        return;
    FBox->move((width() - FBox->width()) / 2, (height() - FBox->height()) / 2);
}

void TModal::showNewContent()
{
    for (QWidget *widget : findChildren<QWidget *>()) {
        if (!widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            widget->show();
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
