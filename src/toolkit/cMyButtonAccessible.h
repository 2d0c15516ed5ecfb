// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class TMyButton;

// What assistive technology sees of a painted button: a push button named by its title,
// pressed by the press action, with a second action for a control painted inside it; a
// separator is only a separator. Answering for the button's own class also spares Qt a search
// of its plugins for every tile a view shows.
class TMyButtonAccessible : public QAccessibleWidget
{
public:
    explicit TMyButtonAccessible(TMyButton *aButton);

    QString text(QAccessible::Text aText) const override;
    QStringList actionNames() const override;
    void doAction(const QString &aActionName) override;

    // Installs the factory once per program.
    static void install();

private:
    TMyButton *button() const;
};
