// `efxanim`: numbered pictures, each a colour half and a mask half, played
// over the screen one period apiece.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"

namespace tallow {

struct FrameEffectContext;

/// What an `efxanim` argument "name[,period[,i0,i1,...]]" asks for.
struct OverlayAnimationPlan {
  std::string name;
  int period_ms = 50;      ///< absent, empty or below 1: 50
  std::vector<int> frames; ///< the listed numbers up to the first empty field or one outside 0..99; 0..99 when none is listed
};
OverlayAnimationPlan ParseOverlayAnimation(std::string_view argument);

/// The picture name of frame `k`: the name, "_" and k in three digits.
std::string OverlayFrameName(std::string_view name, int k);

/// Blends `picture` (colour in its left half, mask in its right half) over
/// `screen` into `dest` (made a copy of `screen` first), from the top-left
/// corner; what the picture does not cover stays the screen.
void BlendOverlayFrame(const Surface& picture, const Surface& screen, Surface& dest);

class OverlayAnimationPlayer {
 public:
  explicit OverlayAnimationPlayer(FrameEffectContext& context) : context_(context) {}

  /// Runs `efxanim`: for each frame number in turn, loads its picture,
  /// shows it over `ScreenSurface` (through `BlendSurface`) and waits a
  /// period, skipping frames when late. Stops at the first missing
  /// picture; ends showing `ScreenSurface`. Only a closing window cuts it
  /// short.
  void Run(std::string_view argument);

 private:
  FrameEffectContext& context_;
};

}  // namespace tallow
