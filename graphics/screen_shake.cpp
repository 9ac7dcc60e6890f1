// The screen shake's offsets and the placement of a shifted frame.
#include "graphics/screen_shake.h"

#include <algorithm>

namespace tallow {

ShakeStep ShakeOffset(int type, int a, uint32_t random_bits) {
  const int signed_a = (a & 2) != 0 ? a : -a;
  switch (type) {
    case 0:
      return {0, signed_a};
    case 1:
      return {signed_a, 0};
    case 2: {
      static constexpr std::array<ShakeStep, 8> kDirections{{
          {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
      }};
      const ShakeStep unit = kDirections[random_bits & 7];
      return {unit.dx * a, unit.dy * a};
    }
    default:
      return {};
  }
}

ShiftedFrame ShiftFrame(int width, int height, int dx, int dy) {
  ShiftedFrame out;
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Clamping keeps the arithmetic below in range for any offsets.
  dx = std::clamp(dx, -width, width);
  dy = std::clamp(dy, -height, height);
  out.source = Rect{std::max(-dx, 0), std::max(-dy, 0), width - std::max(dx, 0), height - std::max(dy, 0)};
  out.x = std::max(dx, 0);
  out.y = std::max(dy, 0);
  // The rows above or below the picture span the whole width; the columns
  // beside it only the rows the picture covers.
  const Rect rows = dy >= 0 ? Rect{0, 0, width, dy} : Rect{0, height + dy, width, height};
  const int top = std::max(dy, 0);
  const int bottom = height + std::min(dy, 0);
  const Rect columns = dx >= 0 ? Rect{0, top, dx, bottom} : Rect{width + dx, top, width, bottom};
  out.strips = {rows, columns};
  return out;
}

}  // namespace tallow
