// The text credits roll on a virtual clock: its pace, its final frame
// (reached or jumped to by an abort), short columns and the music's end.
#include "screens/text_roll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screens/roll_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;

std::vector<std::string> Lines(int count) { return std::vector<std::string>(static_cast<size_t>(count), "name"); }

class TextRollTest : public ::testing::Test {
 protected:
  TextRollTest() { surfaces.Create(); }
  SurfaceSet surfaces;
  test::RollHost host;
  TextRoll roll{surfaces, host};
};

TEST_F(TextRollTest, ScrollsOneRowAPeriodToItsEnd) {
  const std::vector<std::string> lines = Lines(30);
  int offset_at_3s = -1;
  host.on_pump = [&](uint32_t now) {
    if (now == 1000 + 3000) offset_at_3s = roll.offset();
  };
  roll.Run(lines);
  EXPECT_EQ(offset_at_3s, 100);
  EXPECT_EQ(host.now - 1000, 480u * 30);  // 24 x 30 - 240 rows
  EXPECT_EQ(roll.offset(), 480);
  // The final frame: line 20 at the top of the column's view, black below
  // the last line and outside the column.
  EXPECT_EQ(PixelAt(host.window.picture, kTextRollLeft, kTextRollTop), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(host.window.picture, kTextRollLeft, kTextRollTop + 300), 0u);
  EXPECT_EQ(PixelAt(host.window.picture, 100, 100), 0u);
  ASSERT_EQ(host.music.size(), 1u);
  EXPECT_EQ(host.music[0].track, 0);
}

TEST_F(TextRollTest, AbortJumpsToTheFinalFrame) {
  host.on_pump = [&](uint32_t now) {
    if (now >= 1600) roll.Abort();
  };
  roll.Run(Lines(30));
  EXPECT_EQ(host.now, 1600u);
  EXPECT_EQ(roll.offset(), 480);
  EXPECT_EQ(PixelAt(host.window.picture, kTextRollLeft, kTextRollTop), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(host.window.picture, kTextRollLeft, kTextRollTop + 250), 0u);
  EXPECT_FALSE(roll.running());
}

TEST_F(TextRollTest, ShortOrEmptyColumnsShowAtOnce) {
  for (int count : {0, 3, 10}) {
    const uint32_t start = host.now;
    roll.Run(Lines(count));
    EXPECT_EQ(host.now, start) << count;
    EXPECT_EQ(TextRollEndOffset(count), 0);
    EXPECT_EQ(PixelAt(host.window.picture, kTextRollLeft, kTextRollTop), count > 0 ? 0xFFFFFFu : 0u) << count;
  }
  EXPECT_EQ(TextRollEndOffset(11), 24);
}

}  // namespace
}  // namespace tallow
