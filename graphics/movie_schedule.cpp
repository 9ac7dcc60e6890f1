// Lag counting and the walk back over skipped frames of the movie player.
#include "graphics/movie_schedule.h"

#include <algorithm>

namespace tallow {

MovieStep NextMovieStep(uint64_t pos, uint64_t elapsed_us, uint64_t period_us) {
  period_us = std::max<uint64_t>(period_us, 1);
  const uint64_t due_us = pos * period_us;
  MovieStep step;
  uint64_t sleep_us = 0;
  if (elapsed_us > due_us + period_us) {
    const uint64_t late = elapsed_us - due_us;
    step.lag = late / period_us;
    sleep_us = period_us - late % period_us;
    step.next_pos = pos + step.lag + 1;
  } else {
    // On time, or early: sleep to the start of the next frame.
    sleep_us = due_us + period_us - elapsed_us;
    step.next_pos = pos + 1;
  }
  step.sleep_ms = static_cast<uint32_t>(std::min<uint64_t>((sleep_us + 999) / 1000, UINT32_MAX));
  return step;
}

std::vector<size_t> ResyncFrames(std::span<const AnimFrame> frames, size_t pos, uint64_t lag) {
  std::vector<size_t> plan;
  if (pos > frames.size() || pos == 0) return plan;
  const size_t first = lag >= pos ? 0 : pos - static_cast<size_t>(lag);
  size_t key = pos;
  for (size_t i = pos; i-- > first;) {
    if (frames[i].type == static_cast<uint16_t>(AnimFrameType::kKey)) {
      key = i;
      break;
    }
  }
  if (key == pos) return plan;
  plan.push_back(key);
  for (size_t i = key + 1; i < pos; ++i) {
    if (frames[i].type == static_cast<uint16_t>(AnimFrameType::kPartial)) plan.push_back(i);
  }
  return plan;
}

}  // namespace tallow
