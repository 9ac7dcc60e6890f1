// The proportional text drawer: exact colour at full coverage, its width and
// the changed area, clipping.
#include "text/proportional_text.h"

#include <gtest/gtest.h>

#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::FilledSurface;
using test::PixelAt;

// The fake source renders a string as 5 pixels a byte by 9 full-coverage rows, so "AB" drawn at
// (3, 4) is a 10 x 9 block: right = 3 + 10 = 13 and bottom = 4 + 9 = 13, one past the last pixel
// drawn.
TEST(ProportionalText, DrawsInTheColourAndReportsItsArea) {
  test::FakeGlyphSource source;
  const GlyphStyle style{"IPAGothic", FontSize::Pixels(9), false, true};
  Surface s = FilledSurface(40, 30, 100);
  const DrawnText drawn = DrawProportionalText(source, "AB", style, 0x0000FF /* red */, s, 3, 4);
  EXPECT_EQ(drawn.advance, 10);
  EXPECT_EQ(MeasureProportionalText(source, "AB", style), 10);
  EXPECT_EQ(drawn.area.left, 3);
  EXPECT_EQ(drawn.area.top, 4);
  EXPECT_EQ(drawn.area.right, 13);
  EXPECT_EQ(drawn.area.bottom, 13);
  EXPECT_EQ(PixelAt(s, 3, 4), 0x0000FFu);
  EXPECT_EQ(PixelAt(s, 12, 12), 0x0000FFu);
  // The fill value 100 is 0x64 in each channel, so these probes just past the right and bottom
  // edges show the background left alone.
  EXPECT_EQ(PixelAt(s, 13, 4), 0x646464u);
  EXPECT_EQ(PixelAt(s, 3, 13), 0x646464u);

  Surface corner = FilledSurface(8, 8, 0);
  // Placed at (-4, -5), the block would span x -4..6 and y -5..4, so its area is clipped to the
  // surface's corner.
  const DrawnText clipped = DrawProportionalText(source, "AB", style, 0xFFFFFF, corner, -4, -5);
  EXPECT_EQ(clipped.area.left, 0);
  EXPECT_EQ(clipped.area.top, 0);
  EXPECT_EQ(clipped.area.right, 6);
  EXPECT_EQ(clipped.area.bottom, 4);
  EXPECT_EQ(PixelAt(corner, 5, 3), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(corner, 6, 3), 0u);
  // An x of 50 lies past the 8-pixel-wide surface, so nothing is drawn and the area is empty.
  EXPECT_TRUE(DrawProportionalText(source, "AB", style, 0xFFFFFF, corner, 50, 0).area.Empty());
}

}  // namespace
}  // namespace tallow
