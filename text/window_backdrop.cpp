// The window backdrop blend and the window picture's tint.
#include "text/window_backdrop.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/pixel_rows.h"
#include "graphics/surface_copy.h"

namespace tallow {
namespace {

std::span<const uint8_t> RowSpan(const Surface& s, int row) { return {s.Row(row), s.Stride()}; }
std::span<uint8_t> RowSpan(Surface& s, int row) { return {s.Row(row), s.Stride()}; }

}  // namespace

bool BlendWindowBackdrop(const Surface& scene, int x, int y, const Surface& window_picture, Surface& backdrop) {
  // An unusable backdrop leaves nothing to build, and the call reports success.
  if (!SurfaceUsable(backdrop)) return true;
  // Zeroing first leaves black wherever the copied rectangle falls outside the scene.
  std::fill(backdrop.pixels.begin(), backdrop.pixels.end(), 0);
  CopyRect(scene, Rect{x, y, x + backdrop.width, y + backdrop.height}, backdrop, 0, 0);
  const int w = backdrop.width, h = backdrop.height;
  // The picture is expected to hold two stacked halves of the backdrop's size: rows 0..h-1 and
  // rows h..2h-1.
  const bool fits = SurfaceUsable(window_picture) && window_picture.width >= w && window_picture.height >= 2 * h;
  // Without a picture the backdrop stays a plain copy of the scene, and the call reports that it
  // does not fit.
  if (!SurfaceUsable(window_picture)) return false;
  // Only whole groups are blended; any bytes of a row past the last group are left as copied.
  const int groups = w * 3 / static_cast<int>(kGroupBytes);
  // A picture shorter than 2h blends only as many rows as its second half has, and the call
  // returns false.
  const int rows = std::min(h, window_picture.height - h);
  for (int r = 0; r < rows; ++r) {
    const std::span<uint8_t> d = RowSpan(backdrop, r);
    // The backdrop row is both the destination and one source; row r of the picture is the other
    // source, and row h + r takes the place the tint mask takes below.
    MaskBlendRow(d, RowSpan(window_picture, r), d, RowSpan(window_picture, h + r), groups);
  }
  return fits;
}

void TintWindowPicture(Surface& window_picture, const Surface& tint_mask, int half, bool tint_colour, Bgr colour,
                       bool tint_alpha, int alpha) {
  if (!SurfaceUsable(window_picture) || !SurfaceUsable(tint_mask) || half <= 0) return;
  const int groups = window_picture.width * 3 / static_cast<int>(kGroupBytes);
  // Alpha is clamped to 0..255 before it fills the grey row.
  const auto grey = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
  std::vector<uint8_t> solid(window_picture.Stride());
  // The solid row repeats the colour in surface byte order, blue first.
  for (size_t i = 0; i + 2 < solid.size(); i += 3) {
    solid[i] = colour.b;
    solid[i + 1] = colour.g;
    solid[i + 2] = colour.r;
  }
  const std::vector<uint8_t> grey_row(window_picture.Stride(), grey);
  const int rows = std::min(half, tint_mask.height);
  for (int r = 0; r < rows; ++r) {
    const std::span<const uint8_t> mask = RowSpan(tint_mask, r);
    // Mask row r tints picture row r with the colour and row half + r with the grey; each row is
    // checked against the picture height, so a short picture is only partly tinted.
    if (tint_colour && r < window_picture.height) {
      const std::span<uint8_t> d = RowSpan(window_picture, r);
      MaskBlendRow(d, solid, d, mask, groups);
    }
    if (tint_alpha && half + r < window_picture.height) {
      const std::span<uint8_t> d = RowSpan(window_picture, half + r);
      MaskBlendRow(d, grey_row, d, mask, groups);
    }
  }
}

}  // namespace tallow
