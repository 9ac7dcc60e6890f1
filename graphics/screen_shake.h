// The screen shake's geometry: the offset of each step by shake type, and
// where a shifted frame lands in the window with the black strips it uncovers.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/surface.h"

namespace tallow {

struct ShakeStep {
  int dx = 0;
  int dy = 0;
};

/// The offset of one shake step at amplitude `a` (pixels). Type 0 shakes
/// vertically, type 1 horizontally, both +a when bit 1 of a is set and -a
/// otherwise; type 2 goes one of eight directions picked by the low three
/// bits of `random_bits`: 0 up, 1 up-right, 2 right, 3 down-right, 4 down,
/// 5 down-left, 6 left, 7 up-left (y grows downwards). Any other type: (0, 0).
ShakeStep ShakeOffset(int type, int a, uint32_t random_bits);

/// A frame of `width` x `height` drawn into a window of the same size,
/// moved by (dx, dy): the part of the frame that stays visible (`source`,
/// drawn at (x, y)), and the strips it leaves uncovered (`strips`, to be
/// filled black; either may be empty). Offsets beyond the frame's size
/// leave nothing visible and the whole window as a strip.
struct ShiftedFrame {
  Rect source;
  int x = 0;
  int y = 0;
  std::array<Rect, 2> strips{};
};

ShiftedFrame ShiftFrame(int width, int height, int dx, int dy);

}  // namespace tallow
