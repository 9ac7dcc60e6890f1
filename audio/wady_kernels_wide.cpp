// The WADY inner loops on 512-bit integer lanes: 32 codes a step, looked up
// in registers and summed with a segmented prefix sum that restarts at each
// absolute code. Elsewhere than x86-64 these are never called.
#include "audio/wady_kernels.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

// GCC 12 warns of "may be used uninitialized" inside its own AVX-512 headers
// (their undefined-vector placeholders) wherever they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define TALLOW_WIDE __attribute__((target("avx512f,avx512bw")))

namespace tallow::wady_kernels {
namespace {

constexpr int kLanes = 32;

// Index vectors that move every 16-bit lane up by 1, 2, 4, 8 and 16 places.
struct alignas(64) ShiftIndexes {
  uint16_t index[5][kLanes];
};
constexpr ShiftIndexes kShiftIndexes = [] {
  ShiftIndexes s{};
  for (int k = 0; k < 5; ++k) {
    for (int i = 0; i < kLanes; ++i) s.index[k][i] = static_cast<uint16_t>((i - (1 << k)) & (kLanes - 1));
  }
  return s;
}();

TALLOW_WIDE inline int16_t Lane(__m512i v, int lane) {
  const uint32_t low = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(v)));
  return static_cast<int16_t>(static_cast<uint16_t>(low >> (16 * lane)));
}

// Inclusive running sums of `v` over lanes `1 << first` apart (1 for one
// channel, 2 for interleaved stereo), restarting at the lanes flagged in
// `absolute`; lanes before any restart add the `carry` of the previous step.
TALLOW_WIDE inline __m512i SegmentedSums(__m512i v, __mmask32 absolute, __m512i carry, int first) {
  uint32_t reached = absolute;
  for (int k = first; k < 5; ++k) {
    const int s = 1 << k;
    const __m512i index = _mm512_load_si512(kShiftIndexes.index[k]);
    const __m512i below = _mm512_maskz_permutexvar_epi16(~((1u << s) - 1), index, v);
    v = _mm512_mask_add_epi16(v, ~reached, v, below);
    reached |= reached << s;
  }
  return _mm512_mask_add_epi16(v, ~reached, v, carry);
}

// Writes the first `count` lanes of `v` to dst[0], dst[stride], ... (stride 1 or 2).
TALLOW_WIDE inline void StoreLanes(int16_t* dst, __m512i v, unsigned count, size_t stride) {
  if (stride == 1) {
    const __mmask32 keep = count >= 32 ? ~0u : (1u << count) - 1;
    _mm512_mask_storeu_epi16(dst, keep, v);
    return;
  }
  // Widening each lane to 32 bits puts it at an even 16-bit place.
  const auto even_places = [](unsigned n) {
    return static_cast<__mmask32>(0x55555555u & static_cast<uint32_t>((uint64_t{1} << (2 * n)) - 1));
  };
  _mm512_mask_storeu_epi16(dst, even_places(std::min(count, 16u)), _mm512_cvtepu16_epi32(_mm512_castsi512_si256(v)));
  if (count > 16) {
    _mm512_mask_storeu_epi16(dst + 32, even_places(count - 16), _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(v, 1)));
  }
}

// Decodes up to `run` one-byte codes from the cursor, stopping at the first
// ramp code. The caller has checked the run against the block and output.
TALLOW_WIDE void TakeOneByteRunWide(BlockCursor& c, uint64_t run, __m512i steps_low, __m512i steps_high) {
  __m512i carry = _mm512_set1_epi16(c.cur);
  const uint8_t* at = c.at;
  int16_t* dst = c.out + c.written * c.stride;
  uint64_t done = 0;
  while (done < run) {
    const unsigned take = static_cast<unsigned>(std::min<uint64_t>(run - done, kLanes));
    const __mmask64 present = take == 32 ? 0xFFFFFFFFu : (uint64_t{1} << take) - 1;
    const __m512i bytes = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(_mm512_maskz_loadu_epi8(present, at)));
    const unsigned lead = static_cast<unsigned>(std::countr_one(
        static_cast<uint32_t>(_mm512_test_epi16_mask(bytes, _mm512_set1_epi16(1)))));
    if (lead == 0) break;
    const __m512i v = _mm512_srli_epi16(bytes, 1);
    const __mmask32 absolute = _mm512_test_epi16_mask(v, _mm512_set1_epi16(0x40));
    const __m512i steps = _mm512_permutex2var_epi16(steps_low, v, steps_high);
    const __m512i values = _mm512_mask_blend_epi16(absolute, steps, _mm512_slli_epi16(v, 10));
    const __m512i samples = SegmentedSums(values, absolute, carry, 0);
    StoreLanes(dst, samples, lead, c.stride);
    carry = _mm512_permutexvar_epi16(_mm512_set1_epi16(static_cast<int16_t>(lead - 1)), samples);
    at += lead;
    dst += lead * c.stride;
    done += lead;
    if (lead < take) break;
  }
  c.at = at;
  c.written += done;
  c.code += done;
  c.cur = Lane(carry, 0);
}

