// The two layouts and the auto-mode wait.
#include "text/text_layout.h"

#include <gtest/gtest.h>

#include <climits>

namespace tallow {
namespace {

TEST(TextLayout, WindowAndFullScreenValues) {
  LayoutParams p;
  p[TXW_OFS_X] = 10, p[TXW_OFS_Y] = 440, p[TX_OFS_X] = 48, p[TX_OFS_Y] = 22;
  p[TX_PITCH_X] = 13, p[TX_PITCH_Y] = 30, p[MOJI_MAX_X] = 54, p[MOJI_MAX_Y] = 4;
  p[TX2_OFS_X] = 60, p[TX2_OFS_Y] = 70, p[TX2_PITCH_X] = 14, p[TX2_PITCH_Y] = 32;
  p[MOJI_MAX2_X] = 52, p[MOJI_MAX2_Y] = 15;
  Variables vars;
  // With the full-screen variable unset, the window layout applies, and its origin is the window
  // offset plus the text offset: 10 + 48 = 58 and 440 + 22 = 462.
  const TextLayout w = CurrentTextLayout(p, vars);
  EXPECT_TRUE(w.window);
  EXPECT_EQ(w.origin_x, 58);
  EXPECT_EQ(w.origin_y, 462);
  EXPECT_EQ(w.pitch_x, 13);
  EXPECT_EQ(w.wrap_column, 54);
  EXPECT_EQ(w.rows, 4);
  vars.S[kFullScreenLayoutVar] = 1;
  // Setting the variable to 1 switches to the TX2 values, which are used as they are, with no
  // window offset added.
  const TextLayout f = CurrentTextLayout(p, vars);
  EXPECT_FALSE(f.window);
  EXPECT_EQ(f.origin_x, 60);
  EXPECT_EQ(f.origin_y, 70);
  EXPECT_EQ(f.pitch_y, 32);
  EXPECT_EQ(f.wrap_column, 52);
  EXPECT_EQ(f.rows, 15);
}

TEST(TextLayout, OverlargeOffsetsSaturate) {
  LayoutParams p;
  p[TXW_OFS_X] = INT_MAX, p[TX_OFS_X] = INT_MAX;
  // INT_MAX + INT_MAX would overflow int, so the sum saturates at 1 << 24 instead.
  EXPECT_EQ(WindowTextLayout(p).origin_x, 1 << 24);
  const Rect r = LayoutRect(INT_MAX, -5, 10, -3);
  EXPECT_EQ(r.left, 1 << 24);
  EXPECT_TRUE(r.Empty());
}

TEST(AutoWait, Ticks) {
  struct Case {
    // Every case fits chars / (22 - level) + 2 × level + 2 with the level held to 0..10, so the
    // divisor stays between 12 and 22.
    int chars, level, ticks;
  } cases[] = {
      {30, 4, 11},   // 30 / 18 + 8 + 2
      {30, 10, 24},  // 30 / 12 + 20 + 2
      {0, 1, 4},
      {0, 0, 2},
      {100, 0, 6},   // 100 / 22 + 2
      {30, 22, 24},  // a script's out-of-range level counts as 10, never a division by 0
      {30, -9, 3},   // and a negative one as 0: the wait stays positive
  };
  for (const Case& c : cases) EXPECT_EQ(AutoWaitTicks(c.chars, c.level), c.ticks) << c.chars << "," << c.level;
}

}  // namespace
}  // namespace tallow
