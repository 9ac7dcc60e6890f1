// Smooth doubling: a picture at twice its width and height with the new
// pixels and rows the byte-wise averages of their neighbours.
#pragma once

#include "graphics/surface.h"

namespace tallow {

/// The average the doubling uses for one byte: each halved, then added
/// (so 255 and 255 give 254).
constexpr uint8_t HalfSum(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a >> 1) + (b >> 1)); }

/// Writes `src` (W x H, both at least 1) doubled into `dst`, resized to
/// 2W x 2H when it is not already. Even row 2r is source row r with a
/// HalfSum of each pixel and its right neighbour after it (the last pixel
/// repeated); odd row 2r + 1 is the HalfSum of the even rows above and
/// below; the last two rows repeat the two before them (a one-row source
/// gives its doubled row twice). An empty `src` leaves `dst` alone.
void SmoothDouble(const Surface& src, Surface& dst);

}  // namespace tallow
