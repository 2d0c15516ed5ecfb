// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cLabelHTML.h"

TLabelHTML::TLabelHTML(QWidget *aOwner)
    : QLabel(aOwner)
{
    setTextFormat(Qt::RichText);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // Each activated link goes through _OnLinkClick instead of being opened.
    connect(this, &QLabel::linkActivated, this,
            [this](const QString &link) { _OnLinkClick(this, link); });
}

void TLabelHTML::_OnLinkClick(QObject *, const QString &aAnchor)
{
    // Stored before the callback so the owner can read CurLink from it; with no callback set, only
    // the link is kept.
    FCurLink = aAnchor;
    if (OnClickLink)
        OnClickLink(this);
}
