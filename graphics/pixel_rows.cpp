// Row blends over raw bytes, 16 bytes at a time with SSE2 where the machine
// has it, else through the plain loops of pixel_rows_reference.cpp.
#include "graphics/pixel_rows.h"

#include <algorithm>

#include "graphics/pixel_rows_reference.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tallow {
namespace {

// The two-span form serves only the SSE2 loops below, so a build without SSE2 never calls it; the
// attribute keeps that build from warning about it.
[[maybe_unused]] size_t Shortest(size_t a, size_t b) { return std::min(a, b); }
// The three- and four-span forms size the row and byte-run blends, so every run stops at the end
// of its shortest span.
size_t Shortest(size_t a, size_t b, size_t c) { return std::min({a, b, c}); }
size_t Shortest(size_t a, size_t b, size_t c, size_t e) { return std::min({a, b, c, e}); }

// The first `groups` whole groups of a run of `limit` bytes, in bytes.
size_t GroupSpan(int groups, size_t limit) {
  // A zero or negative count gives no bytes; otherwise the count is cut to the whole groups that
  // fit the limit. Example: 300 groups over 2,400 bytes give 2,400; over 2,397 bytes only 299
  // groups fit, giving 2,392.
  if (groups <= 0) return 0;
  return std::min(static_cast<size_t>(groups), limit / kGroupBytes) * kGroupBytes;
}

#if defined(__SSE2__)

// All byte products below fit 16 bits: 255 x 256 and 255 x 255 + 255 x 0
// both stay under 65,536, so the sums never wrap before the shift.

__m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
__m128i Load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
void Store8(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

// (a x wa + b x wb) >> 8 per byte, the weights as 16-bit lanes.
__m128i Weigh16(__m128i a, __m128i b, __m128i wa, __m128i wb) {
  // Interleaving with zero widens each byte to a 16-bit lane, so the 16 bytes become a low and a
  // high half of eight lanes each.
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb));
  const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb));
  // Each sum is at most 255 x 256 = 65,280, so after the shift every lane holds 0..255 and the
  // saturating pack only narrows it back to bytes.
  return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

// (a x (255 - m) + b x m) >> 8 per byte.
__m128i MaskBlend16(__m128i a, __m128i b, __m128i m) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i inverse = _mm_xor_si128(m, _mm_set1_epi8(static_cast<char>(0xFF)));  // 255 - m
  const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(inverse, zero)),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(m, zero)));
  const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(inverse, zero)),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(m, zero)));
  // Example: a = 0, b = 200, m = 128 gives (0 x 127 + 200 x 128) >> 8 = 25,600 >> 8 = 100.
  return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

// The mask blend of two 8-byte groups, where a group with an all-zero mask
// keeps A.
__m128i MaskBlendGroups16(__m128i a, __m128i b, __m128i m) {
  // Each mask byte that is 0 becomes 0xFF, every other byte 0.
  const __m128i zero_bytes = _mm_cmpeq_epi8(m, _mm_setzero_si128());
  // A 32-bit word turns all-ones only when all four of its mask bytes were 0.
  const __m128i zero_words = _mm_cmpeq_epi32(zero_bytes, _mm_set1_epi32(-1));
  // Swapping neighbouring words and AND-ing makes each 64-bit half all-ones only when both words,
  // that is the whole 8-byte group, had a zero mask.
  const __m128i zero_groups = _mm_and_si128(zero_words, _mm_shuffle_epi32(zero_words, _MM_SHUFFLE(2, 3, 0, 1)));
  // Zero groups take A byte for byte, the rest the blend. With `Load8` the upper half is all zero,
  // so it counts as a zero group, but it is never stored.
  return _mm_or_si128(_mm_and_si128(zero_groups, a), _mm_andnot_si128(zero_groups, MaskBlend16(a, b, m)));
}

#endif  // __SSE2__

}  // namespace

// Only W1 is stored; W2 is always worked out as 256 - w, so the pair cannot fall out of step.
void SetBlendWeights(BlendWeights& pair, int w) { pair.w = std::clamp(w, 0, 256); }

