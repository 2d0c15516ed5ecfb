// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

#include <functional>

// A label showing simple HTML (bold, font colour, line breaks, links). Links are not
// opened: the owner learns the clicked one from CurLink.
class TLabelHTML : public QLabel
{
    Q_OBJECT

public:
    explicit TLabelHTML(QWidget *aOwner = nullptr);

    QString CurLink() const { return FCurLink; }
    std::function<void(QObject *)> OnClickLink;

    void _OnLinkClick(QObject *Sender, const QString &aAnchor);

private:
    QString FCurLink;
};
