// The yes/no panel's pure rules: the band's darkening weights and the two
// hit tests with their edges.
#include "screens/confirm_panel_rules.h"

#include <gtest/gtest.h>

#include "tests/screens/screen_test_support.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

// Weights fall by 12 a row, from 255 at row 0 to 75 at row 15. They stay at 63 from row 16 through
// row 71, then rise the same way to 255 at row 87. Rows -1 and 88 lie outside the band and give
// 256, which leaves a pixel as it was.
TEST(ConfirmPanelRules, BandRowsShadeFromTheEdgesToAFlatMiddle) {
  const struct {
    int row;
    int weight;
  } cases[] = {{0, 255}, {1, 243}, {15, 75}, {16, 63}, {43, 63}, {71, 63}, {72, 75}, {86, 243}, {87, 255},
               {-1, 256}, {88, 256}};
  for (const auto& c : cases) EXPECT_EQ(BandRowWeight(c.row), c.weight) << "row " << c.row;
}

// Row 20 has weight 63, so grey 200 becomes 49 (0x31) and the altered byte 100 becomes 24, which
// PixelAt reports as the top byte 0x18. The two extra rows let a row past the band be checked.
TEST(ConfirmPanelRules, DarkeningScalesEveryChannelOfARowAlike) {
  Surface band = test::Grey(kScreenWidth, kBandHeight + 2, 200);
  band.Row(20)[5 * 3 + 2] = 100;  // one red byte of a middle row
  DarkenBand(band);
  EXPECT_EQ(test::PixelAt(band, 799, 0), 0xC7C7C7u) << "200 x 255 / 256 at the outer row";
  EXPECT_EQ(test::PixelAt(band, 0, 15), 0x3A3A3Au) << "200 x 75 / 256";
  EXPECT_EQ(test::PixelAt(band, 5, 20), 0x313118u) << "200 x 63 / 256, and 100 x 63 / 256 in red";
  EXPECT_EQ(test::PixelAt(band, 400, 87), 0xC7C7C7u);
  EXPECT_EQ(test::PixelAt(band, 400, 88), 0xC8C8C8u) << "past the band: untouched";
}

// The yes area takes x 300..369 and y 194..223 inclusive; every other point is one pixel outside
// it or on the no word.
TEST(ConfirmPanelRules, OnlyTheWordYesLightsOnTheBuiltInPanel) {
  const struct {
    int x, y, choice;
  } cases[] = {{300, 194, 1}, {369, 223, 1}, {299, 200, 0}, {370, 200, 0}, {320, 193, 0}, {320, 224, 0},
               {400, 200, 0}};  // "いいえ" never lights
  for (const auto& c : cases) EXPECT_EQ(BuiltInPanelChoice(c.x, c.y), c.choice) << c.x << "," << c.y;
}

// Right and bottom are exclusive, so x 160 and y 130 miss; x 150..159 lies in both rectangles and
// returns 2.
TEST(ConfirmPanelRules, WhereThePictureButtonsOverlapNoWins) {
  const Rect yes{100, 100, 160, 130};
  const Rect no{150, 100, 210, 130};
  const struct {
    int x, y, choice;
  } cases[] = {{100, 100, 1}, {149, 129, 1}, {150, 110, 2}, {159, 110, 2}, {209, 110, 2}, {210, 110, 0},
               {120, 130, 0}, {99, 110, 0}};
  for (const auto& c : cases) EXPECT_EQ(PicturePanelChoice(c.x, c.y, yes, no), c.choice) << c.x << "," << c.y;
}

}  // namespace
}  // namespace tallow
