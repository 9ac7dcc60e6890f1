// An off-screen picture: 24 bits a pixel, stored B, G, R, rows from the top.
// Every picture the engine composes, decodes or shows is one of these.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "resources/zero_pages.h"

namespace tallow {

/// A rectangle in pixels; right and bottom are exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
};

/// Pixel memory from zero pages: a black surface costs no resident memory
/// until it is drawn on.
using PixelBuffer = std::vector<uint8_t, ZeroPageAllocator<uint8_t>>;

/// A 24-bit surface. Rows are packed (stride = width * 3) with no padding.
struct Surface {
  int width = 0;
  int height = 0;
  PixelBuffer pixels;  ///< width * height * 3 bytes, B, G, R

  Surface() = default;
  Surface(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 3) {}

  /// Resizes the surface; the contents become black.
  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels = PixelBuffer(static_cast<size_t>(w) * h * 3);
  }
  /// The surface at `w` x `h`, black: in place when it has that size
  /// already (its memory is kept), else as `Resize`.
  void Blacken(int w, int h) {
    if (w != width || h != height) return Resize(w, h);
    std::fill(pixels.begin(), pixels.end(), uint8_t{0});
  }
  size_t Stride() const { return static_cast<size_t>(width) * 3; }
  uint8_t* Row(int y) { return pixels.data() + Stride() * y; }
  const uint8_t* Row(int y) const { return pixels.data() + Stride() * y; }
  Rect Bounds() const { return Rect{0, 0, width, height}; }
};

/// The size of the game picture.
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

}  // namespace tallow
