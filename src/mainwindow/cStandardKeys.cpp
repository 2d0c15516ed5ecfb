// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cStandardKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace StandardKeys {

QString CommandOf(const QKeyEvent *event)
{
    // The keypad's Enter or digits are the same keys as the main block's.
    const QKeyCombination pressed(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    for (const Entry &entry : All) {
        if (entry.key == pressed)
            return QString::fromLatin1(entry.command);
    }
    return QString();
}

QString KeyTextOf(const QString &aCommand)
{
    for (const Entry &entry : All) {
        if (aCommand == QLatin1String(entry.command))
            return QKeySequence(entry.key).toString(QKeySequence::NativeText);
    }
    return QString();
}

} // namespace StandardKeys
