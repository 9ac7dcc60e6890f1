// The click-wait icon: frame choice and composition over the screen.
#include "text/click_wait_icon.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;

TEST(ClickWaitIcon, FrameChoice) {
  struct Case {
    uint32_t counter;
    int timing, patterns, frame;
  } cases[] = {
      {5, 0, 8, 5}, {9, 0, 8, 1}, {9, 2, 8, 2}, {100, 2, 8, 1},
      {7, 40, 3, 0},   // a timing past 31 shifts by 31
      {5, 1, 0, 0},    // no patterns: frame 0, never a division by zero
      {5, -3, 4, 1},   // a negative timing counts as 0
  };
  for (const Case& c : cases) EXPECT_EQ(ClickWaitFrame(c.counter, c.timing, c.patterns), c.frame) << c.counter;
}

// Two 8 x 2 frames side by side: frame k is (B 10k+10, G 0, R 0); mask row 0 is
// 255, mask row 1 is 0.
Surface Icons() {
  Surface icons(16, 4);
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 2; ++y) icons.Row(y)[x * 3] = static_cast<uint8_t>(x < 8 ? 10 : 20);
    std::fill(icons.Row(2) + x * 3, icons.Row(2) + x * 3 + 3, 255);
  }
  return icons;
}

TEST(ClickWaitIcon, ComposesOverTheScreenIntoTheWorkSurfaceOnly) {
  std::mt19937 rng(5);
  Surface screen(30, 30);
  for (uint8_t& b : screen.pixels) b = static_cast<uint8_t>(rng());
  const Surface before = screen;
  Surface work(8, 2);
  ComposeClickWait(screen, 4, 6, Icons(), 1, work);
  EXPECT_EQ(test::DifferingPixels(screen, before), 0);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(PixelAt(work, x, 0), uint32_t{20 * 255 >> 8} << 16);
    EXPECT_EQ(PixelAt(work, x, 1), PixelAt(screen, 4 + x, 7));
  }
  // A frame past the picture, or an icon partly off the screen, stays safe.
  ComposeClickWait(screen, 4, 6, Icons(), 5, work);
  EXPECT_EQ(PixelAt(work, 0, 0), PixelAt(screen, 4, 6));
  ComposeClickWait(screen, 26, 29, Icons(), 0, work);
  EXPECT_EQ(PixelAt(work, 6, 1), 0u);
}

}  // namespace
}  // namespace tallow
