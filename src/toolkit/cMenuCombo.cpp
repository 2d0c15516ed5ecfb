#include "toolkit/cMenuCombo.h"

#include "core/cTx.h"
#include "documents/cJson.h"
#include "toolkit/cBoxFrame.h"
#include "toolkit/cMyButtonMenu.h"
#include "toolkit/cMyListCommand.h"

TMenuCombo::TMenuCombo(QWidget *aowner, const QString &MenuArray, bool ShowSearch, const QString &)
    : TModal(aowner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TMenuCombo"));

    // The same green frame as the titled boxes, without their caption bar.
    constexpr int frame = TBoxFrame::Thickness;
    QWidget *box = Box();
    box->installEventFilter(new TBoxFrame(box));
    box->setContentsMargins(frame, frame, frame, frame);

    FMenu = new TMyListCommand(box, box, ShowSearch);
    // The search field is not counted: with it, the entries scroll.
    int height = 2 * frame;
    const TJson list(MenuArray);
    for (int i = 0;; ++i) {
        const QString command = list.DataGet(QString::number(i));
        if (command.isEmpty())
            break;
        auto *entry = new TMyButtonMenu(box, FMenu->List(), command);
        entry->onSimpleClick = [this](QObject *sender) { onButtonClick(sender); };
        height += entry->height();
    }
    box->resize(MenuWidth, height);
    centreBox();
}

void TMenuCombo::onButtonClick(QObject *) { CloseMeDelayed(QString()); }
