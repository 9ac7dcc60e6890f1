// The packed-picture encoder: an LZ coder with a hash-chain match finder, an
// optional run-length stage and an optional per-channel delta stage.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/surface.h"

namespace tallow {

/// Which optional stages an entry uses.
struct PackedPictureStages {
  bool run_length = false;  ///< run-length code the pixel bytes before the LZ stage
  bool delta = false;       ///< store per-channel differences instead of the bytes
};

/// Encodes `picture` with every stage combination and returns the smallest
/// entry (header included). Returns an empty vector when a side of the
/// picture is 0 or above kMaxPictureSide or its pixel vector is not
/// width x height x 3. A near-plain picture of more than kPictureFreeBytes
/// may still pack too small for the decoder's budget: check the entry with
/// ReadPackedPictureInfo.
std::vector<uint8_t> EncodePackedPicture(const Surface& picture);

/// Encodes `picture` with exactly the given stages; same size rules as above.
std::vector<uint8_t> EncodePackedPicture(const Surface& picture, PackedPictureStages stages);

/// The LZ stage alone: the compressed form of `data`, which `DecodePackedLz`
/// expands back into exactly data.size() bytes.
std::vector<uint8_t> EncodePackedLz(std::span<const uint8_t> data);

/// The run-length stage alone: a stream that `DecodePackedRuns` expands back
/// into exactly data.size() bytes.
std::vector<uint8_t> EncodePackedRuns(std::span<const uint8_t> data);

/// The delta stage alone, in place: each byte becomes its difference (mod 256)
/// from the byte three places before it (0 for the first pixel).
void ApplyPackedDelta(std::span<uint8_t> pixels);

}  // namespace tallow
