// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ScopedHook.h"
#include "core/cTx.h"

#include <atomic>
#include <cstdint>

// Stands still in place of Tx::GetTickCount's clock while it lives, from where that clock was,
// and moves only when told: a test passes the double-click guard's second without waiting it.
class TestClock
{
public:
    void advance(uint32_t milliseconds) { m_now += milliseconds; }

private:
    std::atomic<uint32_t> m_now { Tx::GetTickCount() };
    ScopedHook<Tx::TickSource> m_source { Tx::setTickSource, [this] { return m_now.load(); } };
};
