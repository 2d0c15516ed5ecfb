// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The platform's blocking message dialog, for start-up and loading errors. The dialog
// itself lives in the interface library, which installs it; tests install their own.
namespace Tx {

using MsgBoxHandler = std::function<void(const QString &)>;

// Returns the handler that was installed before.
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler);

void msgBox(const QString &aText);

} // namespace Tx
