// Clipped rectangle copies for the effects that save and restore parts of
// the screen (frame window areas, the comic symbol, the object layer).
#pragma once

#include "graphics/surface.h"

namespace tallow {

/// Copies `area` of `src` to `dst` with its top-left at (dx, dy); only the
/// part inside both surfaces is copied, the rest of `dst` is left as it was.
void CopySurfaceArea(const Surface& src, Rect area, Surface& dst, int dx, int dy);

/// Makes `out` a `width` x `height` copy of the rectangle of `src` at (x, y);
/// where the rectangle leaves `src`, `out` is black.
void SaveSurfaceArea(const Surface& src, int x, int y, int width, int height, Surface& out);

}  // namespace tallow
