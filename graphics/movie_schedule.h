// The movie player's pure timing: where the next frame lies after lag
// counting, and which skipped frames rebuild the picture at a resync frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/anim_entry.h"

namespace tallow {

/// What follows the frame at `pos`: the next position, how many frames were
/// skipped to get there (the lag) and how long to sleep first.
struct MovieStep {
  uint64_t next_pos = 0;
  uint64_t lag = 0;        ///< frames passed over; 0 when on time
  uint32_t sleep_ms = 0;   ///< rounded up, so a frame is never shown early
};

/// The step after showing frame `pos` when `elapsed_us` microseconds have
/// passed since the movie started and a frame lasts `period_us` (at least
/// 1; see AnimPeriodMicroseconds). With t = elapsed - pos x period: more
/// than one period late, lag = t / period frames are skipped and the sleep
/// runs to the start of the next frame due; otherwise the sleep runs to the
/// start of frame pos + 1 (longer when the frame came early).
MovieStep NextMovieStep(uint64_t pos, uint64_t elapsed_us, uint64_t period_us);

/// The frames that rebuild the picture at a resync frame `pos` after `lag`
/// skipped frames: the nearest key frame among pos - 1 down to pos - lag,
/// then every partial frame after it up to pos - 1, in order. Empty when
/// no key frame was skipped (the picture then waits for the next key frame)
/// or `pos` lies past the table.
std::vector<size_t> ResyncFrames(std::span<const AnimFrame> frames, size_t pos, uint64_t lag);

}  // namespace tallow