// Takes a ramp code of at most 8 samples at the cursor (the caller has
// checked its two bytes and its room) without a branch on its length: the
// same single-precision sums as every ramp, always 8 of them, of which the
// first `length` are stored.
TALLOW_WIDE void TakeShortRamp(BlockCursor& c, int length) {
  const unsigned b0 = c.at[0];
  const int16_t target = static_cast<int16_t>(static_cast<uint16_t>((c.at[1] << 8) | (b0 & 0xF0)));
  const float step = static_cast<float>(target - c.cur) / static_cast<float>(length);
  float x = static_cast<float>(c.cur);
  alignas(32) float sums[8];
  for (float& sum : sums) {
    x = x + step;
    sum = x;
  }
  const __m512i whole = _mm512_cvttps_epi32(_mm512_castps256_ps512(_mm256_load_ps(sums)));
  const __m512i values = _mm512_castsi256_si512(_mm512_cvtepi32_epi16(whole));
  StoreLanes(c.out + c.written * c.stride, values, static_cast<unsigned>(length), c.stride);
  c.written += static_cast<size_t>(length);
  c.cur = target;
  c.at += 2;
  c.code += 1;
}

}  // namespace

TALLOW_WIDE BlockWalk DecodeBlockWide(std::span<const uint8_t> block, std::span<int16_t> out, size_t stride) {
  const uint64_t count = BlockCodeCount(block);
  const uint64_t reset_at = ResetCodeIndex(count);
  const __m512i steps_low = _mm512_loadu_si512(WadyStepTable.data());
  const __m512i steps_high = _mm512_loadu_si512(WadyStepTable.data() + 32);
  BlockCursor c = StartBlock(block, out, stride);
  BlockWalk walk;
  while (c.code < count) {
    if (c.code == reset_at) c.cur = 0;
    const uint64_t stop = c.code < reset_at ? std::min(reset_at, count) : count;
    const uint64_t run = std::min<uint64_t>({stop - c.code, static_cast<uint64_t>(c.end - c.at),
                                             static_cast<uint64_t>(c.capacity - c.written)});
    TakeOneByteRunWide(c, run, steps_low, steps_high);
    if (c.code == stop) continue;
    // A ramp of up to 8 samples whose bytes and room are there.
    if (c.end - c.at >= 2 && !(c.at[0] & 1)) {
      const int length = WadyRampLengths[(c.at[0] >> 1) & 7];
      if (length <= 8 && c.capacity - c.written >= static_cast<size_t>(length)) {
        TakeShortRamp(c, length);
        continue;
      }
    }
    if (!TakeCheckedCode(c, walk.overflow)) break;
  }
  walk.codes_read = c.code;
  return walk;
}

TALLOW_WIDE size_t DecodeBytesWide(const uint8_t* in, int16_t* out, size_t samples, uint8_t m,
                                   WadyPredictors& predictors, int channels, bool silent) {
  const size_t whole = samples / kLanes * kLanes;
  if (whole == 0) return 0;
  const bool stereo = channels == 2;
  // The delta table's first 64 entries times m; entries 64..127 are their negatives.
  const __m512i scale = _mm512_set1_epi16(m);
  const __m512i deltas_low = _mm512_mullo_epi16(_mm512_loadu_si512(WadyDeltaTable.data()), scale);
  const __m512i deltas_high = _mm512_mullo_epi16(_mm512_loadu_si512(WadyDeltaTable.data() + 32), scale);
  const uint32_t left = static_cast<uint16_t>(predictors.left);
  const uint32_t right = static_cast<uint16_t>(predictors.right);
  __m512i carry = stereo ? _mm512_set1_epi32(static_cast<int>(left | (right << 16)))
                         : _mm512_set1_epi16(static_cast<int16_t>(left));
  // The last sample of each channel, spread over that channel's lanes.
  const __m512i last = stereo ? _mm512_set1_epi32(30 | (31 << 16)) : _mm512_set1_epi16(31);
  for (size_t i = 0; i < whole; i += kLanes) {
    const __m512i bytes = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)));
    const __mmask32 absolute = _mm512_test_epi16_mask(bytes, _mm512_set1_epi16(0x80));
    const __mmask32 negative = _mm512_test_epi16_mask(bytes, _mm512_set1_epi16(0x40));
    __m512i deltas = _mm512_permutex2var_epi16(deltas_low, bytes, deltas_high);
    deltas = _mm512_mask_sub_epi16(deltas, negative, _mm512_setzero_si512(), deltas);
    const __m512i values = _mm512_mask_blend_epi16(absolute, deltas, _mm512_slli_epi16(bytes, 9));
    const __m512i samples_now = SegmentedSums(values, absolute, carry, stereo ? 1 : 0);
    _mm512_storeu_si512(out + i, silent ? _mm512_setzero_si512() : samples_now);
    carry = _mm512_permutexvar_epi16(last, samples_now);
  }
  predictors.left = Lane(carry, 0);
  if (stereo) predictors.right = Lane(carry, 1);
  return whole;
}

bool HasWideKernels() {
  static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return available;
}

}  // namespace tallow::wady_kernels

#else

namespace tallow::wady_kernels {

BlockWalk DecodeBlockWide(std::span<const uint8_t> block, std::span<int16_t> out, size_t stride) {
  return DecodeBlockPortable(block, out, stride);
}

size_t DecodeBytesWide(const uint8_t*, int16_t*, size_t, uint8_t, WadyPredictors&, int, bool) { return 0; }

bool HasWideKernels() { return false; }

}  // namespace tallow::wady_kernels

#endif
