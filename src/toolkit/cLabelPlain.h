// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label for a value from elsewhere: shown as plain text, markup and all, and broken
// anywhere, so that a long address or path without blanks wraps within its row rather
// than widening the form.
class TLabelPlain : public QLabel
{
    Q_OBJECT

public:
    TLabelPlain(const QString &aText, QWidget *aOwner);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int aWidth) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int Flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
};
