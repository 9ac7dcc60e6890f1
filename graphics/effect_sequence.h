// `effect`: plays a named flash, negative and shake sequence of the
// "effect" definition script on the window.
#pragma once

#include <string_view>

#include "graphics/surface.h"

namespace tallow {

struct FrameEffectContext;

/// Every byte of `source` inverted into `dest` (resized to match).
void InvertFrame(const Surface& source, Surface& dest);

class EffectSequencePlayer {
 public:
  explicit EffectSequencePlayer(FrameEffectContext& context) : context_(context) {}

  /// Runs `effect NAME`: loads the definition script, reads the block and
  /// plays its steps, each followed by a paced wait of its duration. The
  /// negative frame is made in `BlendSurface` at the first negative step
  /// and again after a tint step (which draws into it too). Ends showing
  /// `ScreenSurface` with the window where it started. A missing script or
  /// block does nothing; lines not understood are reported on standard
  /// error. Only a closing window cuts the sequence short.
  void Run(std::string_view name);

 private:
  FrameEffectContext& context_;
  Surface colour_;  ///< the solid colour of fill and tint steps
};

}  // namespace tallow
