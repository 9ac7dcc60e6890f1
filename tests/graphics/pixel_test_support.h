// Random pixels and masks for the pixel-operation tests, from a fixed seed so
// that a failure repeats.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/surface.h"

namespace tallow::test {

using Bytes = std::vector<uint8_t>;

inline Bytes RandomBytes(std::mt19937& rng, size_t n) {
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes out(n);
  for (uint8_t& b : out) b = static_cast<uint8_t>(byte(rng));
  return out;
}

/// A mask whose 8-byte groups are a mix of all 0, all 255, partly 0 and
/// random bytes, so every path of the zero-group rule is taken.
inline Bytes RandomMask(std::mt19937& rng, size_t n) {
  Bytes out = RandomBytes(rng, n);
  std::uniform_int_distribution<int> kind(0, 3);
  for (size_t start = 0; start < n; start += 8) {
    const int k = kind(rng);
    for (size_t i = start; i < n && i < start + 8; ++i) {
      if (k == 0) out[i] = 0;
      if (k == 1) out[i] = 255;
      if (k == 2 && i % 3 != 0) out[i] = 0;
    }
  }
  return out;
}

inline Surface RandomSurface(std::mt19937& rng, int w, int h) {
  Surface s(w, h);
  const Bytes bytes = RandomBytes(rng, s.pixels.size());
  s.pixels.assign(bytes.begin(), bytes.end());
  return s;
}

inline Surface MaskSurface(std::mt19937& rng, int w, int h) {
  Surface s(w, h);
  const Bytes bytes = RandomMask(rng, s.pixels.size());
  s.pixels.assign(bytes.begin(), bytes.end());
  return s;
}

inline Surface Filled(int w, int h, uint8_t value) {
  Surface s(w, h);
  s.pixels.assign(s.pixels.size(), value);
  return s;
}

}  // namespace tallow::test
