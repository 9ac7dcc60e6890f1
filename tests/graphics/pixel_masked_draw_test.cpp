// The masked picture draws: clipping on every side against a plain per-byte
// model, the remainder pixels, the side-by-side mask offset and the stacked
// draw's refusals.
#include "graphics/pixel_masked_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pixel_test_support.h"

namespace tallow {
namespace {

using test::Filled;
using test::RandomSurface;

// The clipped draw written out plainly: mask pixel (mx + c, r) of `mask`
// belongs to colour pixel (cx + c, r) of `colour`.
void ModelDraw(Surface& d, const Surface& colour, int cx, const Surface& mask, int mx, int w, int h, int x,
               int y) {
  // sx and sy count the source columns and rows skipped when the draw is clipped at the left or
  // top edge.
  int sx = 0, sy = 0;
  // For example, x=-5 with w=37 draws 32 columns, starting at source column 5, at destination x 0.
  if (x < 0) w += x, sx = -x, x = 0;
  if (y < 0) h += y, sy = -y, y = 0;
  // The draw does nothing if it starts past the right or bottom edge, or if clipping left no width
  // or height.
  if (x >= d.width || y >= d.height || w <= 0 || h <= 0) return;
  w = std::min(w, d.width - x);
  h = std::min(h, d.height - y);
  // grouped is the byte count of the row's whole 8-pixel runs. For example, a 10-pixel row has
  // grouped = 24, so its last 2 pixels (6 bytes) never qualify for keeping.
  const int grouped = (w >> 3) * 24;
  for (int r = 0; r < h; ++r) {
    uint8_t* dst = d.Row(y + r) + x * 3;
    const uint8_t* src = colour.Row(sy + r) + (cx + sx) * 3;
    const uint8_t* m = mask.Row(sy + r) + (mx + sx) * 3;
    for (int i = 0; i < w * 3; ++i) {
      const int group = i / 8 * 8;
      // A byte is left untouched only when its 8-byte mask group is all zero. Otherwise it is
      // blended, so even mask 0 loses a step: 200 becomes (200*255)>>8 = 199.
      const bool keep = i < grouped && std::all_of(m + group, m + group + 8, [](uint8_t v) { return v == 0; });
      if (!keep) dst[i] = static_cast<uint8_t>((dst[i] * (255 - m[i]) + src[i] * m[i]) >> 8);
    }
  }
}

TEST(DrawMaskedTest, ClipsOnAllFourSidesLikeThePlainModel) {
  std::mt19937 rng(11);
  const Surface colour = RandomSurface(rng, 37, 23);
  const Surface mask = test::MaskSurface(rng, 37, 23);
  const Surface backdrop = RandomSurface(rng, 64, 48);
  // These ranges take the 37x23 picture past every edge of the 64x48 backdrop, partly and wholly.
  std::uniform_int_distribution<int> px(-45, 70), py(-30, 55);
  for (int trial = 0; trial < 300; ++trial) {
    // The first trial draws at the origin unclipped; the rest use random positions.
    const int x = trial == 0 ? 0 : px(rng), y = trial == 0 ? 0 : py(rng);
    Surface got = backdrop, want = backdrop;
    DrawMasked(got, colour, mask, x, y);
    ModelDraw(want, colour, 0, mask, 0, 37, 23, x, y);
    ASSERT_EQ(got.pixels, want.pixels) << "at " << x << "," << y;
  }
}

TEST(DrawMaskedTest, SideBySideClipsLikeThePlainModel) {
  std::mt19937 rng(12);
  Surface picture = RandomSurface(rng, 75, 20);  // odd width: colour 37 wide, mask from column 37
  const Surface mask = test::MaskSurface(rng, 75, 20);
  // Copying the mask into columns 37 onward makes the picture's right part the mask for its left
  // 37 colour columns. Column 74 is never read.
  for (int y = 0; y < 20; ++y) std::copy_n(mask.Row(y) + 37 * 3, 37 * 3, picture.Row(y) + 37 * 3);
  const Surface backdrop = RandomSurface(rng, 50, 30);
  std::uniform_int_distribution<int> px(-40, 55), py(-25, 35);
  for (int trial = 0; trial < 300; ++trial) {
    const int x = px(rng), y = py(rng);
    Surface got = backdrop, want = backdrop;
    DrawMaskedSideBySide(got, x, y, picture);
    ModelDraw(want, picture, 0, picture, 37, 37, 20, x, y);
    ASSERT_EQ(got.pixels, want.pixels) << "at " << x << "," << y;
  }
}

// Colour column x holds value x, and the mask half (bytes 300 onward, columns 100 to 199) is all
// 255. At x=-50, destination column x shows colour column 50+x, e.g. ((50+0)*255)>>8 = 49 at x=0.
// Columns 50 onward keep 250, as does row 400 below the picture.
TEST(DrawMaskedTest, SideBySideAtMinus50DrawsTheRight50ColourColumns) {
  Surface picture(200, 400);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 100; ++x) std::fill_n(picture.Row(y) + x * 3, 3, static_cast<uint8_t>(x));
    std::fill_n(picture.Row(y) + 300, 300, 255);  // the mask half: fully opaque
  }
  Surface d = Filled(800, 600, 250);
  DrawMaskedSideBySide(d, -50, 0, picture);
  for (int x = 0; x < 60; ++x) {
    const uint8_t want = x < 50 ? static_cast<uint8_t>(((50 + x) * 255) >> 8) : 250;
    EXPECT_EQ(d.Row(0)[x * 3], want) << x;
    EXPECT_EQ(d.Row(399)[x * 3 + 2], want) << x;
  }
  EXPECT_EQ(d.Row(400)[0], 250);
}

