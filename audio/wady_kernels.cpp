// The portable inner loops of the WADY codings: runs of one-byte codes are
// checked once against the block and the output, then decoded unchecked.
#include "audio/wady_kernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace tallow::wady_kernels {
namespace {

constexpr size_t kBlockHeadSize = 10;
constexpr uint64_t kResetBeforeEnd = 300;
// Sets bit 0 of each of eight bytes, the bit that marks a one-byte code.
constexpr uint64_t kOddBytes = 0x0101010101010101ull;

uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A one-byte code v (0..127) as `(cur & keep) + add` in 16 bits: absolute
// codes keep nothing, steps keep everything.
struct OneByteForm {
  std::array<uint16_t, 128> keep;
  std::array<uint16_t, 128> add;
};
// Step codes keep cur and add their table value, wrapping in 16 bits. Absolute codes give v << 10,
// so 0x41 gives 1024. The ternary keeps the 64-entry step table from being indexed past 63.
constexpr OneByteForm kOneByte = [] {
  OneByteForm f{};
  for (unsigned v = 0; v < 128; ++v) {
    const bool absolute = (v & 0x40) != 0;
    f.keep[v] = absolute ? 0 : 0xFFFF;
    f.add[v] = absolute ? static_cast<uint16_t>(v << 10) : static_cast<uint16_t>(WadyStepTable[v]);
  }
  return f;
}();

// Decodes up to `run` one-byte codes from the cursor, stopping at the first
// ramp code. The caller has checked the run against the block and output.
void TakeOneByteRun(BlockCursor& c, size_t run) {
  // The caller has bounded run by the codes left, the block's bytes and the output's slots, so
  // nothing here is checked.
  const uint8_t* at = c.at;
  int16_t* dst = c.out + c.written * c.stride;
  const size_t stride = c.stride;
  uint16_t cur = static_cast<uint16_t>(c.cur);
  size_t n = 0;
  for (; n < run; ++n) {
    const unsigned b = at[n];
    // An even byte starts a ramp, which is left for TakeCheckedCode.
    if (!(b & 1)) break;
    const unsigned v = b >> 1;
    cur = static_cast<uint16_t>((cur & kOneByte.keep[v]) + kOneByte.add[v]);
    *dst = static_cast<int16_t>(cur);
    dst += stride;
  }
  c.at += n;
  c.written += n;
  c.code += n;
  c.cur = static_cast<int16_t>(cur);
}

// Leading bytes of the 8 at `at` whose bit 0 is set.
size_t LeadingOddBytes(const uint8_t* at) {
  if constexpr (std::endian::native != std::endian::little) {
    size_t n = 0;
    while (n < 8 && (at[n] & 1)) ++n;
    return n;
  }
  uint64_t word;
  std::memcpy(&word, at, 8);
  const uint64_t even = ~word & kOddBytes;
  return even == 0 ? 8 : static_cast<size_t>(std::countr_zero(even)) / 8;
}

}  // namespace

// Returns the index of the code before which cur is zeroed. 1000 codes give 700; with under 300
// codes the index is never reached.
uint64_t ResetCodeIndex(uint64_t count) {
  return count >= kResetBeforeEnd ? count - kResetBeforeEnd : UINT64_MAX;
}

// Decodes one code with every check. It returns false at the block's end or for a ramp missing its
// second byte, and sets overflow when the output has no room.
bool TakeCheckedCode(BlockCursor& c, bool& overflow) {
  if (c.at >= c.end) return false;
  const unsigned b0 = c.at[0];
  if (b0 & 1) {
    if (c.written == c.capacity) return overflow = true, false;
    const unsigned v = b0 >> 1;
    c.cur = static_cast<int16_t>((static_cast<uint16_t>(c.cur) & kOneByte.keep[v]) + kOneByte.add[v]);
    c.out[c.written++ * c.stride] = c.cur;
    c.at += 1;
    c.code += 1;
    return true;
  }
  if (c.end - c.at < 2) return false;
  const unsigned b1 = c.at[1];
  // Builds bits 4..15 of the target; its low four bits are always 0.
  const int16_t target = static_cast<int16_t>(static_cast<uint16_t>((b1 << 8) | (b0 & 0xF0)));
  const int length = WadyRampLengths[(b0 >> 1) & 7];
  if (c.capacity - c.written < static_cast<size_t>(length)) return overflow = true, false;
  // Same single-precision operations, in the same order, as WadyRampValues.
  const float step = static_cast<float>(target - c.cur) / static_cast<float>(length);
  float x = static_cast<float>(c.cur);
  int16_t* dst = c.out + c.written * c.stride;
  for (int k = 0; k < length; ++k) {
    x = x + step;
    *dst = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(x)));
    dst += c.stride;
  }
  c.written += static_cast<size_t>(length);
  // Continues from the target, as the encoder assumes.
  c.cur = target;
  c.at += 2;
  c.code += 1;
  return true;
}

