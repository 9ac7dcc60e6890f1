// The flags every blocking effect holds while it runs: busy, running, and a
// fresh abort request; restored as they were when the effect ends.
#pragma once

#include <cstdint>

#include "graphics/presentation_flags.h"

namespace tallow {

/// Sets `PresentationBusy` and `EffectRunning` and clears `EffectAbort` for
/// the life of the scope; on leaving, busy and running go back to what they
/// were (an effect may run inside a screen that is busy itself). The abort
/// request is left as the player set it, so the command can tell.
class EffectBusy {
 public:
  explicit EffectBusy(PresentationFlags& flags)
      : flags_(flags), busy_before_(flags.PresentationBusy), running_before_(flags.EffectRunning) {
    flags_.EffectAbort = 0;
    Renew();
  }
  ~EffectBusy() {
    flags_.PresentationBusy = busy_before_;
    flags_.EffectRunning = running_before_;
  }
  EffectBusy(const EffectBusy&) = delete;
  EffectBusy& operator=(const EffectBusy&) = delete;

  /// Sets both flags again: a transition run inside the effect clears them
  /// when it ends.
  void Renew() {
    flags_.PresentationBusy = 1;
    flags_.EffectRunning = true;
  }

 private:
  PresentationFlags& flags_;
  int32_t busy_before_;
  bool running_before_;
};

/// `EffectAbort` when the window is closing: every effect stops for it.
inline constexpr int32_t kAbortWindowClosing = 2;

}  // namespace tallow