TEST(DrawMaskedTest, PositionsThatDrawNothing) {
  const Surface colour = Filled(16, 16, 0), mask = Filled(16, 16, 255);
  struct Case {
    int x, y;
  } cases[] = {{0, 600}, {800, 0}, {-16, 0}, {0, -16}, {-2000000000, 5}, {5, 2000000000}};
  for (const Case& c : cases) {
    Surface d = Filled(800, 600, 9);
    DrawMasked(d, colour, mask, c.x, c.y);
    EXPECT_EQ(d.pixels, Filled(800, 600, 9).pixels) << c.x << "," << c.y;
  }
}

TEST(DrawMaskedTest, RemainderPixelsHaveNoZeroGroupRule) {
  // 10 pixels wide under an all-zero mask: the first 8 keep their bytes, the
  // last 2 are blended byte by byte and lose one step.
  const Surface colour = Filled(10, 1, 0), mask = Filled(10, 1, 0);
  Surface d = Filled(12, 1, 200);
  DrawMasked(d, colour, mask, 0, 0);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(d.Row(0)[x * 3], x < 8 || x >= 10 ? 200 : (200 * 255) >> 8) << x;
}

// Only the part covered by both colour and mask is drawn, so the 9x4 mask at (1, 2) limits the
// draw to x 1 to 9 and y 2 to 5.
TEST(DrawMaskedTest, MaskSmallerThanColourBoundsTheDraw) {
  const Surface colour = Filled(20, 10, 0), mask = Filled(9, 4, 255);
  Surface d = Filled(30, 20, 100);
  DrawMasked(d, colour, mask, 1, 2);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool drawn = x >= 1 && x < 10 && y >= 2 && y < 6;
      ASSERT_EQ(d.Row(y)[x * 3], drawn ? 0 : 100) << x << "," << y;
    }
  }
}

// The top half of the picture's rows is colour and the bottom half mask, so a 20x8 picture draws 4
// rows. At (780, 596) it ends exactly at 800 and 600. Any overhang or negative position returns
// false and draws nothing.
TEST(DrawMaskedStackedTest, RefusesWhatDoesNotFitAndDrawsWholeGroups) {
  struct Case {
    const char* name;
    int pw, ph, x, y;
    bool drawn;
  } cases[] = {
      {"fits exactly at the bottom right", 20, 8, 780, 596, true},
      {"overhangs the right edge by one pixel", 20, 8, 781, 0, false},
      {"overhangs the bottom edge by one row", 20, 8, 0, 597, false},
      {"negative x", 20, 8, -1, 0, false},
      {"negative y", 20, 8, 0, -1, false},
  };
  for (const Case& c : cases) {
    Surface picture(c.pw, c.ph);
    std::fill_n(picture.pixels.begin(), picture.pixels.size() / 2, 0);               // colour: black
    std::fill(picture.pixels.begin() + picture.pixels.size() / 2, picture.pixels.end(), 255);  // mask: opaque
    Surface d = Filled(800, 600, 80);
    EXPECT_EQ(DrawMaskedStacked(d, c.x, c.y, picture), c.drawn) << c.name;
    const int changed = static_cast<int>(std::count(d.pixels.begin(), d.pixels.end(), 0));
    // 20 pixels = 60 bytes = 7 groups: the last 4 bytes of each row stay.
    EXPECT_EQ(changed, c.drawn ? 4 * 56 : 0) << c.name;
  }
}

// In the 16x4 picture, rows 0 and 1 are colour and rows 2 and 3 their masks. Mask row 2 is all
// zero, so destination row 0 is kept. Only the first 8-byte group of row 1 has a nonzero mask
// byte, so only that group is blended.
TEST(DrawMaskedStackedTest, ZeroGroupsKeepTheDestination) {
  std::mt19937 rng(13);
  Surface picture = RandomSurface(rng, 16, 4);
  std::fill(picture.pixels.begin() + picture.pixels.size() / 2, picture.pixels.end(), 0);
  picture.Row(3)[5] = 1;  // one touched group in the last row
  Surface d = RandomSurface(rng, 16, 2);
  const Surface before = d;
  ASSERT_TRUE(DrawMaskedStacked(d, 0, 0, picture));
  for (int i = 0; i < 48; ++i) {
    EXPECT_EQ(d.Row(0)[i], before.Row(0)[i]) << i;
    if (i >= 8) {  // outside the touched group
      EXPECT_EQ(d.Row(1)[i], before.Row(1)[i]) << i;
    }
  }
  // Byte 0 of that group has mask 0, so the blend leaves (before*255)>>8.
  EXPECT_EQ(d.Row(1)[0], (before.Row(1)[0] * 255) >> 8);
}

}  // namespace
}  // namespace tallow
