// Rectangle copies between surfaces, clipped to both: the message window's
// pastes and the effects that save and restore parts of the screen.
#pragma once

#include "graphics/surface.h"

namespace tallow {

/// Copies `area` of `src` to `dst` with its top-left at (dx, dy). Only the
/// part that lies inside both surfaces is copied; the rest of `dst` is left.
void CopyRect(const Surface& src, Rect area, Surface& dst, int dx, int dy);

/// Makes `out` a `width` x `height` copy of the rectangle of `src` at (x, y);
/// where the rectangle leaves `src`, `out` is black.
void SaveSurfaceArea(const Surface& src, int x, int y, int width, int height, Surface& out);

/// Makes `dst` a copy of `src` without reallocating when the sizes match.
void CopySurface(const Surface& src, Surface& dst);

/// Whether the surface's buffer holds width x height pixels (a surface that
/// does not is treated as empty).
bool SurfaceUsable(const Surface& s);

}  // namespace tallow
