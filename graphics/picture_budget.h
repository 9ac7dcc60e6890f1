// How much memory one picture entry may decode to: the sides the engine can
// show, and a bound on decoded bytes per entry byte that real pictures stay under.
#pragma once

#include <cstdint>
#include <string>

namespace tallow {

/// The largest width or height, in pixels, of a picture the engine decodes.
/// The stage is 800 x 600; the widest use of a picture is a scroll or a tall
/// gallery page a few screens long, and 4096 is five screens wide and almost
/// seven high. Every larger side is refused before anything is allocated.
inline constexpr int kMaxPictureSide = 4096;

/// Decoded bytes (24-bit pixels plus any intermediate stage) that any entry
/// may cost whatever its size: four screens. Plain pictures (a black
/// backdrop, a frame of one colour) pack to a few hundred bytes, so no
/// ratio could let them through; this floor does.
inline constexpr uint64_t kPictureFreeBytes = uint64_t{800} * 600 * 3 * 4;

/// Beyond the floor, decoded bytes per entry byte. Drawn pictures reach 10
/// to 40 (the demo's backgrounds: 13.6 packed, 31 and 36 as JPEG); only
/// near-plain pictures go past a few hundred, and those are small. The
/// packed format itself can reach millions, which is what this stops.
inline constexpr uint64_t kMaxPictureExpansion = 512;

/// The decoded bytes an entry of `entry_bytes` may cost:
/// max(kPictureFreeBytes, kMaxPictureExpansion x entry_bytes).
constexpr uint64_t PictureByteAllowance(uint64_t entry_bytes) {
  const uint64_t scaled = entry_bytes * kMaxPictureExpansion;
  return scaled > kPictureFreeBytes ? scaled : kPictureFreeBytes;
}

/// True when a width x height picture whose decoding costs `decoded_bytes`
/// fits the budget of an entry of `entry_bytes`: both sides in
/// 1..kMaxPictureSide and the bytes within PictureByteAllowance. Otherwise
/// false with a reason in *error (when not null) that gives the numbers.
bool FitsPictureBudget(uint64_t width, uint64_t height, uint64_t decoded_bytes, uint64_t entry_bytes,
                       std::string* error);

}  // namespace tallow
