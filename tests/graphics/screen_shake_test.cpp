// The shake's step offsets by type, and the shifted frame with its black
// strips covering the window exactly once for any offset.
#include "graphics/screen_shake.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace tallow {
namespace {

TEST(ScreenShake, OffsetsByType) {
  struct Case {
    int type;
    int a;
    uint32_t bits;
    int dx;
    int dy;
  };
  const Case cases[] = {
      {0, 20, 0, 0, -20},  // bit 1 of 20 clear: up
      {0, 18, 0, 0, 18},   // bit 1 of 18 set: down
      {1, 20, 0, -20, 0},  {1, 2, 0, 2, 0},
      // The eight directions, then only the low three bits count.
      {2, 4, 0, 0, -4},    {2, 4, 1, 4, -4},  {2, 4, 2, 4, 0},   {2, 4, 3, 4, 4},
      {2, 4, 4, 0, 4},     {2, 4, 5, -4, 4},  {2, 4, 6, -4, 0},  {2, 4, 7, -4, -4},
      {2, 4, 0xFFFFFFF9u, 4, -4},
      {5, 20, 3, 0, 0},    {-1, 20, 3, 0, 0},
  };
  for (const Case& c : cases) {
    const ShakeStep s = ShakeOffset(c.type, c.a, c.bits);
    EXPECT_EQ(s.dx, c.dx) << "type " << c.type << " a " << c.a << " bits " << c.bits;
    EXPECT_EQ(s.dy, c.dy) << "type " << c.type << " a " << c.a << " bits " << c.bits;
  }
}

TEST(ScreenShake, ShiftedFrameAndStripsCoverTheWindowOnce) {
  constexpr int kW = 8, kH = 6;
  for (int dx = -10; dx <= 10; ++dx) {
    for (int dy = -8; dy <= 8; ++dy) {
      const ShiftedFrame f = ShiftFrame(kW, kH, dx, dy);
      std::vector<int> covered(kW * kH, 0);
      const auto cover = [&](Rect r) {
        for (int y = r.top; y < r.bottom; ++y) {
          for (int x = r.left; x < r.right; ++x) {
            ASSERT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << dx << "," << dy;
            ++covered[y * kW + x];
          }
        }
      };
      if (!f.source.Empty()) {
        // The source pixel (sx, sy) lands at (sx + dx, sy + dy).
        EXPECT_EQ(f.x, f.source.left + dx);
        EXPECT_EQ(f.y, f.source.top + dy);
        cover(Rect{f.x, f.y, f.x + f.source.Width(), f.y + f.source.Height()});
      }
      for (const Rect& strip : f.strips) {
        if (!strip.Empty()) cover(strip);
      }
      for (int n : covered) ASSERT_EQ(n, 1) << "offset " << dx << "," << dy;
    }
  }
}

TEST(ScreenShake, ExtremeOffsetsLeaveOnlyBlack) {
  for (int d : {INT_MIN, -801, 800, INT_MAX}) {
    const ShiftedFrame f = ShiftFrame(kScreenWidth, kScreenHeight, d, 0);
    EXPECT_TRUE(f.source.Empty());
    EXPECT_EQ(f.strips[1].Width() * f.strips[1].Height(), kScreenWidth * kScreenHeight);
  }
}

}  // namespace
}  // namespace tallow
