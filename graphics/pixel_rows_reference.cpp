// Plain byte loops for the byte-run blends.
#include "graphics/pixel_rows_reference.h"

#include <algorithm>
#include <cstddef>

namespace tallow::reference {
namespace {

// Groups split runs at multiples of 8, the same offsets as `kGroupBytes` and the vector loops, so
// both paths apply the zero-group rule to the same bytes.
constexpr size_t kGroup = 8;

size_t Shortest(size_t a, size_t b) { return std::min(a, b); }
size_t Shortest(size_t a, size_t b, size_t c) { return std::min({a, b, c}); }
size_t Shortest(size_t a, size_t b, size_t c, size_t e) { return std::min({a, b, c, e}); }

uint8_t MaskBlendByte(uint8_t a, uint8_t b, uint8_t m) {
  // The sum is taken in int and is at most 255 x 255 = 65,025, so the result is 0..254 and the
  // cast never cuts it.
  return static_cast<uint8_t>((a * (255 - m) + b * m) >> 8);
}

}  // namespace

void MaskBlendBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                    std::span<const uint8_t> mask) {
  const size_t n = Shortest(a.size(), b.size(), d.size(), mask.size());
  // The last group may be shorter than 8 bytes, since its end is cut at n; it follows the same
  // zero-mask rule.
  for (size_t start = 0; start < n; start += kGroup) {
    const size_t end = std::min(start + kGroup, n);
    // Decide before writing: the mask may be the destination itself.
    const bool empty = std::all_of(mask.begin() + start, mask.begin() + end, [](uint8_t m) { return m == 0; });
    for (size_t i = start; i < end; ++i) d[i] = empty ? a[i] : MaskBlendByte(a[i], b[i], mask[i]);
  }
}

void MaskBlendPlainBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                         std::span<const uint8_t> mask) {
  const size_t n = Shortest(a.size(), b.size(), d.size(), mask.size());
  for (size_t i = 0; i < n; ++i) d[i] = MaskBlendByte(a[i], b[i], mask[i]);
}

void CrossfadeBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d, int w) {
  w = std::clamp(w, 0, 256);
  const size_t n = Shortest(a.size(), b.size(), d.size());
  // The two weights add up to 256, so the result never passes 255. Example: w = 128, a = 255, b =
  // 0 gives 32,640 >> 8 = 127.
  for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>((a[i] * w + b[i] * (256 - w)) >> 8);
}

void ScaleBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int v) {
  v = std::clamp(v, 0, 256);
  const size_t n = Shortest(a.size(), d.size());
  for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>((a[i] * v) >> 8);
}

void AddBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d) {
  const size_t n = Shortest(a.size(), b.size(), d.size());
  // The bytes are promoted to int, so sums up to 510 are formed without wrapping before the min
  // caps them.
  for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(std::min(255, a[i] + b[i]));
}

void AddConstantBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int c) {
  c = std::clamp(c, 0, 255);
  const size_t n = Shortest(a.size(), d.size());
  for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(std::min(255, a[i] + c));
}

void SubConstantBytes(std::span<const uint8_t> a, std::span<uint8_t> d, int c) {
  c = std::clamp(c, 0, 255);
  const size_t n = Shortest(a.size(), d.size());
  // A - c is formed as an int and may be negative; max brings it up to 0 before the cast.
  for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(std::max(0, a[i] - c));
}

}  // namespace tallow::reference
