// The frame clock of transitions, fades and the other blocking loops.
#include "graphics/frame_pacer.h"

#include <algorithm>

#include "platform/platform.h"

namespace tallow {

void FramePacer::Start() { start_ = platform_.TickCount(); }

int FramePacer::Wait(int period_ms) {
  platform_.ProcessMessages();
  const uint32_t period = static_cast<uint32_t>(std::max(period_ms, 1));
  const uint32_t elapsed = platform_.TickCount() - start_;
  if (elapsed < period) {
    platform_.Sleep(period - elapsed);
    start_ += period;
    return 1;
  }
  const uint32_t periods = elapsed / period + 1;
  platform_.Sleep(periods * period - elapsed);
  start_ += periods * period;
  return static_cast<int>(std::min<uint32_t>(periods, kMaxPeriods));
}

void WaitUntil(Platform& platform, uint32_t tick) {
  const int32_t left = static_cast<int32_t>(tick - platform.TickCount());
  if (left > 0) platform.Sleep(static_cast<uint32_t>(left));
  platform.ProcessMessages();
}

}  // namespace tallow
