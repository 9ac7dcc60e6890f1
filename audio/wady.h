// The WADY sound format: its 48-byte header and its two codings (blocks of
// steps and ramps for effects, one byte a sample for music) to 16-bit PCM.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tallow {

inline constexpr size_t kWadyHeaderSize = 48;

/// The PCM format stored at offset 32 and handed unchanged to the sound buffer.
struct WadyWaveFormat {
  uint16_t format_tag = 0;
  uint16_t channels = 0;
  uint32_t frames_per_second = 0;
  uint32_t bytes_per_second = 0;
  uint16_t block_align = 0;
  uint16_t bits_per_sample = 0;
};

/// Every field of the header, as stored; nothing is checked but the magic.
struct WadyInfo {
  uint8_t multiplier = 0;     ///< m of the byte coding
  uint16_t channels = 0;      ///< the byte coding's channel count (offset 6)
  uint32_t sample_rate = 0;   ///< frames per second
  uint32_t coded_length = 0;  ///< bytes of coded data after the header
  uint32_t frames = 0;        ///< samples per channel
  uint32_t pcm_length = 0;    ///< bytes of decoded 16-bit PCM
  uint32_t loop_offset = 0;   ///< loop point, in bytes into the coded data
  int16_t loop_left = 0;      ///< left predictor at the loop point
  int16_t loop_right = 0;     ///< right predictor at the loop point
  WadyWaveFormat format;      ///< the block coding takes its channel count from here
};

/// The byte coding's deltas: 0..63 rising from 0 to 1000, 64 + k = -(k).
inline constexpr std::array<int16_t, 128> WadyDeltaTable = [] {
  constexpr int16_t kHalf[64] = {0,   2,   4,   6,   8,   10,  12,  15,  18,  21,  24,  28,  32,
                                 36,  40,  44,  49,  54,  59,  64,  70,  76,  82,  88,  95,  102,
                                 109, 116, 124, 132, 140, 148, 160, 170, 180, 190, 200, 210, 220,
                                 230, 240, 255, 270, 285, 300, 320, 340, 360, 380, 400, 425, 450,
                                 475, 500, 525, 550, 580, 610, 650, 700, 750, 800, 900, 1000};
  std::array<int16_t, 128> table{};
  for (int k = 0; k < 64; ++k) {
    table[k] = kHalf[k];
    table[64 + k] = static_cast<int16_t>(-kHalf[k]);
  }
  return table;
}();

/// The block coding's steps: 0..31 rising from 0 to 8000, 32 + k = -(k).
inline constexpr std::array<int16_t, 64> WadyStepTable = [] {
  constexpr int16_t kHalf[32] = {0,   4,   8,   12,   19,   24,   30,   38,   47,   59,   74,
                                 92,  115, 144, 180,  225,  281,  352,  440,  550,  687,  859,
                                 1073, 1342, 1678, 2097, 2621, 3277, 4096, 5120, 6400, 8000};
  std::array<int16_t, 64> table{};
  for (int k = 0; k < 32; ++k) {
    table[k] = kHalf[k];
    table[32 + k] = static_cast<int16_t>(-kHalf[k]);
  }
  return table;
}();

/// Samples written by the eight ramp codes.
inline constexpr std::array<int, 8> WadyRampLengths = {3, 4, 5, 6, 8, 16, 32, 256};

/// The two predictors of the byte coding, updated as a stream is decoded.
struct WadyPredictors {
  int16_t left = 0;
  int16_t right = 0;
};

/// Reads the header. Fails (with a reason in *error when not null) when the
/// entry is shorter than 48 bytes or does not start with "WADY".
bool ReadWadyInfo(std::span<const uint8_t> entry, WadyInfo& info, std::string* error);

/// The samples a ramp code writes: from `from` towards `target` in
/// values.size() single-precision steps, each truncated toward zero.
void WadyRampValues(int16_t from, int16_t target, std::span<int16_t> values);

/// Counts the samples a block of the block coding yields (1 + one-byte codes
/// + ramp lengths). Fails with a reason when the block is shorter than its
/// 10-byte head or its codes run past its end.
bool MeasureWadyBlock(std::span<const uint8_t> block, size_t& samples, std::string* error);

/// Decodes one channel block into out[0], out[stride], out[2 x stride], ...
/// (stride >= 1). Stops and returns false with a reason when the codes run
/// past the block or the samples past `out`; nothing outside either is
/// touched.
bool DecodeWadyBlocks(std::span<const uint8_t> block, std::span<int16_t> out, size_t stride,
                      std::string* error);

/// Decodes up to `frames` frames of the byte coding (left then right for
/// stereo), updating `predictors` in place so a stream can be decoded piece
/// by piece. With `silent` set, 0 is written but the predictors still move.
/// Stops early at the end of `in` or `out`; returns the frames decoded (0 for
/// a channel count other than 1 or 2).
size_t DecodeWadyBytes(std::span<const uint8_t> in, std::span<int16_t> out, uint8_t m,
                       WadyPredictors& predictors, int channels, size_t frames, bool silent);

/// A whole block-coded sound (effects): interleaved 16-bit PCM. The header's
/// PCM length bounds the output; codes that give more samples than it holds,
/// or run past the entry, make the sound damaged (false with a reason). So
/// does PCM beyond the sound budget (SoundByteAllowance of the entry's size
/// at kMaxWadyBlockExpansion), refused before anything is allocated.
/// Fewer samples than the PCM length give a shorter output, so nothing is
/// allocated that the entry's data cannot fill.
bool DecodeWadyBlockSound(std::span<const uint8_t> entry, std::vector<int16_t>& pcm,
                          std::string* error);

/// A whole byte-coded sound (animation tracks): `frames` frames from
/// predictors 0. Fails with a reason for a channel count other than 1 or 2,
/// frames past the entry's data or more samples than the PCM length holds.
bool DecodeWadyByteSound(std::span<const uint8_t> entry, std::vector<int16_t>& pcm,
                         std::string* error);

}  // namespace tallow
