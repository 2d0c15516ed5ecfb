// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cMyListCommand.h"

#include "core/cApp.h"
#include "toolkit/cMyButtonMenu.h"
#include "toolkit/cTxPalette.h"

#include <QChildEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int FilterMarginTop = 1;
constexpr int FilterMarginSide = 1;
constexpr int FilterMarginBottom = 2;

} // namespace

TMyListCommand::TMyListCommand(QWidget *CurParent, bool CurShowSearch)
    : QWidget(CurParent)
    , FShowSearch(CurShowSearch)
{
    Tx::setKeyloftPalette(this, Tx::Surface::Box);

    FFilter = new QLineEdit(this);
    FFilter->setObjectName(QStringLiteral("SearchBox"));
    FFilter->setVisible(CurShowSearch);
    connect(FFilter, &QLineEdit::textChanged, this, &TMyListCommand::FilterChange);

    FList = new QScrollArea(this);
    FList->setFrameShape(QFrame::NoFrame);
    FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FList->setFocusPolicy(Qt::NoFocus);
    FList->setWidgetResizable(true);
    FContent = new QWidget;
    FStack = new QVBoxLayout(FContent);
    FStack->setContentsMargins(0, 0, 0, 0);
    FStack->setSpacing(0);
    FStack->addStretch();
    FContent->installEventFilter(this);
    FList->setWidget(FContent);

    if (CurParent) {
        setGeometry(CurParent->contentsRect());
        CurParent->installEventFilter(this);
    }
    raise();
    show();
    // A hidden field must not take the keys: typing would filter the list unseen.
    if (CurShowSearch)
        FFilter->setFocus();
}

void TMyListCommand::Clear()
{
    qDeleteAll(FContent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void TMyListCommand::FilterChange()
{
    const QString text = FFilter->text();
    for (TMyButtonMenu *entry : FContent->findChildren<TMyButtonMenu *>(Qt::FindDirectChildrenOnly))
        entry->setVisible(text.isEmpty() || entry->Title().contains(text, Qt::CaseInsensitive));
}

bool TMyListCommand::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->contentsRect());
    } else if (watched == FContent && event->type() == QEvent::ChildAdded) {
        // Each new entry goes below the others, above the closing stretch.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            FStack->insertWidget(FStack->count() - 1, static_cast<QWidget *>(child));
    }
    return QWidget::eventFilter(watched, event);
}

void TMyListCommand::resizeEvent(QResizeEvent *)
{
    int top = 0;
    if (FShowSearch) {
        FFilter->setGeometry(FilterMarginSide, FilterMarginTop, width() - 2 * FilterMarginSide,
                             App::StdHeight);
        top = FFilter->geometry().bottom() + 1 + FilterMarginBottom;
    }
    FList->setGeometry(0, top, width(), height() - top);
}
