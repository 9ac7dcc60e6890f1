// The inner loops of the two WADY codings: a portable form and, where the
// processor has 512-bit integer lanes, a wide form with identical output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/wady.h"

namespace tallow::wady_kernels {

/// Where a block walk stands: the next code, the next sample and `cur`.
struct BlockCursor {
  const uint8_t* at = nullptr;   ///< next code byte
  const uint8_t* end = nullptr;  ///< end of the block
  int16_t* out = nullptr;        ///< output start; sample k goes to out[k * stride]
  size_t stride = 1;
  size_t written = 0;            ///< samples written so far
  size_t capacity = 0;           ///< samples the output holds
  uint64_t code = 0;             ///< index of the next code
  int16_t cur = 0;
};

/// The number of codes a channel block's head announces (head already
/// checked: at least 10 bytes).
uint64_t BlockCodeCount(std::span<const uint8_t> block);

/// A cursor at the first code of `block` (head already checked) with the
/// head's first sample written to out[0] (`out` non-empty, stride >= 1).
BlockCursor StartBlock(std::span<const uint8_t> block, std::span<int16_t> out, size_t stride);

/// Takes the code at the cursor with every check, as one-byte code or ramp.
/// Returns false, leaving the cursor, when the code runs past the block
/// (overflow false) or its samples past the output (overflow true).
bool TakeCheckedCode(BlockCursor& c, bool& overflow);

/// From this many codes before the end of a block the sample restarts at 0:
/// the index of that code, or UINT64_MAX when the block is shorter.
uint64_t ResetCodeIndex(uint64_t count);

/// How far a channel block's codes got.
struct BlockWalk {
  uint64_t codes_read = 0;  ///< codes fully handled; below the count when stopped early
  bool overflow = false;    ///< stopped because the output had no room for the next code
};

/// Decodes the codes of one channel block (head already checked: at least 10
/// bytes; `out` non-empty, stride >= 1) into out[0], out[stride], ...,
/// writing the first sample too. Stops before the first code that runs past
/// the block or the output; everything written before it stays.
BlockWalk DecodeBlockPortable(std::span<const uint8_t> block, std::span<int16_t> out, size_t stride);

/// The same with 512-bit lanes for strides 1 and 2. Only call it when
/// HasWideKernels() is true.
BlockWalk DecodeBlockWide(std::span<const uint8_t> block, std::span<int16_t> out, size_t stride);

/// Counts the samples a block's codes give (1 + one-byte codes + ramp
/// lengths) and the codes read before the block ends (head already checked).
uint64_t MeasureBlockCodes(std::span<const uint8_t> block, size_t& samples);

/// Byte coding of `samples` interleaved samples (a whole number of frames of
/// `channels`, 1 or 2) from in[0..samples) to out[0..samples).
void DecodeBytesPortable(const uint8_t* in, int16_t* out, size_t samples, uint8_t m, WadyPredictors& predictors,
                         int channels, bool silent);

/// The same with 512-bit lanes; decodes the leading multiple of 32 samples
/// and returns how many it did. Only call it when HasWideKernels() is true.
size_t DecodeBytesWide(const uint8_t* in, int16_t* out, size_t samples, uint8_t m, WadyPredictors& predictors,
                       int channels, bool silent);

/// True when this processor (and its operating system) runs the wide forms.
bool HasWideKernels();

}  // namespace tallow::wady_kernels
