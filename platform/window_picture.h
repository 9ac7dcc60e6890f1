// The window's 800 x 600 picture as a platform keeps it in memory, with the
// area changed since it was last sent to the display.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

namespace tallow {

/// Clips the copy of rectangle `src` of a `src_width` x `src_height` picture
/// to (dst_x, dst_y) of a `dst_width` x `dst_height` picture. Returns the part
/// of `src` that lands inside both pictures and moves (dst_x, dst_y) along
/// with it; an empty rectangle when nothing is copied. Safe for any values,
/// the int extremes included.
Rect ClipCopy(Rect src, int src_width, int src_height, int& dst_x, int& dst_y, int dst_width,
              int dst_height);

/// The smallest rectangle holding both; an empty one does not count.
Rect UnionRect(const Rect& a, const Rect& b);

class WindowPicture {
 public:
  /// An 800 x 600 black picture, the same as the display shows at first.
  WindowPicture();

  /// Copies rectangle `src` of `picture` to (dst_x, dst_y), clipped to both
  /// pictures. A surface whose pixel buffer is shorter than its size says is
  /// treated as having only the rows it holds.
  void Copy(const Surface& picture, Rect src, int dst_x, int dst_y);
  /// Fills `area` (clipped) with the colour 0xRRGGBB.
  void Fill(Rect area, uint32_t rgb);
  /// The whole picture, B, G, R, 800 x 600.
  const Surface& Pixels() const { return pixels_; }

  /// True when something was drawn since the last TakeChanged.
  bool Touched() const { return !dirty_.Empty(); }
  /// Returns the smallest rectangle whose pixels differ from what was shown
  /// last (empty when a drawing put back the same pixels) and records the
  /// picture as shown.
  Rect TakeChanged();

 private:
  Surface pixels_;
  Surface shown_;
  Rect dirty_;
};

}  // namespace tallow
