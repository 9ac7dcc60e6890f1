// Rectangle copies between surfaces, clipped to both, for the message
// window's pastes (backdrop, name plate, scene areas).
#pragma once

#include "graphics/surface.h"

namespace tallow {

/// Copies `area` of `src` to `dst` with its top-left at (dx, dy). Only the
/// part that lies inside both surfaces is copied; the rest of `dst` is left.
void CopyRect(const Surface& src, Rect area, Surface& dst, int dx, int dy);

/// Makes `dst` a copy of `src` without reallocating when the sizes match.
void CopySurface(const Surface& src, Surface& dst);

/// Whether the surface's buffer holds width x height pixels (a surface that
/// does not is treated as empty).
bool SurfaceUsable(const Surface& s);

}  // namespace tallow
