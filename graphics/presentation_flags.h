// The flags a blocking presentation loop shares with the frame loop and the
// input handlers: busy, an effect running, the request to end it early.
#pragma once

#include <cstdint>

namespace tallow {

struct PresentationFlags {
  /// Set while a transition runs (some screens count it up and down).
  bool EffectRunning = false;
  /// Non-zero asks the running effect to finish now: 1 a click, 2 the window
  /// is closing. A transition clears it when it starts and leaves it set
  /// when it ends, so the command that ran it can tell what happened.
  int32_t EffectAbort = 0;
  /// Non-zero while a blocking presentation loop or screen runs.
  int32_t PresentationBusy = 0;
  /// Set by an effect that a click cut short, so the click handling knows
  /// the click was used up; cleared when a transition starts.
  bool EffectInterrupted = false;
};

}  // namespace tallow
