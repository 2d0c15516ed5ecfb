// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TiGC;

// Deferred release: objects that close from inside their own handlers are freed on a
// later turn of the event loop, by a 10 ms timer.
namespace App {

// Queues an object once, clearing its references at once.
void GCAdd(TiGC *aValue);
// Arms the release timer (again: its interval starts anew).
void GCFreeAll();
// True from the arming of the timer until the queue has been emptied.
bool GCBusy();

} // namespace App