void MaskBlendRow(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                  std::span<const uint8_t> mask, int groups) {
  // The count is cut to whole groups, so `MaskBlendBytes` sees a multiple of 8 bytes and every
  // group it checks is a whole one; bytes past n are left as they were.
  const size_t n = GroupSpan(groups, Shortest(a.size(), b.size(), d.size(), mask.size()));
  MaskBlendBytes(a.first(n), b.first(n), d.first(n), mask.first(n));
}

void CrossfadeRow(const BlendWeights& pair, std::span<const uint8_t> a, std::span<const uint8_t> b,
                  std::span<uint8_t> d, int groups) {
  // Passing B first makes w its weight: w = 256 gives B exactly and w = 0 gives A.
  const size_t n = GroupSpan(groups, Shortest(a.size(), b.size(), d.size()));
  // B carries W1 here, the reverse of CrossfadeFrame's A.
  CrossfadeBytes(b.first(n), a.first(n), d.first(n), pair.w);
}

void CrossfadeRowW(BlendWeights& pair, std::span<const uint8_t> a, std::span<const uint8_t> b,
                   std::span<uint8_t> d, int w, int groups) {
  // The weight is stored before blending, so later `CrossfadeRow` calls on the same pair blend
  // with this w.
  SetBlendWeights(pair, w);
  CrossfadeRow(pair, a, b, d, groups);
}

void CrossfadeRowPixels(BlendWeights& pair, std::span<const uint8_t> a, std::span<const uint8_t> b,
                        std::span<uint8_t> d, int w, int pixels) {
  // The product is taken in 64 bits so a large pixel count cannot overflow. Example: 801 pixels
  // give 2,403 / 8 = 300 groups, 2,400 bytes, and leave the last pixel untouched; zero or fewer
  // pixels give no groups.
  const int groups = pixels > 0 ? static_cast<int>(static_cast<int64_t>(pixels) * 3 / 8) : 0;
  CrossfadeRowW(pair, a, b, d, w, groups);
}

#if defined(__SSE2__)

void MaskBlendBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                    std::span<const uint8_t> mask) {
  const size_t n = Shortest(a.size(), b.size(), d.size(), mask.size());
  size_t i = 0;
  // Each step covers two groups, and i stays a multiple of 8, so groups start at the same offsets
  // as in the plain loop. Mask, A and B are loaded before the store, which lets the mask be the
  // destination.
  for (; i + 16 <= n; i += 16) {
    const __m128i m = Load(mask.data() + i);
    // Transparent runs (most of a glyph or sprite) are copied without blending.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128())) == 0xFFFF) {
      // When all 16 mask bytes are 0, both groups would keep A anyway, so A is copied without
      // computing the blend.
      Store(d.data() + i, Load(a.data() + i));
      continue;
    }
    Store(d.data() + i, MaskBlendGroups16(Load(a.data() + i), Load(b.data() + i), m));
  }
  // At most one more whole group fits here; the fewer than 8 bytes after it form one partial
  // group, which the plain loop blends under the same zero-group rule.
  if (i + 8 <= n) {
    // The upper half loads as zeros and is not stored.
    Store8(d.data() + i, MaskBlendGroups16(Load8(a.data() + i), Load8(b.data() + i), Load8(mask.data() + i)));
    i += 8;
  }
  reference::MaskBlendBytes(a.subspan(i, n - i), b.subspan(i, n - i), d.subspan(i, n - i),
                            mask.subspan(i, n - i));
}

void MaskBlendPlainBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                         std::span<const uint8_t> mask) {
  const size_t n = Shortest(a.size(), b.size(), d.size(), mask.size());
  size_t i = 0;
  // There is no zero check here; the last 0 to 15 bytes go to the plain loop.
  for (; i + 16 <= n; i += 16) {
    Store(d.data() + i, MaskBlend16(Load(a.data() + i), Load(b.data() + i), Load(mask.data() + i)));
  }
  reference::MaskBlendPlainBytes(a.subspan(i, n - i), b.subspan(i, n - i), d.subspan(i, n - i),
                                 mask.subspan(i, n - i));
}

void CrossfadeBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d, int w) {
  // Clamping before the weights are built keeps w and 256 - w both in 0..256, so each fits a
  // 16-bit lane. The plain loop gets the clamped value.
  w = std::clamp(w, 0, 256);
  const size_t n = Shortest(a.size(), b.size(), d.size());
  const __m128i wa = _mm_set1_epi16(static_cast<short>(w));
  const __m128i wb = _mm_set1_epi16(static_cast<short>(256 - w));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) Store(d.data() + i, Weigh16(Load(a.data() + i), Load(b.data() + i), wa, wb));
  reference::CrossfadeBytes(a.subspan(i, n - i), b.subspan(i, n - i), d.subspan(i, n - i), w);
}

void ScaleBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int v) {
  v = std::clamp(v, 0, 256);
  const size_t n = Shortest(a.size(), d.size());
  const __m128i weight = _mm_set1_epi16(static_cast<short>(v));
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    // The high half of (A x 256) x v is (A x v) >> 8, with no shift needed.
    const __m128i x = Load(a.data() + i);
    // Unpacking zero below x puts x x 256 in each lane. Example: x = 200, v = 128 gives 51,200 x
    // 128 = 6,553,600, whose high 16 bits are 100, the same as (200 x 128) >> 8.
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, x), weight);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, x), weight);
    Store(d.data() + i, _mm_packus_epi16(lo, hi));
  }
  reference::ScaleBytes(a.subspan(i, n - i), d.subspan(i, n - i), v);
}

void AddBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d) {
  const size_t n = Shortest(a.size(), b.size(), d.size());
  size_t i = 0;
  // The unsigned saturating add stops at 255, the same result as min(255, A + B).
  for (; i + 16 <= n; i += 16) Store(d.data() + i, _mm_adds_epu8(Load(a.data() + i), Load(b.data() + i)));
  reference::AddBytes(a.subspan(i, n - i), b.subspan(i, n - i), d.subspan(i, n - i));
}

void AddConstantBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int c) {
  // Clamping lets c fit one byte for `_mm_set1_epi8`: 300 becomes 255, which makes every byte 255,
  // and -5 becomes 0, which copies A.
  c = std::clamp(c, 0, 255);
  const size_t n = Shortest(a.size(), d.size());
  const __m128i constant = _mm_set1_epi8(static_cast<char>(c));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) Store(d.data() + i, _mm_adds_epu8(Load(a.data() + i), constant));
  reference::AddConstantBytes(a.subspan(i, n - i), d.subspan(i, n - i), c);
}

void SubConstantBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int c) {
  c = std::clamp(c, 0, 255);
  const size_t n = Shortest(a.size(), d.size());
  const __m128i constant = _mm_set1_epi8(static_cast<char>(c));
  size_t i = 0;
  // The unsigned saturating subtract stops at 0, the same result as max(0, A - c).
  for (; i + 16 <= n; i += 16) Store(d.data() + i, _mm_subs_epu8(Load(a.data() + i), constant));
  reference::SubConstantBytes(a.subspan(i, n - i), d.subspan(i, n - i), c);
}

#else  // no SSE2: the plain loops

// Without SSE2, each byte-run blend hands its spans whole to the plain loops, which do their own
// length and weight clamping.
void MaskBlendBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                    std::span<const uint8_t> mask) {
  reference::MaskBlendBytes(a, b, d, mask);
}
void MaskBlendPlainBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                         std::span<const uint8_t> mask) {
  reference::MaskBlendPlainBytes(a, b, d, mask);
}
void CrossfadeBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d, int w) {
  reference::CrossfadeBytes(a, b, d, w);
}
void ScaleBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int v) { reference::ScaleBytes(a, d, v); }
void AddBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d) {
  reference::AddBytes(a, b, d);
}
void AddConstantBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int c) {
  reference::AddConstantBytes(a, d, c);
}
void SubConstantBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int c) {
  reference::SubConstantBytes(a, d, c);
}

#endif  // __SSE2__

}  // namespace tallow
