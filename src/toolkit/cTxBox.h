// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Message boxes over the main window. None waits for the user.
namespace Tx {

void boxAlert(const QString &aMsgToShow);
void boxInfo(const QString &aMsgToShow);
// A question whose buttons come from a command list; user-interface thread only.
void boxQuestion(const QString &aMsgToShow, const QString &aCommands);

} // namespace Tx
