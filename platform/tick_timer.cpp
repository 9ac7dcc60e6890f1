// Pacing of the slow timer.
#include "platform/tick_timer.h"

namespace tallow {

bool TickDue(uint32_t now, uint32_t& last_tick, uint32_t period_ms) {
  // Unsigned subtraction measures the distance across a wrap of the count.
  if (now - last_tick < period_ms) return false;
  last_tick += period_ms;
  if (now - last_tick >= period_ms) last_tick = now;
  return true;
}

}  // namespace tallow
