// What the timed notice asks of the engine around it: the window picture,
// the frame pacer, a plain sleep and the menus.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

namespace tallow {

/// Every hook has a harmless default, so that a test host overrides only what
/// it looks at. The engine implements them all.
class TimedMessageHost {
 public:
  virtual ~TimedMessageHost() = default;
  /// Copies the window's 800 x 600 picture into `out` (resized to fit).
  virtual void ReadWindow(Surface& /*out*/) {}
  /// Copies `area` of `picture` to the window's picture at (x, y).
  virtual void CopyToWindow(const Surface& /*picture*/, Rect /*area*/, int /*x*/, int /*y*/) {}
  /// Starts the frame pacer: the current tick begins the first period.
  virtual void StartPacing() {}
  /// Lets the window process its messages, then sleeps to the end of the
  /// current period of `period_ms` milliseconds; returns the whole periods
  /// that passed (1 on time, more on a slow machine).
  virtual int WaitPeriods(int /*period_ms*/) { return 1; }
  /// Blocks for `ms` milliseconds.
  virtual void Sleep(uint32_t /*ms*/) {}
  /// Sets or clears `MenusLocked` and brings the menus in line with it.
  virtual void LockMenus(bool /*locked*/) {}
};

}  // namespace tallow
