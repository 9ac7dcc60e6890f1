// Pacing of the slow timer.
#include "platform/tick_timer.h"

#include <algorithm>

namespace tallow {

namespace {

/// Ticks from `first` on, one a period, that fall due strictly before `end`
/// (0 when `end` is not after `first`).
uint64_t TicksBefore(uint32_t first, uint32_t end, uint32_t period_ms) {
  const auto span = static_cast<int32_t>(end - first);
  if (span <= 0 || period_ms == 0) return 0;
  return (static_cast<uint64_t>(span) + period_ms - 1) / period_ms;
}

}  // namespace

bool TickDue(uint32_t now, uint32_t& last_tick, uint32_t period_ms) {
  // Unsigned subtraction measures the distance across a wrap of the count.
  if (now - last_tick < period_ms) return false;
  last_tick += period_ms;
  if (now - last_tick >= period_ms) last_tick = now;
  return true;
}

uint32_t QuietTicksDue(uint32_t now, uint32_t next_due, uint32_t period_ms, QuietTicks quiet) {
  // The ticks due by now are those due before now + 1.
  const uint64_t due = TicksBefore(next_due, now + 1, period_ms);
  const uint64_t covered = std::min<uint64_t>(quiet.ticks, TicksBefore(next_due, quiet.until, period_ms));
  return static_cast<uint32_t>(std::min(due, covered));
}

uint32_t FirstBusyTick(uint32_t next_due, uint32_t period_ms, QuietTicks quiet) {
  const uint64_t covered = std::min<uint64_t>(quiet.ticks, TicksBefore(next_due, quiet.until, period_ms));
  return next_due + static_cast<uint32_t>(covered * period_ms);
}

}  // namespace tallow
