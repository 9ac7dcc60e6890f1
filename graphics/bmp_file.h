// Uncompressed 24-bit BMP files of a surface, for the developer export of
// composite backgrounds.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/surface.h"

namespace tallow {

/// The bytes of a 24-bit bottom-up BMP file of `picture` (rows padded to 4
/// bytes). Empty when the picture has no pixels or its buffer does not match
/// its size.
std::vector<uint8_t> EncodeBmp(const Surface& picture);

}  // namespace tallow
