// `scroll`: a picture larger than the screen panned across it, one pixel a
// period, after the first view is revealed with a transition.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "graphics/surface.h"

namespace tallow {

struct FrameEffectContext;

/// The arguments of `scroll`: "name,direction,period,effect" (a missing
/// number is 0).
struct ScrollArguments {
  std::string name;
  int direction = 0;  ///< 0 up from the bottom, 1 right from the left, 2 down from the top, 3 left from the right
  int period_ms = 0;  ///< milliseconds per pixel
  int effect = 0;     ///< the transition that reveals the first view
};
ScrollArguments ParseScrollArguments(std::string_view argument);

/// Where the 800 x 600 view goes over a picture: its top-left corner at
/// step s is (x + dx * s, y + dy * s) for s in 0..distance.
struct ScrollPath {
  int x = 0;
  int y = 0;
  int dx = 0;
  int dy = 0;
  int distance = 0;  ///< pixels to travel; 0 when the picture is no larger than the view

  /// The view at step `step` (clamped to 0..distance).
  Rect View(int step) const;
};

/// The path of `direction` (0..3) over a picture of `width` x `height`
/// pixels (at least 800 x 600); nothing for any other direction.
std::optional<ScrollPath> ScrollPathFor(int direction, int width, int height);

class PictureScroll {
 public:
  explicit PictureScroll(FrameEffectContext& context) : context_(context) {}

  /// Runs `scroll` with its argument. A missing picture or an unknown
  /// direction does nothing. Meanwhile `GameMode` is 7 and the menus are
  /// locked; the view advances by 1 pixel per period (skipping pixels when
  /// late) until the far edge or `EffectAbort`. The last view shown becomes
  /// `ScreenSurface`.
  void Run(std::string_view argument);

 private:
  FrameEffectContext& context_;
};

}  // namespace tallow
