// Clipped rectangle copies between surfaces.
#include "graphics/surface_copy.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace tallow {

// A surface fails when either side is 0 or less or its buffer is shorter than width x height
// pixels. CopyRect then copies nothing.
bool SurfaceUsable(const Surface& s) {
  return s.width > 0 && s.height > 0 && s.pixels.size() >= s.Stride() * static_cast<size_t>(s.height);
}

void CopyRect(const Surface& src, Rect area, Surface& dst, int dx, int dy) {
  if (!SurfaceUsable(src) || !SurfaceUsable(dst)) return;
  // Work in 64 bits: the rectangle may come from layout values of any size.
  int64_t sx = area.left, sy = area.top, x = dx, y = dy;
  int64_t w = int64_t{area.right} - area.left, h = int64_t{area.bottom} - area.top;
  // If either the source or the destination starts above or left of 0, the offset is the larger of
  // the two overhangs. It is applied to both, so they stay aligned.
  const int64_t shift_x = std::max({int64_t{0}, -sx, -x});
  const int64_t shift_y = std::max({int64_t{0}, -sy, -y});
  sx += shift_x, x += shift_x, w -= shift_x;
  sy += shift_y, y += shift_y, h -= shift_y;
  // A source 800 wide with sx 700 and an area 200 wide gives w = 100.
  w = std::min({w, int64_t{src.width} - sx, int64_t{dst.width} - x});
  h = std::min({h, int64_t{src.height} - sy, int64_t{dst.height} - y});
  // This is also reached when the area is empty, inverted or entirely outside one of the surfaces.
  if (w <= 0 || h <= 0) return;
  for (int64_t r = 0; r < h; ++r) {
    // memmove is used because src and dst may be the same surface.
    std::memmove(dst.Row(static_cast<int>(y + r)) + x * 3, src.Row(static_cast<int>(sy + r)) + sx * 3,
                 static_cast<size_t>(w) * 3);
  }
}

void SaveSurfaceArea(const Surface& src, int x, int y, int width, int height, Surface& out) {
  // out is black after Resize, so whatever lies outside src stays black.
  out.Resize(std::max(width, 0), std::max(height, 0));
  CopyRect(src, Rect{x, y, static_cast<int>(std::clamp<int64_t>(int64_t{x} + width, INT32_MIN, INT32_MAX)),
                     static_cast<int>(std::clamp<int64_t>(int64_t{y} + height, INT32_MIN, INT32_MAX))},
           out, 0, 0);
}

// When the sizes differ, the whole surface is assigned, width and height included. Otherwise only
// the pixel buffer is, since the size fields already match.
void CopySurface(const Surface& src, Surface& dst) {
  if (dst.width != src.width || dst.height != src.height) {
    dst = src;
    return;
  }
  dst.pixels = src.pixels;
}

}  // namespace tallow
