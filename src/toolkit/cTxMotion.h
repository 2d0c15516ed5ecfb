// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether boxes fade and slide. Qt 6.4 hands no desktop animation setting to programs (its
// GNOME and generic themes report the same effects whatever the desktop says), so the user
// turns motion off with KEYLOFT_REDUCED_MOTION=1.
namespace Tx {

bool ReducedMotion();
// aMs, or 0 when motion is reduced: an animation of no length ends as it starts.
int MotionMs(int aMs);

} // namespace Tx
