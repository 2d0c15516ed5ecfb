// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QObject;

// The main window, root of command dispatch; null until it exists.
namespace App {

QObject *MainForm();
// Returns the main window set before.
QObject *setMainForm(QObject *aMainForm);

} // namespace App
