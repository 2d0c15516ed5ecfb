#pragma once

namespace Tx {

// Makes Tx::msgBox show the desktop's blocking message dialog.
void installPlatformMsgBox();

} // namespace Tx
