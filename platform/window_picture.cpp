// The in-memory window picture and its change tracking.
#include "platform/window_picture.h"

#include <algorithm>
#include <cstring>

namespace tallow {

namespace {

// Clamps a 64-bit interval [lo, hi) into [0, limit).
void ClampSpan(int64_t& lo, int64_t& hi, int64_t limit) {
  // A negative bound becomes 0 and one past the limit becomes the limit; an interval that clamping
  // leaves reversed is caught by the caller's right <= left test.
  lo = std::clamp<int64_t>(lo, 0, limit);
  hi = std::clamp<int64_t>(hi, 0, limit);
}

}  // namespace

Rect ClipCopy(Rect src, int src_width, int src_height, int& dst_x, int& dst_y, int dst_width,
              int dst_height) {
  // Work in 64 bits: the sums below overflow int for extreme arguments.
  int64_t left = src.left, right = src.right, top = src.top, bottom = src.bottom;
  int64_t dx = dst_x, dy = dst_y;
  // Inside the source first.
  const int64_t cut_left = std::max<int64_t>(0, -left);
  const int64_t cut_top = std::max<int64_t>(0, -top);
  left += cut_left, dx += cut_left;
  top += cut_top, dy += cut_top;
  right = std::min<int64_t>(right, std::max(0, src_width));
  bottom = std::min<int64_t>(bottom, std::max(0, src_height));
  // Then inside the destination.
  if (dx < 0) left -= dx, dx = 0;
  if (dy < 0) top -= dy, dy = 0;
  // Keeps only as many columns as remain between dx and the destination's right edge.
  right = std::min<int64_t>(right, left + (std::max(0, dst_width) - dx));
  bottom = std::min<int64_t>(bottom, top + (std::max(0, dst_height) - dy));
  if (right <= left || bottom <= top) return Rect{};
  dst_x = static_cast<int>(dx);
  dst_y = static_cast<int>(dy);
  return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
              static_cast<int>(bottom)};
}

Rect UnionRect(const Rect& a, const Rect& b) {
  if (a.Empty()) return b.Empty() ? Rect{} : b;
  if (b.Empty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

WindowPicture::WindowPicture() : pixels_(kScreenWidth, kScreenHeight), shown_(kScreenWidth, kScreenHeight) {}

void WindowPicture::Copy(const Surface& picture, Rect src, int dst_x, int dst_y) {
  if (picture.width <= 0 || picture.height <= 0) return;
  const size_t stride = picture.Stride();
  // Counts only the rows the pixel buffer really holds, so no row past its end is read.
  const int rows_held = static_cast<int>(std::min<size_t>(picture.pixels.size() / stride,
                                                          static_cast<size_t>(picture.height)));
  const Rect from = ClipCopy(src, picture.width, rows_held, dst_x, dst_y, kScreenWidth, kScreenHeight);
  if (from.Empty()) return;
  const size_t bytes = static_cast<size_t>(from.Width()) * 3;
  for (int row = 0; row < from.Height(); ++row) {
    const uint8_t* in = picture.Row(from.top + row) + static_cast<size_t>(from.left) * 3;
    uint8_t* out = pixels_.Row(dst_y + row) + static_cast<size_t>(dst_x) * 3;
    std::memmove(out, in, bytes);
  }
  // The dirty area takes the whole destination rectangle even when the copied pixels equal the old
  // ones; TakeChanged sorts that out.
  dirty_ = UnionRect(dirty_, Rect{dst_x, dst_y, dst_x + from.Width(), dst_y + from.Height()});
}

void WindowPicture::Fill(Rect area, uint32_t rgb) {
  int64_t left = area.left, right = area.right, top = area.top, bottom = area.bottom;
  ClampSpan(left, right, kScreenWidth);
  ClampSpan(top, bottom, kScreenHeight);
  if (right <= left || bottom <= top) return;
  // Pixels are stored B, G, R, so the low byte of 0xRRGGBB is written first.
  const uint8_t bgr[3] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                          static_cast<uint8_t>(rgb >> 16)};
  for (int64_t y = top; y < bottom; ++y) {
    uint8_t* p = pixels_.Row(static_cast<int>(y)) + left * 3;
    for (int64_t x = left; x < right; ++x, p += 3) std::memcpy(p, bgr, 3);
  }
  dirty_ = UnionRect(dirty_, Rect{static_cast<int>(left), static_cast<int>(top),
                                  static_cast<int>(right), static_cast<int>(bottom)});
}

Rect WindowPicture::TakeChanged() {
  const Rect area = dirty_;
  dirty_ = Rect{};
  if (area.Empty()) return Rect{};
  Rect changed;
  const size_t offset = static_cast<size_t>(area.left) * 3;
  const size_t bytes = static_cast<size_t>(area.Width()) * 3;
  for (int y = area.top; y < area.bottom; ++y) {
    const uint8_t* now = pixels_.Row(y) + offset;
    uint8_t* was = shown_.Row(y) + offset;
    // A row identical to the shown copy adds nothing, which is how redrawing the same pixels
    // yields an empty result.
    if (std::memcmp(now, was, bytes) == 0) continue;
    size_t first = 0;
    while (now[first] == was[first]) ++first;
    size_t last = bytes - 1;
    while (now[last] == was[last]) --last;
    const int x0 = area.left + static_cast<int>(first / 3);
    const int x1 = area.left + static_cast<int>(last / 3) + 1;
    changed = UnionRect(changed, Rect{x0, y, x1, y + 1});
    // The row's whole dirty width goes into shown_, so the next call compares against what is now
    // displayed.
    std::memcpy(was, now, bytes);
  }
  return changed;
}

}  // namespace tallow
