// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;
class TJson;

// Command strings: which receiver, which procedure, one text argument.
namespace Tx {

// Appends one command to a command list under construction, under the next number.
void addcommand(TJson &aJsonContainer, const QString &aTargetName, const QString &aProcName,
                const QString &aTitle, const QString &aParam, const QString &aShortcut);

// Finds the receiver by name (the main window, else the first match in its tree) and
// calls it; a vanished receiver gets nothing.
void CommandExecute(const QString &aTargetName, const QString &aProcName, const QString &aParam,
                    const QString &aOptions);

// Depth-first, pre-order search below aFmxObject (never aFmxObject itself).
QObject *FmxObjectByName(const QString &aName, const QObject *aFmxObject);

} // namespace Tx
