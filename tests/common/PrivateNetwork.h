// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Moves this process, and the processes it starts from then on, into a network of its own
// with only a loopback interface: a listener there on a fixed port hears this test alone,
// whatever other tests listen on. Must run before any thread starts (before QApplication).
// Empty when done; else why not.
QString enterPrivateNetwork();
