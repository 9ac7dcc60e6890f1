// The transparent draw: a piece of a picture copied onto another except for
// the pixels of one key colour, which leave the destination showing.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

namespace tallow {

/// The key colour of free pictures drawn with `ptset`: RGB (0, 255, 255).
inline constexpr uint32_t kPartsKeyColour = 0x00FFFF;

/// Copies rectangle `piece` of `src` to (x, y) of `dst`, skipping every
/// pixel whose colour is `key_rgb` (0xRRGGBB). The piece is clipped to
/// `src` first (the part outside it draws nothing) and then to `dst`, for
/// any values. Returns the area of `dst` it covered (empty when none).
Rect DrawColourKeyed(Surface& dst, const Surface& src, Rect piece, int x, int y, uint32_t key_rgb);

}  // namespace tallow
