// The click-wait icon's frame choice and composition.
#include "text/click_wait_icon.h"

#include <algorithm>
#include <span>

#include "graphics/pixel_rows.h"
#include "graphics/surface_copy.h"

namespace tallow {

int ClickWaitFrame(uint32_t counter, int timing, int patterns) {
  if (patterns < 1) return 0;
  // The shift is held to 0..31 because shifting a uint32_t by 32 or more is undefined. For
  // example, counter 100, timing 3 and 4 patterns give 12 % 4 = frame 0.
  const uint32_t shifted = counter >> std::clamp(timing, 0, 31);
  return static_cast<int>(shifted % static_cast<uint32_t>(patterns));
}

void ComposeClickWait(const Surface& screen, int x, int y, const Surface& icons, int frame, Surface& work) {
  if (!SurfaceUsable(work)) return;
  // Cleared first, so any part of the area that lies outside the screen stays black after
  // CopyRect.
  std::fill(work.pixels.begin(), work.pixels.end(), 0);
  CopyRect(screen, Rect{x, y, x + work.width, y + work.height}, work, 0, 0);
  if (!SurfaceUsable(icons) || frame < 0) return;
  // The frame's left column in the strip of frames, computed in 64 bits to avoid overflow.
  const int64_t left = int64_t{frame} * work.width;
  if (left >= icons.width) return;
  const size_t offset = static_cast<size_t>(left) * 3;
  const size_t bytes = icons.Stride() - offset;
  const int groups = work.width * 3 / static_cast<int>(kGroupBytes);
  // Rows are limited so that mask row work.height + r stays inside the icon picture.
  const int rows = std::min(work.height, icons.height - work.height);
  for (int r = 0; r < rows; ++r) {
    const std::span<uint8_t> d(work.Row(r), work.Stride());
    const std::span<const uint8_t> colour(icons.Row(r) + offset, bytes);
    const std::span<const uint8_t> mask(icons.Row(work.height + r) + offset, bytes);
    // Blends in place, with the work row as both the base and the output.
    MaskBlendRow(d, colour, d, mask, groups);
  }
}

}  // namespace tallow
