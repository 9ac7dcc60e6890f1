// Frame pacing on the machine's millisecond clock for the blocking presentation loops:
// whole periods with frame skipping, and waiting for a given tick.
#pragma once

#include <cstdint>

namespace tallow {

class FrameClock;

/// A fixed-period frame clock. Effects multiply their per-frame advance by
/// what `Wait` returns, so a slow machine skips frames instead of running slow.
class FramePacer {
 public:
  explicit FramePacer(FrameClock& clock) : clock_(clock) {}

  /// Takes the current tick count as the start of the first period.
  void Start();

  /// Lets the window process its pending messages, then sleeps to the end of
  /// the current period of `period_ms` milliseconds (a period below 1 counts
  /// as 1) and returns how many whole periods that was: 1 when the frame
  /// took less than a period, n = elapsed / period + 1 otherwise (at most
  /// kMaxPeriods, so callers can multiply it safely; the clock itself still
  /// advances by every period that passed).
  int Wait(int period_ms);

  static constexpr int kMaxPeriods = 1 << 16;

 private:
  FrameClock& clock_;
  uint32_t start_ = 0;
};

/// Sleeps until the clock's tick count reaches `tick` (no sleep when it
/// already has; ticks wrap like a 32-bit counter), then lets the window
/// process its pending messages.
void WaitUntil(FrameClock& clock, uint32_t tick);

}  // namespace tallow
