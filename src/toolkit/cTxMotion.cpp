// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cTxMotion.h"

#include <QtGlobal>

namespace Tx {

namespace {

constexpr char ReducedMotionVariable[] = "KEYLOFT_REDUCED_MOTION";

} // namespace

// Read each time: it is cheap beside an animation, and a test may change it.
bool ReducedMotion() { return qEnvironmentVariableIntValue(ReducedMotionVariable) == 1; }

int MotionMs(int aMs) { return ReducedMotion() ? 0 : aMs; }

} // namespace Tx
