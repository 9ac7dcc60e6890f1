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

/// The ticks ahead that would only count themselves, as the engine sees
/// them: the next `ticks` ticks, as far as each falls due before the tick
/// count `until` (wrapping; "before" means less than half the clock's range
/// behind it). A tick outside the span may have work and must run.
struct QuietTicks {
  uint32_t ticks = 0;
  uint32_t until = 0;
};

/// How many of the ticks due by `now` (the first at `next_due`, then one
/// every `period_ms`) lie in the quiet span: the leading ones, at most
/// quiet.ticks of them, each due before quiet.until. They may be counted
/// without being run.
uint32_t QuietTicksDue(uint32_t now, uint32_t next_due, uint32_t period_ms, QuietTicks quiet);

/// The tick count at which the first tick from `next_due` on falls due that
/// the quiet span does not cover: the timer has nothing to run before it.
uint32_t FirstBusyTick(uint32_t next_due, uint32_t period_ms, QuietTicks quiet);

}  // namespace tallow
