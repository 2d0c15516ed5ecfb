// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TModal;

namespace App {

// The panel that receives key presses: the last visible panel of the main window, and
// within it the last visible panel it opened, and so on; null when none is open.
TModal *ModalGetCurrent();

} // namespace App
