#include "platform/window_place.h"

#include <algorithm>

namespace tallow {

namespace {

constexpr int kGrabWidth = 64;
constexpr int kGrabHeight = 32;

// The length of the overlap of [a, a + a_len) and [b, b + b_len), in 64 bits
// so that no stored number can overflow it.
long long Overlap(long long a, long long a_len, long long b, long long b_len) {
  return std::max(0LL, std::min(a + a_len, b + b_len) - std::max(a, b));
}

}  // namespace

bool TitleAreaOnDisplays(const WindowGeometry& geometry, std::span<const DisplayBounds> displays) {
  if (geometry.width <= 0 || geometry.height <= 0) return false;
  const long long need_x = std::min(geometry.width, kGrabWidth);
  const long long need_y = std::min(geometry.height, kGrabHeight);
  for (const DisplayBounds& d : displays) {
    if (Overlap(geometry.left, geometry.width, d.x, d.width) >= need_x &&
        Overlap(geometry.top, need_y, d.y, d.height) >= need_y) {
      return true;
    }
  }
  return false;
}

}  // namespace tallow
