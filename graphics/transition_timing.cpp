// The speed index table of transitions and the timed crossfade speeds.
#include "graphics/transition_timing.h"

#include <array>

namespace tallow {

namespace {

// Entry i is speed index i as {step, delay_ms, period_ms}. Entry 0 equals entry 8 and the struct
// defaults.
constexpr std::array<TransitionTiming, kMaxTransitionSpeed + 1> kTimings{{
    {4, 8, 20},   {32, 4, 1},   {32, 8, 2},   {32, 12, 3},  {16, 8, 5},  {16, 12, 8},
    {8, 8, 12},   {8, 12, 16},  {4, 8, 20},   {4, 10, 30},  {4, 12, 40}, {2, 8, 60},
    {2, 12, 70},  {1, 8, 80},   {1, 12, 100}, {1, 16, 120}, {1, 20, 140},
}};

}  // namespace

TransitionTiming TransitionTimingFor(int32_t speed_index) {
  // An index outside 0..16 falls back to 0, which keeps the array access in bounds.
  if (speed_index < 0 || speed_index > kMaxTransitionSpeed) speed_index = 0;
  return kTimings[static_cast<size_t>(speed_index)];
}

CrossfadeSpeed TimedCrossfadeSpeed(int effect) {
  if (effect >= 6400) return {1, effect / 256};
  if (effect >= 3200) return {2, effect / 128};
  if (effect >= 1600) return {4, effect / 64};
  // Example: 1000 takes this branch and gives step 8 every 31 ms (1000 / 32 = 31.25, truncated).
  if (effect >= 800) return {8, effect / 32};
  return {16, effect / 16};
}

}  // namespace tallow
