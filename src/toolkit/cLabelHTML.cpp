// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cLabelHTML.h"

#include <QTextDocument>

TLabelHTML::TLabelHTML(QWidget *AOwner)
    : QLabel(AOwner)
{
    setTextFormat(Qt::RichText);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(this, &QLabel::linkActivated, this,
            [this](const QString &link) { _OnLinkClick(this, link); });
}

void TLabelHTML::_OnLinkClick(QObject *, const QString &AAnchor)
{
    FCurLink = AAnchor;
    if (OnClickLink)
        OnClickLink(this);
}

float TLabelHTML::GetTextHeight() const { return float(heightForWidth(width())); }

float TLabelHTML::GetTextWidth() const
{
    QTextDocument document;
    document.setDefaultFont(font());
    document.setHtml(text());
    return float(document.idealWidth());
}
