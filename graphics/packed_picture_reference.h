// Plain byte-at-a-time decoders for the stages of packed_picture.h: the
// yardstick the fast decoder is tested against, item by item.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "graphics/surface.h"

namespace tallow::reference {

// Same contracts, results and error texts as the functions of the same names
// in packed_picture.h; every byte is read and written through a bounds check.

bool DecodePackedLz(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error);
bool DecodePackedRuns(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error);
void UndoPackedDelta(std::span<uint8_t> pixels);
bool DecodePackedPicture(std::span<const uint8_t> entry, Surface& out, std::string* error);

}  // namespace tallow::reference
