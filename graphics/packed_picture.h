// The packed-picture decoder: 16-byte header, an LZ stage, an optional
// run-length stage and an optional per-channel delta stage, to 24-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "graphics/picture_budget.h"
#include "graphics/surface.h"

namespace tallow {

/// Layout constants of a packed-picture entry.
inline constexpr size_t kPackedHeaderSize = 16;
inline constexpr uint8_t kPackedRunLengthFlag = 0x40;  ///< a run-length stage follows the LZ stage
inline constexpr uint8_t kPackedDeltaFlag = 0x80;      ///< pixel bytes are per-channel differences

/// What the header of a packed picture says, checked for sense.
struct PackedPictureInfo {
  int width = 0;
  int height = 0;
  int bytes_per_pixel = 0;
  bool run_length = false;         ///< flag bit 6
  bool delta = false;              ///< flag bit 7
  uint32_t compressed_length = 0;  ///< L: bytes of LZ data after the header
  uint32_t lz_length = 0;          ///< bytes the LZ stage produces (header field or the pixel size)
  size_t PixelBytes() const { return static_cast<size_t>(width) * height * 3; }
};

/// Reads and checks the 16-byte header without decoding anything. Fails (with
/// a reason in *error when error is not null) when the entry is shorter than
/// the header, L runs past the entry, a side is 0 or above kMaxPictureSide,
/// the bytes per pixel are not 3, the LZ length field is more than the
/// run-length stage can use (3 x the pixel size) or more than L bytes can
/// expand to, or the pixels and the LZ output together are more than the
/// picture budget allows an entry of this size (PictureByteAllowance).
bool ReadPackedPictureInfo(std::span<const uint8_t> entry, PackedPictureInfo& info,
                           std::string* error);

/// Decodes a whole packed-picture entry into `out` (resized to the picture,
/// rows from the top, B, G, R). Matches and runs that pass the end of their
/// stage's output are clipped there. Returns false with a reason in *error
/// (when not null) for a bad header, data that ends before the output is
/// full, or a match reaching before the start of the output; `out` is then
/// left unchanged. Allocates at most the pixel size plus, with the run-length
/// stage, the LZ length (itself at most 3 x the pixel size).
bool DecodePackedPicture(std::span<const uint8_t> entry, Surface& out, std::string* error);

/// The LZ stage alone: fills all of `out` from `in`. Returns false with a
/// reason when `in` ends first or a match reaches before the start of `out`;
/// what `out` then holds is unspecified. Never reads or writes outside the
/// two spans: away from their ends items are copied in 16-byte blocks that
/// may run up to 48 bytes ahead, and the last items are decoded one by one.
bool DecodePackedLz(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error);

/// The run-length stage alone: fills all of `out` from `in`. Returns false with
/// a reason when `in` ends before `out` is full (`out` then unspecified).
bool DecodePackedRuns(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error);

/// The delta stage alone, in place: every third byte from channel k = 0, 1, 2
/// becomes the running byte sum of its channel (mod 256), starting at 0.
void UndoPackedDelta(std::span<uint8_t> pixels);

}  // namespace tallow
