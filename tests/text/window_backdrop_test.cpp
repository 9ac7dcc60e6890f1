// The window backdrop blend and the window picture's tint.
#include "text/window_backdrop.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::FilledSurface;
using test::PixelAt;

// A 16 x 3 window picture: colour rows (B 40, G 60, R 80) over mask rows
// 255 (row 0), 0 (row 1) and 128 (row 2).
Surface WindowPicture() {
  Surface pic(16, 6);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = pic.Row(y) + x * 3;
      p[0] = 40, p[1] = 60, p[2] = 80;
    }
  }
  const uint8_t masks[3] = {255, 0, 128};
  for (int y = 0; y < 3; ++y) std::fill(pic.Row(3 + y), pic.Row(3 + y) + pic.Stride(), masks[y]);
  return pic;
}

TEST(WindowBackdrop, BlendsThePictureOverTheSceneThroughItsMask) {
  std::mt19937 rng(11);
  Surface scene(40, 20);
  for (uint8_t& b : scene.pixels) b = static_cast<uint8_t>(rng());
  Surface backdrop(16, 3);
  ASSERT_TRUE(BlendWindowBackdrop(scene, 5, 10, WindowPicture(), backdrop));
  for (int x = 0; x < 16; ++x) {
    const uint8_t* s0 = scene.Row(10) + (5 + x) * 3;
    const uint8_t* s2 = scene.Row(12) + (5 + x) * 3;
    const uint8_t* b0 = backdrop.Row(0) + x * 3;
    const uint8_t* b2 = backdrop.Row(2) + x * 3;
    const int colour[3] = {40, 60, 80};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(b0[k], (s0[k] * 0 + colour[k] * 255) >> 8);
      EXPECT_EQ(b2[k], (s2[k] * 127 + colour[k] * 128) >> 8);
    }
    EXPECT_EQ(PixelAt(backdrop, x, 1), PixelAt(scene, 5 + x, 11));  // mask 0: the scene, exactly
  }
}

TEST(WindowBackdrop, OutsideTheSceneAndSmallPicturesStaySafe) {
  Surface scene = FilledSurface(20, 20, 90);
  Surface backdrop(16, 3);
  // Half off the left and bottom edges: the missing scene counts as black.
  ASSERT_TRUE(BlendWindowBackdrop(scene, -8, 18, WindowPicture(), backdrop));
  EXPECT_EQ(PixelAt(backdrop, 0, 1), 0u);          // left of the scene, mask 0
  EXPECT_EQ(PixelAt(backdrop, 10, 1), 0x5A5A5Au);  // scene row 19, mask 0
  EXPECT_EQ(PixelAt(backdrop, 10, 2), 0x141E28u);  // below the scene: black x 127 + colour x 128
  EXPECT_EQ(PixelAt(backdrop, 10, 0), 0x273B4Fu);  // mask 255: colour x 255 >> 8
  // A picture smaller than the window: reported, and the rest is the scene.
  Surface small = WindowPicture();
  small.Resize(8, 2);
  EXPECT_FALSE(BlendWindowBackdrop(scene, 0, 0, small, backdrop));
  EXPECT_EQ(PixelAt(backdrop, 12, 2), 0x5A5A5Au);
  EXPECT_FALSE(BlendWindowBackdrop(scene, 0, 0, Surface{}, backdrop));
  EXPECT_EQ(PixelAt(backdrop, 0, 0), 0x5A5A5Au);
}

TEST(WindowBackdrop, TintFollowsTheTintMask) {
  Surface tint(16, 3);
  const uint8_t masks[3] = {255, 0, 255};
  for (int y = 0; y < 3; ++y) std::fill(tint.Row(y), tint.Row(y) + tint.Stride(), masks[y]);
  struct Case {
    bool colour, alpha;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    Surface pic = WindowPicture();
    const Surface before = pic;
    TintWindowPicture(pic, tint, 3, c.colour, Bgr{200, 100, 0}, c.alpha, 50);
    // Colour rows 0 and 2 move to (B 200, G 100, R 0); row 1 (tint mask 0) stays.
    EXPECT_EQ(PixelAt(pic, 3, 0), c.colour ? (199u << 16 | 99u << 8 | 0u) : PixelAt(before, 3, 0));
    EXPECT_EQ(PixelAt(pic, 3, 1), PixelAt(before, 3, 1));
    // Mask rows 3 and 5 move to grey 50; row 4 stays.
    EXPECT_EQ(PixelAt(pic, 3, 3), c.alpha ? 0x313131u : PixelAt(before, 3, 3));
    EXPECT_EQ(PixelAt(pic, 3, 4), PixelAt(before, 3, 4));
    EXPECT_EQ(PixelAt(pic, 3, 5), c.alpha ? 0x313131u : PixelAt(before, 3, 5));
  }
  Surface pic = WindowPicture();
  TintWindowPicture(pic, Surface{}, 3, true, Bgr{}, true, 0);  // no tint mask: nothing to follow
  EXPECT_EQ(test::DifferingPixels(pic, WindowPicture()), 0);
}

}  // namespace
}  // namespace tallow
