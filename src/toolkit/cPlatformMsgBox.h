// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Tx {

// Makes Tx::msgBox show the desktop's blocking message dialog.
void installPlatformMsgBox();

} // namespace Tx