uint64_t BlockCodeCount(std::span<const uint8_t> block) { return Read32(block.data() + 4); }

BlockCursor StartBlock(std::span<const uint8_t> block, std::span<int16_t> out, size_t stride) {
  BlockCursor c;
  c.at = block.data() + kBlockHeadSize;
  c.end = block.data() + block.size();
  c.out = out.data();
  c.stride = stride;
  // Gives the same slot count that DecodeWadyBlocks reports on overflow.
  c.capacity = (out.size() - 1) / stride + 1;
  c.cur = static_cast<int16_t>(static_cast<uint16_t>(block[8] | (block[9] << 8)));
  out[0] = c.cur;
  c.written = 1;
  return c;
}

// Alternates unchecked runs of one-byte codes with single checked codes. A run stops at a ramp, at
// the reset index, at the block's end or at a full output. The checked code then decodes the ramp
// or reports why decoding stops.
BlockWalk DecodeBlockPortable(std::span<const uint8_t> block, std::span<int16_t> out, size_t stride) {
  const uint64_t count = BlockCodeCount(block);
  const uint64_t reset_at = ResetCodeIndex(count);
  BlockCursor c = StartBlock(block, out, stride);
  BlockWalk walk;
  while (c.code < count) {
    if (c.code == reset_at) c.cur = 0;
    // Before the reset, runs end at it so cur is zeroed exactly there: with 1000 codes, no run
    // crosses code 700.
    const uint64_t stop = c.code < reset_at ? std::min(reset_at, count) : count;
    const uint64_t run = std::min<uint64_t>({stop - c.code, static_cast<uint64_t>(c.end - c.at),
                                             static_cast<uint64_t>(c.capacity - c.written)});
    TakeOneByteRun(c, static_cast<size_t>(run));
    if (c.code == stop) continue;
    if (!TakeCheckedCode(c, walk.overflow)) break;
  }
  walk.codes_read = c.code;
  return walk;
}

// Counts codes and samples without writing, and returns the codes read, fewer than the count when
// the block ends early. The reset changes values, not lengths, so it is ignored here. total starts
// at 1 for the head's sample.
uint64_t MeasureBlockCodes(std::span<const uint8_t> block, size_t& samples) {
  const uint64_t count = Read32(block.data() + 4);
  const uint8_t* at = block.data() + kBlockHeadSize;
  const uint8_t* end = block.data() + block.size();
  uint64_t code = 0;
  size_t total = 1;
  while (code < count) {
    // Eight one-byte codes at a time while both the block and the count allow.
    if (end - at >= 8 && count - code >= 8) {
      const size_t odd = LeadingOddBytes(at);
      at += odd, code += odd, total += odd;
      if (odd == 8) continue;
    } else if (at < end && (*at & 1)) {
      ++at, ++code, ++total;
      continue;
    }
    if (code == count) break;
    if (end - at < 2) break;  // the code runs past the block, or there is none
    // A ramp's length comes from bits 1..3; its target byte is not needed.
    total += static_cast<size_t>(WadyRampLengths[(at[0] >> 1) & 7]);
    at += 2, ++code;
  }
  samples = total;
  return code;
}

void DecodeBytesPortable(const uint8_t* in, int16_t* out, size_t samples, uint8_t m, WadyPredictors& predictors,
                         int channels, bool silent) {
  std::array<uint16_t, 128> scaled;
  // Scales the deltas in 16 bits. Adding them with wrap equals the encoder's Wrap16(p + delta x
  // m), since both keep the sum modulo 65536.
  for (size_t b = 0; b < 128; ++b) scaled[b] = static_cast<uint16_t>(WadyDeltaTable[b] * m);
  // Masks every output to 0 when silent, while the predictors still advance.
  const uint16_t shown = silent ? 0 : 0xFFFF;
  // Each byte: absolute (bit 7) or a scaled delta, in 16 bits.
  const auto next = [&](uint16_t p, unsigned b) {
    return (b & 0x80) ? static_cast<uint16_t>(b << 9) : static_cast<uint16_t>(p + scaled[b]);
  };
  uint16_t left = static_cast<uint16_t>(predictors.left);
  uint16_t right = static_cast<uint16_t>(predictors.right);
  if (channels == 1) {
    for (size_t i = 0; i < samples; ++i) {
      left = next(left, in[i]);
      out[i] = static_cast<int16_t>(left & shown);
    }
  } else {
    for (size_t i = 0; i + 1 < samples; i += 2) {
      left = next(left, in[i]);
      right = next(right, in[i + 1]);
      out[i] = static_cast<int16_t>(left & shown);
      out[i + 1] = static_cast<int16_t>(right & shown);
    }
  }
  // Written back so a later call continues the stream.
  predictors.left = static_cast<int16_t>(left);
  predictors.right = static_cast<int16_t>(right);
}

}  // namespace tallow::wady_kernels
