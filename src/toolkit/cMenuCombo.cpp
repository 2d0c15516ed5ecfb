// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cMenuCombo.h"

#include "core/cTx.h"
#include "documents/cJson.h"
#include "execution/cTxKeyName.h"
#include "toolkit/cBoxFrame.h"
#include "toolkit/cMyButtonMenu.h"
#include "toolkit/cMyListCommand.h"

#include <QKeyEvent>
#include <QLabel>

TMenuCombo::TMenuCombo(QWidget *aowner, const QString &MenuArray, bool ShowSearch,
                       const QString &options)
    : TModal(aowner, Tx::NextUniqueTick())
    , FMustChoose(options.contains(QStringLiteral("mustchoose")))
{
    NameAs(QStringLiteral("TMenuCombo"));

    // The same green frame as the titled boxes, without their caption bar.
    constexpr int frame = TBoxFrame::Thickness;
    QWidget *box = Box();
    // The box owns the filter, so it goes with the box.
    box->installEventFilter(new TBoxFrame(box));
    box->setContentsMargins(frame, frame, frame, frame);

    FMenu = new TMyListCommand(box, ShowSearch);
    // The search field is not counted: with it, the entries scroll.
    int height = 2 * frame;
    const TJson list(MenuArray);
    // Entries are read under "0", "1", ... until the first empty one, as in the dialog box.
    for (int i = 0;; ++i) {
        const QString command = list.DataGet(QString::number(i));
        if (command.isEmpty())
            break;
        auto *entry = new TMyButtonMenu(FMenu->List(), command);
        entry->onSimpleClick = [this](QObject *sender) { onButtonClick(sender); };
        height += entry->height();
        // Separators add height but stay out of FEntries, so the keys and the pointer skip them.
        if (!entry->IsSeparator()) {
            FEntries.append(entry);
            entry->installEventFilter(this);
        }
    }
    box->resize(MenuWidth, height);
    centreBox();
    // Starts at the first choosable entry; does nothing for a menu without one.
    highlight(0);
}

void TMenuCombo::setHeading(const QString &aText)
{
    QWidget *box = Box();
    // Built once; later calls only change the text.
    if (!FHeading) {
        FHeading = new QLabel(box);
        FHeading->setObjectName(QStringLiteral("Heading"));
        FHeading->setTextFormat(Qt::PlainText);
        FHeading->setAlignment(Qt::AlignCenter);
        QFont bold = FHeading->font();
        bold.setBold(true);
        FHeading->setFont(bold);
        QMargins margins = box->contentsMargins();
        // Placed inside the frame at the top; then the top margin and the box grow by 36 so the
        // entries keep their height, and the list refits the contents area.
        FHeading->setGeometry(margins.left(), margins.top(),
                              box->width() - margins.left() - margins.right(), HeadingHeight);
        margins.setTop(margins.top() + HeadingHeight);
        box->setContentsMargins(margins);
        box->resize(box->width(), box->height() + HeadingHeight);
        FMenu->setGeometry(box->contentsRect());
        // Re-centred since the box grew taller.
        centreBox();
        FHeading->show();
    }
    FHeading->setText(aText);
}

void TMenuCombo::onButtonClick(QObject *) { CloseMeDelayed(QString()); }

// value() returns null for -1 or any index out of range.
TMyButtonMenu *TMenuCombo::Highlighted() const { return FEntries.value(FHighlight); }

void TMenuCombo::highlight(int aIndex)
{
    if (FEntries.isEmpty())
        return;
    if (TMyButtonMenu *before = Highlighted())
        before->setHighlighted(false);
    // Adding the size first keeps a step back from 0 non-negative: with 3 entries, -1 becomes 2
    // and 3 becomes 0.
    FHighlight = (aIndex + FEntries.size()) % FEntries.size();
    Highlighted()->setHighlighted(true);
}

void TMenuCombo::Shortcut(const QString &aShortcutStr)
{
    if (aShortcutStr == KeyName::Return) {
        // Return does nothing when no entry can be chosen.
        if (TMyButtonMenu *entry = Highlighted())
            entry->selfClick(entry);
    } else if (aShortcutStr == KeyName::Escape && !FMustChoose) {
        CloseMeDelayed(QString());
    }
}

// Up and Down have no key name: they are the menu's own keys.
void TMenuCombo::keyPressEvent(QKeyEvent *event)
{
    // Down moves one on, Up one back, wrapping at either end.
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)
        highlight(FHighlight + (event->key() == Qt::Key_Down ? 1 : -1));
    else
        TModal::keyPressEvent(event);
}

// The pointer moves the highlight too, so that Return chooses what was pointed at last.
bool TMenuCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        // Only entries in FEntries respond; the box and separators find no index.
        const int index = FEntries.indexOf(watched);
        if (index >= 0)
            highlight(index);
    }
    // The base filter still runs, so the box stays centred on resize.
    return TModal::eventFilter(watched, event);
}
