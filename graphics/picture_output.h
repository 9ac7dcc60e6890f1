// Where finished pictures go: the window's 800 x 600 picture, as the drawing
// code sees it. The platform implements it; tests may capture it.
#pragma once

#include "graphics/surface.h"

namespace tallow {

class PictureOutput {
 public:
  virtual ~PictureOutput() = default;

  /// Copies the rectangle `src` of `picture` (surface pixels) to the window's
  /// picture at (dst_x, dst_y) in picture pixels, clipped to 800 x 600. It is
  /// shown at the next event pump; only the changed area is sent on.
  virtual void CopyToWindow(const Surface& picture, Rect src, int dst_x, int dst_y) = 0;
};

}  // namespace tallow
