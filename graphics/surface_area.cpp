// Clipped rectangle copies between surfaces.
#include "graphics/surface_area.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tallow {
namespace {

// Rejects empty surfaces and any whose buffer is shorter than width x height pixels, so the row
// pointers below stay inside it.
bool Usable(const Surface& s) {
  return s.width > 0 && s.height > 0 && s.pixels.size() >= s.Stride() * static_cast<size_t>(s.height);
}

}  // namespace

void CopySurfaceArea(const Surface& src, Rect area, Surface& dst, int dx, int dy) {
  if (!Usable(src) || !Usable(dst)) return;
  // 64 bits: script coordinates may be anywhere.
  int64_t sx = area.left, sy = area.top, x = dx, y = dy;
  int64_t w = int64_t{area.right} - area.left, h = int64_t{area.bottom} - area.top;
  // Moves the start right by however far the source or the destination begins left of 0. For
  // example, sx -5 and x 10 give a cut of 5: sx 0, x 15, and w shrinks by 5.
  const int64_t cut_x = std::max({int64_t{0}, -sx, -x});
  const int64_t cut_y = std::max({int64_t{0}, -sy, -y});
  sx += cut_x, x += cut_x, w -= cut_x;
  sy += cut_y, y += cut_y, h -= cut_y;
  // Then limits the width by whichever right edge, of the source or the destination, comes first.
  w = std::min({w, int64_t{src.width} - sx, int64_t{dst.width} - x});
  h = std::min({h, int64_t{src.height} - sy, int64_t{dst.height} - y});
  if (w <= 0 || h <= 0) return;
  for (int64_t r = 0; r < h; ++r) {
    // memmove still copies correctly when src and dst are one surface with overlapping rows.
    std::memmove(dst.Row(static_cast<int>(y + r)) + x * 3, src.Row(static_cast<int>(sy + r)) + sx * 3,
                 static_cast<size_t>(w) * 3);
  }
}

void SaveSurfaceArea(const Surface& src, int x, int y, int width, int height, Surface& out) {
  // Resize leaves out black, so the parts the copy does not reach stay black.
  out.Resize(std::max(width, 0), std::max(height, 0));
  // Adds x + width in 64 bits and clamps the result into int range before it becomes the
  // rectangle's right edge.
  CopySurfaceArea(src, Rect{x, y, static_cast<int>(std::clamp<int64_t>(int64_t{x} + width, INT32_MIN, INT32_MAX)),
                            static_cast<int>(std::clamp<int64_t>(int64_t{y} + height, INT32_MIN, INT32_MAX))},
                  out, 0, 0);
}

}  // namespace tallow
