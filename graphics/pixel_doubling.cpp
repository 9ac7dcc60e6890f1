// Smooth doubling of movie frames for the doubled player.
#include "graphics/pixel_doubling.h"

#include <cstring>

namespace tallow {
namespace {

void DoubleRow(const uint8_t* src, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const uint8_t* p = src + 3 * x;
    const uint8_t* right = x + 1 < width ? p + 3 : p;
    uint8_t* o = out + 6 * x;
    o[0] = p[0];
    o[1] = p[1];
    o[2] = p[2];
    if (right == p) {
      o[3] = p[0];
      o[4] = p[1];
      o[5] = p[2];
    } else {
      o[3] = HalfSum(p[0], right[0]);
      o[4] = HalfSum(p[1], right[1]);
      o[5] = HalfSum(p[2], right[2]);
    }
  }
}

void AverageRows(const uint8_t* a, const uint8_t* b, size_t bytes, uint8_t* out) {
  for (size_t i = 0; i < bytes; ++i) out[i] = HalfSum(a[i], b[i]);
}

}  // namespace

void SmoothDouble(const Surface& src, Surface& dst) {
  if (src.width <= 0 || src.height <= 0) return;
  if (dst.width != 2 * src.width || dst.height != 2 * src.height) dst.Resize(2 * src.width, 2 * src.height);
  const size_t stride = dst.Stride();
  const int h = src.height;
  if (h == 1) {
    DoubleRow(src.Row(0), src.width, dst.Row(0));
    std::memcpy(dst.Row(1), dst.Row(0), stride);
    return;
  }
  DoubleRow(src.Row(0), src.width, dst.Row(0));
  for (int r = 1; r < h - 1; ++r) {
    DoubleRow(src.Row(r), src.width, dst.Row(2 * r));
    AverageRows(dst.Row(2 * r - 2), dst.Row(2 * r), stride, dst.Row(2 * r - 1));
  }
  // Row 2H - 3 averages the doubled last source row into the picture; the
  // last two rows then repeat the two before them.
  DoubleRow(src.Row(h - 1), src.width, dst.Row(2 * h - 2));
  AverageRows(dst.Row(2 * h - 4), dst.Row(2 * h - 2), stride, dst.Row(2 * h - 3));
  std::memcpy(dst.Row(2 * h - 2), dst.Row(2 * h - 4), stride);
  std::memcpy(dst.Row(2 * h - 1), dst.Row(2 * h - 3), stride);
}

}  // namespace tallow
