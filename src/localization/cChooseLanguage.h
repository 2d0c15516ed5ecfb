// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TMenuCombo;

namespace Tx {

// Shows the language menu over the main window: one entry per message file, then a way
// out. Entry "0" of aCommand names the receiver of "chooselanguage". aOptions go to the
// menu ("mustchoose": Escape does not close it). Null without a main window.
TMenuCombo *ChooseLanguage(const QString &aCommand, const QString &aOptions = QString());

} // namespace Tx
