// The pacing rule of the 55 ms timer: a tick is due once its period has
// passed; a late caller gets one tick, never a burst of the missed ones.
#pragma once

#include <cstdint>

namespace tallow {

/// Whether a tick is due at `now` (milliseconds of a wrapping 32-bit tick
/// count) when the last one was at `last_tick`. When it is, `last_tick`
/// advances by `period_ms`, or jumps to `now` when the caller is more than a
/// period behind, so that missed ticks are dropped. Wrap-around is handled.
bool TickDue(uint32_t now, uint32_t& last_tick, uint32_t period_ms);

}  // namespace tallow
