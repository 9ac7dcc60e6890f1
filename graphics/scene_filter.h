// The colour filters of the scene: darken, sepia, grey and a half turn.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

namespace tallow {

/// Scene filter modes (system variable S011).
enum SceneFilterMode : int32_t {
  kFilterNone = 0,
  kFilterDarken = 1,
  kFilterSepia = 2,
  kFilterGrey = 3,
  kFilterRotate = 4,
};

/// Applies filter `mode` to every pixel of `scene`: 1 every byte b becomes
/// (level x b) >> 4 with level (S013) clamped to 0..16; 2 sepia, g = (B + G +
/// R) / 3, then R = g, G = 3g >> 2, B = g >> 2; 3 grey, B = G = R = g; 4 the
/// picture turned by 180 degrees. Any other mode leaves it unchanged.
void ApplySceneFilter(Surface& scene, int32_t mode, int32_t level);

}  // namespace tallow
