// What the selection tree asks of the engine around it: the window, a sleep,
// the fade back to the scene and the call of the chosen script.
#pragma once

#include <string_view>

#include "graphics/surface.h"

namespace tallow {

/// Every hook has a harmless default, so that a test host overrides only what
/// it looks at. The engine implements them all.
class SelectionTreeHost {
 public:
  virtual ~SelectionTreeHost() = default;
  /// Copies `area` of `picture` to the window at (x, y), clipped to 800 x 600.
  virtual void CopyToWindow(const Surface& /*picture*/, Rect /*area*/, int /*x*/, int /*y*/) {}
  /// Sleeps `ms` milliseconds, the window's messages waiting.
  virtual void Sleep(int /*ms*/) {}
  /// The timed crossfade from `PrevSurface` to `ScreenSurface` (speed 8, 15).
  virtual void CrossfadeToScene() {}
  /// The tree opened: `InteractionMode` 6, `PresentationBusy` 0.
  virtual void TreeOpened() {}
  /// Calls `script` as `call` does, from the line after `seltree`, and goes to
  /// `label` when it is not empty; then `InteractionMode` 0.
  virtual void CallTarget(std::string_view /*script*/, std::string_view /*label*/) {}
  /// The tree closed without a call: `InteractionMode` 0.
  virtual void TreeClosed() {}
  /// A warning for standard error.
  virtual void Warn(std::string_view /*message*/) {}
};

}  // namespace tallow
