// The scene filters over raw B, G, R bytes.
#include "graphics/scene_filter.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tallow {

namespace {

// Builds a 256-entry table once so each byte costs one lookup, then maps every byte alike (B, G
// and R, and any trailing partial pixel). The caller clamps level to 0..16, so (16 x 255) >> 4 =
// 255 still fits a byte; for example, level 8 turns 200 into 100.
void Darken(Surface& scene, int level) {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<uint8_t>((level * b) >> 4);
  for (uint8_t& b : scene.pixels) b = table[b];
}

template <typename Recolour>
void EachPixel(Surface& scene, Recolour recolour) {
  // Rounds down to whole pixels, so trailing bytes that do not form a pixel are left as they were;
  // 10 bytes give end 9.
  const size_t end = scene.pixels.size() - scene.pixels.size() % 3;
  for (size_t i = 0; i < end; i += 3) {
    uint8_t* p = &scene.pixels[i];
    const int g = (p[0] + p[1] + p[2]) / 3;
    recolour(p, g);
  }
}

// A half turn is the pixel sequence reversed.
void Rotate(Surface& scene) {
  const size_t count = scene.pixels.size() / 3;
  uint8_t* p = scene.pixels.data();
  // The caller returns early below 3 bytes, so count is at least 1 and count - 1 cannot wrap; with
  // an odd count the middle pixel meets itself and stays.
  for (size_t i = 0, j = count - 1; i < j; ++i, --j) {
    std::swap_ranges(p + i * 3, p + i * 3 + 3, p + j * 3);
  }
}

}  // namespace

void ApplySceneFilter(Surface& scene, int32_t mode, int32_t level) {
  // Fewer than 3 bytes hold no whole pixel, and Rotate relies on at least one.
  if (scene.pixels.size() < 3) return;
  switch (mode) {
    case kFilterDarken:
      Darken(scene, std::clamp(level, 0, 16));
      break;
    case kFilterSepia:
      EachPixel(scene, [](uint8_t* p, int g) {
        // With g = 100 the pixel becomes B 25, G 75, R 100.
        p[0] = static_cast<uint8_t>(g >> 2);
        p[1] = static_cast<uint8_t>((3 * g) >> 2);
        p[2] = static_cast<uint8_t>(g);
      });
      break;
    case kFilterGrey:
      EachPixel(scene, [](uint8_t* p, int g) { p[0] = p[1] = p[2] = static_cast<uint8_t>(g); });
      break;
    case kFilterRotate:
      Rotate(scene);
      break;
    default:
      break;
  }
}

}  // namespace tallow
