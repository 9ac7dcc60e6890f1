// The masked picture draws, over the row blends of pixel_rows.
#include "graphics/pixel_masked_draw.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "graphics/pixel_rows.h"

namespace tallow {
namespace {

// A clipped draw: w x h pixels from source (sx, sy) to destination (dx, dy).
struct DrawArea {
  int dx = 0;
  int dy = 0;
  int sx = 0;
  int sy = 0;
  int w = 0;
  int h = 0;
};

// Whether the surface's buffer holds what its size says; anything else is
// drawn from or into as if it were empty.
bool Usable(const Surface& s) {
  return s.width >= 0 && s.height >= 0 && s.pixels.size() >= s.Stride() * static_cast<size_t>(s.height);
}

// The clipping of the clipped draws. Returns false when nothing is drawn.
bool Clip(const Surface& d, int w, int h, int x, int y, DrawArea& area) {
  area = DrawArea{x, y, 0, 0, w, h};
  if (x < 0) {
    area.w = static_cast<int>(std::max<int64_t>(int64_t{w} + x, 0));
    area.sx = static_cast<int>(std::min<int64_t>(-int64_t{x}, w));
    area.dx = 0;
  }
  if (y < 0) {
    area.h = static_cast<int>(std::max<int64_t>(int64_t{h} + y, 0));
    area.sy = static_cast<int>(std::min<int64_t>(-int64_t{y}, h));
    area.dy = 0;
  }
  if (area.dx >= d.width || area.dy >= d.height || area.w <= 0 || area.h <= 0) return false;
  area.w = std::min(area.w, d.width - area.dx);
  area.h = std::min(area.h, d.height - area.dy);
  return true;
}

std::span<const uint8_t> Pixels(const Surface& s, int x, int y, int count) {
  return {s.Row(y) + static_cast<size_t>(x) * 3, static_cast<size_t>(count) * 3};
}
std::span<uint8_t> Pixels(Surface& s, int x, int y, int count) {
  return {s.Row(y) + static_cast<size_t>(x) * 3, static_cast<size_t>(count) * 3};
}

// One row of a clipped draw: whole 8-pixel blocks with the zero-group rule,
// then the last w mod 8 pixels byte by byte.
void BlendClippedRow(std::span<uint8_t> d, std::span<const uint8_t> colour, std::span<const uint8_t> mask, int w) {
  const int blocks = w >> 3;
  MaskBlendRow(d, colour, d, mask, blocks * 3);
  const size_t done = static_cast<size_t>(blocks) * 8 * 3;
  MaskBlendPlainBytes(d.subspan(done), colour.subspan(done), d.subspan(done), mask.subspan(done));
}

}  // namespace

void DrawMasked(Surface& d, const Surface& colour, const Surface& mask, int x, int y) {
  if (!Usable(d) || !Usable(colour) || !Usable(mask)) return;
  DrawArea area;
  const int w = std::min(colour.width, mask.width);
  const int h = std::min(colour.height, mask.height);
  if (!Clip(d, w, h, x, y, area)) return;
  for (int r = 0; r < area.h; ++r) {
    BlendClippedRow(Pixels(d, area.dx, area.dy + r, area.w), Pixels(colour, area.sx, area.sy + r, area.w),
                    Pixels(mask, area.sx, area.sy + r, area.w), area.w);
  }
}

void DrawMaskedSideBySide(Surface& d, int x, int y, const Surface& picture) {
  if (!Usable(d) || !Usable(picture)) return;
  const int half = picture.width / 2;
  DrawArea area;
  if (!Clip(d, half, picture.height, x, y, area)) return;
  for (int r = 0; r < area.h; ++r) {
    const int row = area.sy + r;
    BlendClippedRow(Pixels(d, area.dx, area.dy + r, area.w), Pixels(picture, area.sx, row, area.w),
                    Pixels(picture, area.sx + half, row, area.w), area.w);
  }
}

bool DrawMaskedStacked(Surface& d, int x, int y, const Surface& picture) {
  if (!Usable(d) || !Usable(picture)) return false;
  const int w = picture.width;
  const int h = picture.height / 2;
  if (x < 0 || y < 0 || int64_t{x} + w > d.width || int64_t{y} + h > d.height) return false;
  const int groups = static_cast<int>(static_cast<int64_t>(w) * 3 / 8);
  for (int r = 0; r < h; ++r) {
    std::span<uint8_t> row = Pixels(d, x, y + r, w);
    MaskBlendRow(row, Pixels(picture, 0, r, w), row, Pixels(picture, 0, r + h, w), groups);
  }
  return true;
}

}  // namespace tallow
