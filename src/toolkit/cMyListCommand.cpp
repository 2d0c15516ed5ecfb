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
    , m_ShowSearch(CurShowSearch)
{
    Tx::setKeyloftPalette(this, Tx::Surface::Box);

    m_Filter = new QLineEdit(this);
    m_Filter->setObjectName(QStringLiteral("SearchBox"));
    m_Filter->setVisible(CurShowSearch);
    connect(m_Filter, &QLineEdit::textChanged, this, &TMyListCommand::FilterChange);

    m_List = new QScrollArea(this);
    m_List->setFrameShape(QFrame::NoFrame);
    m_List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_List->setFocusPolicy(Qt::NoFocus);
    m_List->setWidgetResizable(true);
    m_Content = new QWidget;
    m_Stack = new QVBoxLayout(m_Content);
    m_Stack->setContentsMargins(0, 0, 0, 0);
    m_Stack->setSpacing(0);
    m_Stack->addStretch();
    m_Content->installEventFilter(this);
    m_List->setWidget(m_Content);

    if (CurParent) {
        setGeometry(CurParent->contentsRect());
        CurParent->installEventFilter(this);
    }
    raise();
    show();
    // A hidden field must not take the keys: typing would filter the list unseen.
    if (CurShowSearch)
        m_Filter->setFocus();
}

void TMyListCommand::Clear()
{
    qDeleteAll(m_Content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void TMyListCommand::FilterChange()
{
    const QString text = m_Filter->text();
    for (TMyButtonMenu *entry :
         m_Content->findChildren<TMyButtonMenu *>(Qt::FindDirectChildrenOnly))
        entry->setVisible(text.isEmpty() || entry->Title().contains(text, Qt::CaseInsensitive));
}

bool TMyListCommand::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->contentsRect());
    } else if (watched == m_Content && event->type() == QEvent::ChildAdded) {
        // Each new entry goes below the others, above the closing stretch.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            m_Stack->insertWidget(m_Stack->count() - 1, static_cast<QWidget *>(child));
    }
    return QWidget::eventFilter(watched, event);
}

void TMyListCommand::resizeEvent(QResizeEvent *)
{
    int top = 0;
    if (m_ShowSearch) {
        m_Filter->setGeometry(FilterMarginSide, FilterMarginTop, width() - 2 * FilterMarginSide,
                              App::StdHeight);
        top = m_Filter->geometry().bottom() + 1 + FilterMarginBottom;
    }
    m_List->setGeometry(0, top, width(), height() - top);
}
