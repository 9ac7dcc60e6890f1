// Letterbox arithmetic for the scaled picture.
#include "platform/letterbox.h"

#include <algorithm>
#include <cstdint>

#include "graphics/surface.h"

namespace tallow {

PictureArea FitPicture(int area_x, int area_y, int area_width, int area_height) {
  if (area_width <= 0 || area_height <= 0) return PictureArea{area_x, area_y, 0, 0};
  // Compare the aspects in 64 bits so that huge windows cannot overflow.
  const int64_t w = area_width;
  const int64_t h = area_height;
  int64_t width = w;
  int64_t height = h;
  // The aspects are compared by cross-multiplying: when the area is no wider than 4:3 the width
  // fills it and the height follows, rounded to nearest. For 1000 x 1000, 600000 <= 800000, so
  // height = (600000 + 400) / 800 = 750.
  if (w * kScreenHeight <= h * kScreenWidth) {
    height = (w * kScreenHeight + kScreenWidth / 2) / kScreenWidth;
  } else {
    // A wider area lets the height fill it instead. For 1920 x 1080, width = (1080 * 800 + 300) /
    // 600 = 1440.
    width = (h * kScreenWidth + kScreenHeight / 2) / kScreenHeight;
  }
  width = std::max<int64_t>(width, 1);
  height = std::max<int64_t>(height, 1);
  PictureArea out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  // Any odd leftover pixel of the bars goes to the right or bottom side.
  out.x = area_x + static_cast<int>((w - width) / 2);
  out.y = area_y + static_cast<int>((h - height) / 2);
  return out;
}

ScaleFilter ScaleFilterFromSetting(int value) { return value == 1 ? ScaleFilter::Sharp : ScaleFilter::Smooth; }

PictureArea FitPictureSharp(int area_x, int area_y, int area_width, int area_height) {
  if (area_width < kScreenWidth || area_height < kScreenHeight) {
    return FitPicture(area_x, area_y, area_width, area_height);
  }
  // Largest factor at which both sides still fit. For 1920 x 1080, min(2, 1) = 1 gives 800 x 600
  // at (560, 240).
  const int factor = std::min(area_width / kScreenWidth, area_height / kScreenHeight);
  PictureArea out;
  out.width = kScreenWidth * factor;
  out.height = kScreenHeight * factor;
  out.x = area_x + (area_width - out.width) / 2;
  out.y = area_y + (area_height - out.height) / 2;
  return out;
}

PictureArea PlacePicture(ScaleFilter filter, int area_x, int area_y, int area_width, int area_height) {
  if (filter == ScaleFilter::Sharp) return FitPictureSharp(area_x, area_y, area_width, area_height);
  return FitPicture(area_x, area_y, area_width, area_height);
}

bool WindowToPicture(const PictureArea& area, int window_x, int window_y, int& picture_x,
                     int& picture_y) {
  picture_x = 0;
  picture_y = 0;
  if (area.width <= 0 || area.height <= 0) return false;
  const int64_t dx = static_cast<int64_t>(window_x) - area.x;
  const int64_t dy = static_cast<int64_t>(window_y) - area.y;
  const bool inside = dx >= 0 && dy >= 0 && dx < area.width && dy < area.height;
  // Floor division keeps points left of or above the picture negative before
  // they are clamped.
  auto scale = [](int64_t d, int64_t size, int64_t full) {
    const int64_t n = d * full;
    // n is a scaled window offset, so n / size is its picture position. For width 1600, dx 3 gives
    // 2400 / 1600 = 1; dx -1 gives -1 rather than truncating to 0.
    const int64_t q = n >= 0 ? n / size : -((-n + size - 1) / size);
    return static_cast<int>(std::clamp<int64_t>(q, 0, full - 1));
  };
  picture_x = scale(dx, area.width, kScreenWidth);
  picture_y = scale(dy, area.height, kScreenHeight);
  return inside;
}

void PictureToWindow(const PictureArea& area, int picture_x, int picture_y, int& window_x, int& window_y) {
  window_x = area.x;
  window_y = area.y;
  if (area.width <= 0 || area.height <= 0) return;
  // The first window pixel whose scaled-down position is the picture pixel.
  auto scale = [](int p, int64_t size, int64_t full) {
    const int64_t clamped = std::clamp<int64_t>(p, 0, full - 1);
    // This is ceil(p * size / full), kept inside the area by size - 1. For width 1000, picture x 1
    // gives (1000 + 799) / 800 = 2, and WindowToPicture maps 2 back to 1 while 1 maps to 0.
    return static_cast<int>(std::min((clamped * size + full - 1) / full, size - 1));
  };
  window_x = area.x + scale(picture_x, area.width, kScreenWidth);
  window_y = area.y + scale(picture_y, area.height, kScreenHeight);
}

}  // namespace tallow
