// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace Tx {

// Runs work on the user-interface thread and waits for it; at once when already there
// or when no application object exists.
void runOnMainThread(const std::function<void()> &work);

} // namespace Tx
