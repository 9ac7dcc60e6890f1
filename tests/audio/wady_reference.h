// The WADY decoders in their first, plain form: one code at a time with a
// check on every sample. The fast decoders must match them byte for byte.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/sound_budget.h"
#include "audio/wady.h"

namespace tallow::wady_reference {

// Little-endian 32-bit read. The caller must ensure that four bytes exist.
inline uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Keeps the low 16 bits as two's complement. For example, 32000 + 1000 = 33000 becomes -32536.
inline int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

/// Walks a block's codes (head of 10 bytes assumed); `one_byte` and `ramp`
/// return false to stop. Returns the codes read.
template <typename OneByte, typename Ramp>
uint64_t WalkCodes(std::span<const uint8_t> block, OneByte one_byte, Ramp ramp) {
  const uint64_t count = Read32(block.data() + 4);
  // The running sample restarts from 0 at the code 300 before the end. With fewer than 300 codes
  // this index is negative and never matched. With 1000 codes, code 700 starts from 0.
  const int64_t reset_at = static_cast<int64_t>(count) - 300;
  int16_t cur = static_cast<int16_t>(static_cast<uint16_t>(block[8] | (block[9] << 8)));
  size_t at = 10;
  for (uint64_t i = 0; i < count; ++i) {
    if (static_cast<int64_t>(i) == reset_at) cur = 0;
    // Running out of bytes returns the codes read so far, fewer than the count, which callers
    // treat as a damaged block.
    if (at >= block.size()) return i;
    const unsigned b0 = block[at++];
    if (b0 & 1) {
      const unsigned v = b0 >> 1;
      // When bit 7 of the byte is set, the upper 7 bits shifted left by 10 give an absolute
      // sample. For example, 0xFF gives 127 << 10 = 130048, which wraps to -1024. Otherwise v in
      // 0..63 indexes the step table, and the step is added with a 16-bit wrap.
      cur = (v & 0x40) ? Wrap16(static_cast<int32_t>(v << 10)) : Wrap16(cur + WadyStepTable[v]);
      if (!one_byte(cur)) return i;
      continue;
    }
    if (at >= block.size()) return i;
    const unsigned b1 = block[at++];
    // The target takes the second byte as its high byte and the first byte's high nibble. Bits
    // 1..3 of the first byte pick the ramp length.
    const int16_t target = Wrap16(static_cast<int32_t>((b1 << 8) | (b0 & 0xF0)));
    if (!ramp(cur, target, WadyRampLengths[(b0 >> 1) & 7])) return i;
    // After a ramp the running sample is set to the exact target, whatever values the ramp wrote.
    cur = target;
  }
  return count;
}

// codes_read is the number of codes fully consumed. overflow is set only when the output ran out
// of room before the walk ended.
struct Walk {
  uint64_t codes_read = 0;
  bool overflow = false;
  bool operator==(const Walk&) const = default;
};

/// One channel block into out[0], out[stride], ... (out non-empty, stride >= 1).
inline Walk DecodeBlock(std::span<const uint8_t> block, std::span<int16_t> out, size_t stride) {
  // Counts the stride-spaced slots in out. For example, size 10 at stride 3 gives 9 / 3 + 1 = 4
  // slots (0, 3, 6 and 9).
  const size_t capacity = (out.size() - 1) / stride + 1;
  // The head's sample is written without a check, which is why out must be non-empty.
  out[0] = static_cast<int16_t>(static_cast<uint16_t>(block[8] | (block[9] << 8)));
  size_t written = 1;
  Walk walk;
  walk.codes_read = WalkCodes(
      block,
      [&](int16_t value) {
        // When the output is full, the code is not counted and the walk stops with overflow.
        if (written == capacity) return walk.overflow = true, false;
        out[written++ * stride] = value;
        return true;
      },
      [&](int16_t from, int16_t target, int length) {
        // A ramp needs its whole length free, so a ramp is never written in part.
        if (capacity - written < static_cast<size_t>(length)) return walk.overflow = true, false;
        // Accumulates in single-precision float and truncates toward zero. For example, 0 to 16
        // over 3 gives a step of 5.33 and the values 5, 10 and 16.
        const float step = static_cast<float>(target - from) / static_cast<float>(length);
        float x = static_cast<float>(from);
        for (int k = 0; k < length; ++k) {
          x = x + step;
          out[written++ * stride] = Wrap16(static_cast<int32_t>(x));
        }
        return true;
      });
  return walk;
}

/// Samples a block gives and the codes read before it ends.
inline uint64_t MeasureBlock(std::span<const uint8_t> block, size_t& samples) {
  // Starts at 1 for the head's sample. It counts without any room limit and returns the codes
  // read.
  samples = 1;
  return WalkCodes(
      block, [&](int16_t) { return ++samples, true; },
      [&](int16_t, int16_t, int length) { return samples += static_cast<size_t>(length), true; });
}

/// The byte coding, frame by frame.
inline size_t DecodeBytes(std::span<const uint8_t> in, std::span<int16_t> out, uint8_t m, WadyPredictors& predictors,
                          int channels, size_t frames, bool silent) {
  // Any channel count other than 1 or 2 decodes nothing.
  if (channels != 1 && channels != 2) return 0;
  const size_t ch = static_cast<size_t>(channels);
  // Clamped to the shortest of the requested frames, the input frames and the output frames.
  frames = std::min({frames, in.size() / ch, out.size() / ch});
  int16_t* p[2] = {&predictors.left, &predictors.right};
  for (size_t f = 0; f < frames; ++f) {
    for (size_t c = 0; c < ch; ++c) {
      const unsigned b = in[f * ch + c];
      int16_t& value = *p[c];
      // With the high bit set, b << 9 is an absolute sample. For example, 0xC0 gives 0x18000,
      // which wraps to -32768. Otherwise the delta table entry times m is added with a 16-bit
      // wrap.
      value = (b & 0x80) ? Wrap16(static_cast<int32_t>(b << 9)) : Wrap16(value + WadyDeltaTable[b] * m);
      // Silent decoding writes zeros but still moves the predictor.
      out[f * ch + c] = silent ? 0 : value;
    }
  }
  return frames;
}

/// A whole block-coded sound: false when damaged, else the interleaved PCM.
inline bool DecodeBlockSound(std::span<const uint8_t> entry, std::vector<int16_t>& pcm) {
  // At least the 48-byte header and the WADY magic are needed.
  if (entry.size() < 48 || entry[0] != 'W' || entry[1] != 'A' || entry[2] != 'D' || entry[3] != 'Y') return false;
  // Bytes 20..23 hold the PCM length in bytes. Halving drops an odd byte.
  const size_t room = Read32(entry.data() + 20) / 2;
  // A room of zero gives an empty sound before any block is looked at.
  if (room == 0) return pcm.clear(), true;
  const auto data = entry.subspan(48);
  const auto measure = [](std::span<const uint8_t> block, size_t& samples) {
    // A block is sound only if it has its 10-byte head and all its counted codes are read.
    return block.size() >= 10 && MeasureBlock(block, samples) == Read32(block.data() + 4);
  };
  const auto fits = [&](size_t samples) {
    // The sample count must fit the room and, in bytes, the allowance SoundByteAllowance gives for
    // the entry's size.
    return samples <= room && samples * 2 <= SoundByteAllowance(entry.size(), kMaxWadyBlockExpansion);
  };
  // Bytes 34..35 give the block coding's channel count. One channel means the whole data is a
  // single block.
  if ((entry[34] | (entry[35] << 8)) == 1) {
    size_t samples = 0;
    if (!measure(data, samples) || !fits(samples)) return false;
    std::vector<int16_t> out(samples);
    DecodeBlock(data, out, 1);
    pcm = std::move(out);
    return true;
  }
  if (data.size() < 4) return false;
  // Done in 64 bits, so a count near 4 billion cannot wrap. The left block spans data[4, right_at)
  // and the right block follows it.
  const uint64_t right_at = uint64_t{Read32(data.data())} + 8;
  if (right_at > data.size()) return false;
  const auto left = data.subspan(4, right_at - 4);
  const auto right = data.subspan(right_at);
  size_t left_samples = 0;
  size_t right_samples = 0;
  if (!measure(left, left_samples) || !measure(right, right_samples)) return false;
  // In interleaved output, left's last sample sits at 2 * (L - 1), which needs 2L - 1 slots.
  // Right's last sample sits at 2R - 1, which needs 2R slots.
  const size_t needed = std::max(left_samples * 2 - 1, right_samples * 2);
  if (!fits(needed)) return false;
  // Rounded up to an even count. The cap by room only matters when needed is odd and equals room.
  std::vector<int16_t> out(std::min(room, needed + (needed & 1)));
  DecodeBlock(left, out, 2);
  // Left fills the even slots and right fills the odd ones, by starting one slot in.
  DecodeBlock(right, std::span(out).subspan(1), 2);
  pcm = std::move(out);
  return true;
}

}  // namespace tallow::wady_reference
