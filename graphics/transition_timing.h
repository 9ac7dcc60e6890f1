// The timing of scene transitions: the speed index table (fade step, fade
// delay, frame period) and the step and delay of timed crossfades.
#pragma once

#include <cstdint>

#include "graphics/pixel_fades.h"

namespace tallow {

/// The three timing values a speed index selects.
struct TransitionTiming {
  int step = 4;       ///< s: weight increment of a fade step
  int delay_ms = 8;   ///< d: milliseconds per fade step
  int period_ms = 20; ///< p: milliseconds per frame of the geometric effects
};

/// The highest speed index; the index lives in S016.
inline constexpr int kMaxTransitionSpeed = 16;

/// The timing of speed index 0..16; any other index counts as 0.
TransitionTiming TransitionTimingFor(int32_t speed_index);

/// The first effect number that is a timed crossfade of about that many
/// milliseconds.
inline constexpr int kTimedCrossfadeFirst = 128;

/// (step, delay) of the timed crossfade `effect` (128 or more): (1, e/256)
/// from 6400, (2, e/128) from 3200, (4, e/64) from 1600, (8, e/32) from 800,
/// else (16, e/16). So 130 gives (16, 8) and 6400 gives (1, 25).
CrossfadeSpeed TimedCrossfadeSpeed(int effect);

}  // namespace tallow
