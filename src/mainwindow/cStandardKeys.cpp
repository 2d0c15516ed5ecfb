// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cStandardKeys.h"

#include "execution/cTxKeyName.h"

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
        if (aCommand != QLatin1String(entry.command))
            continue;
        // Named as the map's keys are, so it reads as they do in the interface language.
        const QString typed =
            QKeySequence(entry.key.key()).toString(QKeySequence::PortableText).toLower();
        const QKeyEvent press(QEvent::KeyPress, entry.key.key(), entry.key.keyboardModifiers(),
                              typed);
        const QString name = Tx::ShorcutStrFromKeyEvent(&press);
        return name.isEmpty() ? QKeySequence(entry.key).toString(QKeySequence::NativeText)
                              : Tx::KeyNameDisplay(name);
    }
    return QString();
}

} // namespace StandardKeys
