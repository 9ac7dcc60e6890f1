// The frame clock of transitions, fades and the other blocking loops.
#include "graphics/frame_pacer.h"
#include "graphics/frame_clock.h"

#include <algorithm>


namespace tallow {

// Pairs with Wait: each call measures from the tick stored here, so the first period runs from
// this moment.
void FramePacer::Start() { start_ = clock_.TickCount(); }

int FramePacer::Wait(int period_ms) {
  clock_.ProcessMessages();
  const uint32_t period = static_cast<uint32_t>(std::max(period_ms, 1));
  const uint32_t elapsed = clock_.TickCount() - start_;
  if (elapsed < period) {
    clock_.Sleep(period - elapsed);
    start_ += period;
    return 1;
  }
  // Keeps the period grid: with a period of 40 and 95 ms elapsed, periods is 3, the sleep lasts
  // 120 - 95 = 25 ms and the start moves on 120.
  const uint32_t periods = elapsed / period + 1;
  clock_.Sleep(periods * period - elapsed);
  start_ += periods * period;
  return static_cast<int>(std::min<uint32_t>(periods, kMaxPeriods));
}

void WaitUntil(FrameClock& clock, uint32_t tick) {
  // The signed difference keeps the sleep right across the counter's wrap.
  const int32_t left = static_cast<int32_t>(tick - clock.TickCount());
  if (left > 0) clock.Sleep(static_cast<uint32_t>(left));
  clock.ProcessMessages();
}

}  // namespace tallow
