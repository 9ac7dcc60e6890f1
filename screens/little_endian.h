// Little-endian 32-bit integers inside the byte images of the save files,
// which store every integer that way whatever the machine's own order.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace tallow {

/// Writes `value` as 4 little-endian bytes at `out[at]`; the caller keeps `at + 4 <= out.size()`.
inline void PutLe32(std::span<uint8_t> out, size_t at, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

/// The 4 little-endian bytes at `bytes[at]` as a signed integer; the caller keeps `at + 4 <= bytes.size()`.
inline int32_t GetLe32(std::span<const uint8_t> bytes, size_t at) {
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

/// Writes every integer of `values` from `out[at]` on, 4 bytes each.
template <size_t N>
void PutLe32Array(std::span<uint8_t> out, size_t at, const std::array<int32_t, N>& values) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out.data() + at, values.data(), N * 4);
  } else {
    for (size_t i = 0; i < N; ++i) PutLe32(out, at + 4 * i, values[i]);
  }
}

/// Reads `values.size()` integers from `bytes[at]` on, 4 bytes each.
template <size_t N>
void GetLe32Array(std::span<const uint8_t> bytes, size_t at, std::array<int32_t, N>& values) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(values.data(), bytes.data() + at, N * 4);
  } else {
    for (size_t i = 0; i < N; ++i) values[i] = GetLe32(bytes, at + 4 * i);
  }
}

}  // namespace tallow
