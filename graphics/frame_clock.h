// What the blocking presentation loops (transitions, effects) need from the
// machine: a millisecond clock, sleeping, showing a frame and pumping events.
#pragma once

#include <cstdint>

#include "graphics/picture_output.h"

namespace tallow {

class FrameClock : public PictureOutput {
 public:
  /// Milliseconds since an arbitrary start; wraps like a 32-bit tick count.
  virtual uint32_t TickCount() = 0;
  /// Blocks the calling thread for `ms` milliseconds; events wait meanwhile.
  virtual void Sleep(uint32_t ms) = 0;
  /// Dispatches pending input, fires the periodic timer when due and shows
  /// what CopyToWindow changed. Never blocks.
  virtual void ProcessMessages() = 0;
  /// True once the host wants the program to end without asking (the run
  /// time is over, a quit signal arrived): a loop that waits on this clock
  /// stops at its next look. The default never asks.
  virtual bool HostQuit() { return false; }
};

}  // namespace tallow
