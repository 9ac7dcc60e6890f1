// Whole-surface pixel operations over the byte-run blends of pixel_rows.
#include "graphics/pixel_frames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>

namespace tallow {
namespace {

// The area a set of surfaces shares: `rows` rows of `bytes` bytes each, and
// whether every surface is that size so the rows make one unbroken run.
struct SharedArea {
  // The smallest height among the surfaces.
  int rows = 0;
  // The smallest stride, in bytes, among the surfaces.
  size_t bytes = 0;
  // True only when every surface has the first one's width and height.
  bool contiguous = false;
};

// The list must not be empty, as the first surface is dereferenced unchecked. Example: 800 x 600
// and 640 x 480 surfaces give 480 rows of 1920 bytes, not contiguous.
SharedArea AreaOf(std::initializer_list<const Surface*> surfaces) {
  SharedArea area;
  const Surface& first = **surfaces.begin();
  area.rows = first.height;
  area.bytes = first.Stride();
  area.contiguous = true;
  for (const Surface* s : surfaces) {
    area.rows = std::min(area.rows, s->height);
    area.bytes = std::min(area.bytes, s->Stride());
    area.contiguous = area.contiguous && s->width == first.width && s->height == first.height;
  }
  // A surface whose stated size does not match its buffer is left alone.
  for (const Surface* s : surfaces) {
    // The buffer must hold stride x height bytes; one surface that fails this makes the area 0
    // rows of 0 bytes, so every operation on it does nothing.
    const bool sane = s->width >= 0 && s->height >= 0 &&
                      s->pixels.size() >= s->Stride() * static_cast<size_t>(s->height);
    if (!sane) return SharedArea{};
  }
  return area;
}

std::span<const uint8_t> RowBytes(const Surface& s, int y, size_t offset, size_t bytes) {
  return {s.Row(y) + offset, bytes};
}
std::span<uint8_t> RowBytes(Surface& s, int y, size_t offset, size_t bytes) { return {s.Row(y) + offset, bytes}; }

std::span<const uint8_t> AllBytes(const Surface& s, const SharedArea& area) {
  // Treated as one span only when the area is contiguous, where rows x bytes covers each surface's
  // whole picture.
  return {s.pixels.data(), area.bytes * static_cast<size_t>(area.rows)};
}
std::span<uint8_t> AllBytes(Surface& s, const SharedArea& area) {
  return {s.pixels.data(), area.bytes * static_cast<size_t>(area.rows)};
}

// Runs `blend(row span of each surface...)` over the shared area, as one run
// when the surfaces are all the same size.
template <typename Blend>
void ForShared(const SharedArea& area, const Surface& a, Surface& d, Blend blend) {
  // One blend call over the whole buffer instead of one per row.
  if (area.contiguous) return blend(AllBytes(a, area), AllBytes(d, area));
  for (int y = 0; y < area.rows; ++y) blend(RowBytes(a, y, 0, area.bytes), RowBytes(d, y, 0, area.bytes));
}

template <typename Blend>
void ForShared(const SharedArea& area, const Surface& a, const Surface& b, Surface& d, Blend blend) {
  if (area.contiguous) return blend(AllBytes(a, area), AllBytes(b, area), AllBytes(d, area));
  for (int y = 0; y < area.rows; ++y) {
    blend(RowBytes(a, y, 0, area.bytes), RowBytes(b, y, 0, area.bytes), RowBytes(d, y, 0, area.bytes));
  }
}

// The add family works over whole groups of A's rows only.
SharedArea GroupArea(const Surface& a, std::initializer_list<const Surface*> surfaces) {
  SharedArea area = AreaOf(surfaces);
  // A partial group at the end of each row is left untouched, and since the rows then no longer
  // butt together, the area is handled row by row.
  const size_t group_bytes = a.Stride() / kGroupBytes * kGroupBytes;
  if (area.bytes > group_bytes) {
    area.bytes = group_bytes;
    area.contiguous = false;
  }
  return area;
}

}  // namespace

void CrossfadeFrame(const Surface& a, const Surface& b, Surface& d, int w, BlendWeights* shared) {
  // When given, `shared` is set for w before any bytes are blended.
  if (shared) SetBlendWeights(*shared, w);
  ForShared(AreaOf({&a, &b, &d}), a, b, d,
            [w](auto ra, auto rb, auto rd) { CrossfadeBytes(ra, rb, rd, w); });
}

void MaskBlendFrame(const Surface& a, const Surface& b, const Surface& mask, Surface& d) {
  const SharedArea area = AreaOf({&a, &b, &mask, &d});
  if (area.contiguous) {
    MaskBlendPlainBytes(AllBytes(a, area), AllBytes(b, area), AllBytes(d, area), AllBytes(mask, area));
    return;
  }
  for (int y = 0; y < area.rows; ++y) {
    MaskBlendPlainBytes(RowBytes(a, y, 0, area.bytes), RowBytes(b, y, 0, area.bytes),
                        RowBytes(d, y, 0, area.bytes), RowBytes(mask, y, 0, area.bytes));
  }
}

void ScaleFrame(const Surface& a, Surface& d, int v) {
  ForShared(AreaOf({&a, &d}), a, d, [v](auto ra, auto rd) { ScaleBytes(ra, rd, v); });
}

void AddFrames(const Surface& a, const Surface& b, Surface& d) {
  ForShared(GroupArea(a, {&a, &b, &d}), a, b, d, [](auto ra, auto rb, auto rd) { AddBytes(ra, rb, rd); });
}

void AddConstant(const Surface& a, Surface& d, int c) {
  ForShared(GroupArea(a, {&a, &d}), a, d, [c](auto ra, auto rd) { AddConstantBytes(ra, rd, c); });
}

void SubConstant(const Surface& a, Surface& d, int c) {
  ForShared(GroupArea(a, {&a, &d}), a, d, [c](auto ra, auto rd) { SubConstantBytes(ra, rd, c); });
}

void CrossfadeTile(const Surface& prev, const Surface& screen, Surface& blend, int x, int y, int w) {
  const SharedArea area = AreaOf({&prev, &screen, &blend});
  // The shared width in pixels, from the shared byte width.
  const int width = static_cast<int>(area.bytes / 3);
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  // 64-bit sums so an x near the int limit plus the tile width cannot overflow; the tile is
  // clipped to the shared area, and negative x or y clip to 0.
  const int right = static_cast<int>(std::min<int64_t>(int64_t{x} + kCrossfadeTileWidth, width));
  const int bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + kCrossfadeTileHeight, area.rows));
  // A tile wholly outside the area draws nothing.
  if (left >= right || top >= bottom) return;
  const size_t offset = static_cast<size_t>(left) * 3;
  const size_t bytes = static_cast<size_t>(right - left) * 3;
  for (int row = top; row < bottom; ++row) {
    CrossfadeBytes(RowBytes(prev, row, offset, bytes), RowBytes(screen, row, offset, bytes),
                   RowBytes(blend, row, offset, bytes), w);
  }
}

void Mosaic(const Surface& source, Surface& blend, int block) {
  // A block below 1 does nothing.
  if (block < 1) return;
  const SharedArea area = AreaOf({&source, &blend});
  const int width = static_cast<int>(area.bytes / 3);
  // Example: an 800 x 600 area with block 1000 uses block 800, one band with one square, and keeps
  // top + block and left + block within int.
  block = std::min(block, std::max({width, area.rows, 1}));  // one square covers it all; no overflow below
  for (int top = 0; top < area.rows; top += block) {
    // Build the first row of the band, then repeat it down the band.
    uint8_t* first = blend.Row(top);
    // Each square takes the colour of its top-left source pixel.
    const uint8_t* corner_row = source.Row(top);
    for (int left = 0; left < width; left += block) {
      const uint8_t* colour = corner_row + static_cast<size_t>(left) * 3;
      const int right = std::min(left + block, width);
      for (int x = left; x < right; ++x) std::memcpy(first + static_cast<size_t>(x) * 3, colour, 3);
    }
    const int bottom = std::min(top + block, area.rows);
    // The band's other rows are copies of its first row.
    for (int row = top + 1; row < bottom; ++row) std::memcpy(blend.Row(row), first, area.bytes);
  }
}

}  // namespace tallow
