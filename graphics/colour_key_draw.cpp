// The transparent draw with a key colour.
#include "graphics/colour_key_draw.h"

#include <algorithm>

namespace tallow {
namespace {

bool Holds(const Surface& s) {
  // The buffer must hold width × height pixels of three bytes each before any row is read.
  return s.width > 0 && s.height > 0 && s.pixels.size() >= static_cast<size_t>(s.width) * s.height * 3;
}

}  // namespace

Rect DrawColourKeyed(Surface& dst, const Surface& src, Rect piece, int x, int y, uint32_t key_rgb) {
  if (!Holds(src) || !Holds(dst) || piece.Empty()) return {};
  // Work in 64 bits: the script gives the rectangle and the place.
  int64_t left = piece.left, top = piece.top, right = piece.right, bottom = piece.bottom;
  int64_t dx = x, dy = y;
  // Raises `low` to `limit` and moves its paired coordinate by the same amount.
  const auto clip_low = [](int64_t& low, int64_t& target, int64_t limit) {
    if (low < limit) {
      target += limit - low;
      low = limit;
    }
  };
  // A piece left of `src` moves the destination right: left -5 with x 10 becomes left 0, dx 15.
  clip_low(left, dx, 0);
  clip_low(top, dy, 0);
  right = std::min<int64_t>(right, src.width);
  bottom = std::min<int64_t>(bottom, src.height);
  // A negative destination start moves the source start by the same amount instead.
  clip_low(dx, left, 0);
  clip_low(dy, top, 0);
  right = std::min<int64_t>(right, left + dst.width - dx);
  bottom = std::min<int64_t>(bottom, top + dst.height - dy);
  if (right <= left || bottom <= top) return {};

  // Pixels are stored blue, green, red in memory, so the key's low byte is compared with the first
  // byte.
  const uint8_t kb = key_rgb & 0xFF, kg = (key_rgb >> 8) & 0xFF, kr = (key_rgb >> 16) & 0xFF;
  const int w = static_cast<int>(right - left);
  const int h = static_cast<int>(bottom - top);
  for (int row = 0; row < h; ++row) {
    const uint8_t* s = src.Row(static_cast<int>(top) + row) + left * 3;
    uint8_t* d = dst.Row(static_cast<int>(dy) + row) + dx * 3;
    for (int i = 0; i < w; ++i, s += 3, d += 3) {
      if (s[0] == kb && s[1] == kg && s[2] == kr) continue;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  // The whole clipped rectangle, key pixels included.
  return Rect{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dx) + w, static_cast<int>(dy) + h};
}

}  // namespace tallow
