// `sprmv`: the sprites of the current set glide from their points to new
// ones over a number of 30 ms frames each.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tallow {

struct FrameEffectContext;

/// Where one sprite goes: target centre x and top y, in `frames` frames
/// (0 or less: it stays).
struct GlideTarget {
  int x = 0;
  int y = 0;
  int frames = 0;
};

/// The glide targets of a `sprmv` argument: comma-separated numbers in
/// groups of four (x, y, frames, unused), one group per sprite in position
/// order. A last empty field (a trailing comma) is not a number. Nothing
/// when the count is not a multiple of 4 or is 0.
std::optional<std::vector<GlideTarget>> ParseGlideTargets(std::string_view argument);

/// The coordinate at frame `f` of a glide of `frames` frames from `start`
/// to `target`: start + (target - start) x f / frames (rounded toward 0)
/// while f < frames, the target from then on; `start` for frames <= 0.
int GlideCoordinate(int start, int target, int f, int frames);

/// The sprite point (0..9, S080 + k / S090 + k) of `position` in a set of
/// `count` sprites; -1 when that layout has no such position.
int SpritePoint(int count, int position);

class SpriteGlide {
 public:
  explicit SpriteGlide(FrameEffectContext& context) : context_(context) {}

  /// Runs `sprmv` with its argument (not "INIT"): closes the message
  /// window, reloads the sprite set, then every 30 ms composes the scene
  /// with the sprites at their glide positions until each has arrived
  /// (skipping frames when late). `EffectAbort` puts them at their targets
  /// at once and sets `EffectInterrupted`. The points S080..S099 keep the
  /// end positions; `ScreenSurface` becomes the scene without the window.
  void Run(std::string_view argument);

 private:
  FrameEffectContext& context_;
};

}  // namespace tallow
