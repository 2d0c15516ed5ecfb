// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cMyButtonAccessible.h"

#include "toolkit/cMyButton.h"

namespace {

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    auto *button = qobject_cast<TMyButton *>(object);
    // Asked once per class from the most derived one up: answer the first question.
    if (!button || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new TMyButtonAccessible(button);
}

} // namespace

TMyButtonAccessible::TMyButtonAccessible(TMyButton *aButton)
    : QAccessibleWidget(aButton,
                        aButton->IsSeparator() ? QAccessible::Separator : QAccessible::Button)
{ }

TMyButton *TMyButtonAccessible::button() const { return static_cast<TMyButton *>(widget()); }

QString TMyButtonAccessible::text(QAccessible::Text aText) const
{
    if (aText == QAccessible::Name && !button()->Title().isEmpty())
        return button()->Title();
    return QAccessibleWidget::text(aText);
}

QStringList TMyButtonAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (button()->IsSeparator())
        return names;
    names << pressAction();
    const QString inner = button()->InnerActionName();
    if (!inner.isEmpty())
        names << inner;
    return names;
}

void TMyButtonAccessible::doAction(const QString &aActionName)
{
    if (aActionName == pressAction() && !button()->IsSeparator())
        button()->selfClick(button());
    else if (!aActionName.isEmpty() && aActionName == button()->InnerActionName())
        button()->InnerAction();
    else
        QAccessibleWidget::doAction(aActionName);
}

void TMyButtonAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}
