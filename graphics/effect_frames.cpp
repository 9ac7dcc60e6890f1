// Sequence fields and the generated frames of the frame background.
#include "graphics/effect_frames.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/pixel_rows.h"

namespace tallow {
namespace {

// Row `sy` of `src` moved right by `dx`, its edge pixels repeated into what
// the move uncovers; `row` holds the source's width in pixels.
void ShiftedRow(const Surface& src, int sy, int dx, uint8_t* row) {
  const int w = src.width;
  const uint8_t* from = src.Row(sy);
  const int shift = std::clamp(dx, -w, w);
  // Destination columns [left, right) come straight from source columns
  // [left - shift, right - shift).
  const int left = std::max(0, shift);
  const int right = std::min(w, w + shift);
  if (right > left) std::memcpy(row + left * 3, from + (left - shift) * 3, static_cast<size_t>(right - left) * 3);
  for (int x = 0; x < left; ++x) std::memcpy(row + x * 3, from, 3);
  for (int x = std::max(right, 0); x < w; ++x) std::memcpy(row + x * 3, from + (w - 1) * 3, 3);
}

}  // namespace

int ParseFrameSequence(std::string_view digits, bool letters, std::span<uint8_t> out) {
  int length = 0;
  for (const char c : digits) {
    if (static_cast<size_t>(length) >= out.size()) break;
    if (c >= '0' && c <= '9') {
      out[length++] = static_cast<uint8_t>(c - '0');
    } else if (letters && c >= 'A' && c <= 'Z') {
      out[length++] = static_cast<uint8_t>(c - 'A' + 10);
    }
  }
  return length;
}

void MakeShiftedFrame(const Surface& scene, const Surface& screen, int dx, int dy, int weight, Surface& out) {
  if (out.width != scene.width || out.height != scene.height) out.Resize(scene.width, scene.height);
  if (scene.width <= 0 || scene.height <= 0) return;
  const bool blend = weight != 0 && screen.width == scene.width && screen.height == scene.height;
  std::vector<uint8_t> screen_row(blend ? scene.Stride() : 0);
  BlendWeights pair;
  for (int y = 0; y < scene.height; ++y) {
    const int sy = std::clamp(static_cast<int64_t>(y) - dy, int64_t{0}, int64_t{scene.height} - 1);
    uint8_t* row = out.Row(y);
    ShiftedRow(scene, static_cast<int>(sy), dx, row);
    if (!blend) continue;
    ShiftedRow(screen, static_cast<int>(sy), dx, screen_row.data());
    const std::span<uint8_t> frame_row(row, scene.Stride());
    CrossfadeRowPixels(pair, frame_row, screen_row, frame_row, weight, scene.width);
  }
}

}  // namespace tallow
