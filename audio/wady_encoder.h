// WADY encoders: the block coding for one-shot effects and the byte coding
// (with a loop point) for music and animation tracks, headers complete.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tallow {

/// An encoded sound and the samples its decoder will give back (the coding
/// is lossy, so these differ a little from the input).
struct WadyEncoded {
  std::vector<uint8_t> entry;             ///< header and coded data; empty when the input was refused
  std::vector<int16_t> reconstruction;    ///< interleaved like the input
};

struct WadyBlockOptions {
  /// Largest error (in sample units) a ramp code may make on any sample it
  /// covers; one-byte codes are used where no ramp stays within it.
  int ramp_tolerance = 48;
};

struct WadyByteOptions {
  /// m, 1..255: the scale of the delta table. 0 picks the one with the
  /// smallest squared error.
  int multiplier = 0;
  /// Frame the stream jumps back to when it loops (0..frames - 1, or 0).
  uint32_t loop_frame = 0;
};

/// Block-codes `samples` (interleaved when `channels` is 2) at `rate` frames a
/// second. Refused (empty entry) for a channel count other than 1 or 2, a
/// sample count that is not a whole number of frames, or more PCM than a
/// 32-bit length can describe.
WadyEncoded EncodeWadyBlockSound(std::span<const int16_t> samples, int channels, uint32_t rate,
                                 const WadyBlockOptions& options = {});

/// Byte-codes `samples` likewise, storing the loop point and the predictors
/// the decoder has reached there. Also refused for a multiplier above 255 or
/// a loop frame at or past the end (other than 0).
WadyEncoded EncodeWadyByteSound(std::span<const int16_t> samples, int channels, uint32_t rate,
                                const WadyByteOptions& options = {});

}  // namespace tallow
