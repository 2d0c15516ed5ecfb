// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cMyButtonMenu.h"

#include "core/cApp.h"
#include "documents/cJson.h"
#include "toolkit/cTxCommand.h"

#include <QPainter>
#include <QPointer>

TMyButtonMenu::TMyButtonMenu(QWidget *aParent, const QString &aCommand)
    : TMyButton(aParent)
{
    FCommand = aCommand;
    const TJson command(aCommand);
    const auto read = [&command](const char *key, QString &field) {
        const QString value = command.DataGet(QString::fromLatin1(key));
        if (!value.isEmpty())
            field = value;
    };
    read("title", FTitleText);
    read("procname", FProcName);
    read("targetname", FTargetName);
    read("param", FParam);

    setFixedHeight(IsSeparator() ? SeparatorHeight : App::TitleHeight * 3 / 2);
    // Entries are added to an open menu, so they show themselves.
    show();
}

void TMyButtonMenu::setDetailsText(const QString &aText)
{
    FDetailsText = aText;
    update();
}

void TMyButtonMenu::setHighlighted(bool aValue)
{
    FHighlighted = aValue;
    if (!FMouseDown)
        BackgroundDraw(aValue || FMouseOn ? HoverColor : FBackgroundColor, QString());
}

void TMyButtonMenu::selfMouseUp()
{
    TMyButton::selfMouseUp();
    setHighlighted(FHighlighted);
}

void TMyButtonMenu::selfMouseLeave()
{
    TMyButton::selfMouseLeave();
    setHighlighted(FHighlighted);
}

void TMyButtonMenu::selfClick(QObject *Sender)
{
    // The command runs first, even for a click the guard refuses; the receiver may free
    // the menu holding this entry.
    QPointer<TMyButtonMenu> self(this);
    Tx::CommandExecute(FTargetName, FProcName, FParam, QString());
    if (self)
        TMyButton::selfClick(Sender);
}

void TMyButtonMenu::Paint(QPainter &painter)
{
    TMyButton::Paint(painter);
    if (IsSeparator())
        return;
    const int titleHeight = App::TitleHeight;
    const int textWidth = width() - GlyphWidth - 4;

    QFont titleFont = font();
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(QColor::fromRgba(TitleColor));
    painter.drawText(QRect(GlyphWidth + 5, 0, textWidth, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, FTitleText);

    if (FDetailsText.isEmpty())
        return;
    QFont detailsFont = font();
    detailsFont.setPointSizeF(titleFont.pointSizeF() * 0.8);
    painter.setFont(detailsFont);
    painter.setPen(QColor::fromRgba(DetailsColor));
    painter.drawText(QRect(GlyphWidth + 5, titleHeight - 4, textWidth, height() - titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, FDetailsText);
}
