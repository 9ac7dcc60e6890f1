// Baseline JPEG pictures (the JPEG archive and animation frames) decoded
// into 24-bit surfaces with libjpeg-turbo.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "graphics/surface.h"

namespace tallow {

/// The largest side of a picture the engine accepts, in pixels.
inline constexpr int kMaxPictureSide = 8192;

/// Decodes a JPEG (JFIF) picture into `out` (resized to the picture). Grey
/// pictures are expanded to B = G = R. False with a reason in `error` for a
/// damaged or foreign entry or one larger than kMaxPictureSide a side; `out`
/// is then unchanged.
bool DecodeJpegPicture(std::span<const uint8_t> bytes, Surface& out, std::string* error);

}  // namespace tallow
