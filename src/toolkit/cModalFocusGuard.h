// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Keeps the keyboard inside the open panel: a control outside it that gains the focus (a
// field behind an alert, the window itself) hands it straight back to the panel, which
// returns it there once it closes.
class TModalFocusGuard : public QObject
{
    Q_OBJECT

public:
    // Watches the whole program from now on; once is enough.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
