// The tool tip shows only after its text has been asked for 600 ms, across
// the tick count's wrap, and asking again for the same text does not start
// the wait over.
#include "platform/tool_tip.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

TEST(ToolTip, ShowsOnceTheSameTextWasAskedForLongEnough) {
  const struct {
    uint32_t asked_at;
    uint32_t now;
    bool shown;
  } cases[] = {
      {1000, 1000, false}, {1000, 1599, false}, {1000, 1600, true},
      {0xFFFFFF00u, 0x00000100u, false},  // 512 ms over the wrap
      {0xFFFFFF00u, 0x00000160u, true},   // 608 ms
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    ToolTip tip;
    EXPECT_TRUE(tip.Set("スキップ (F5)", c.asked_at));
    EXPECT_FALSE(tip.Set("スキップ (F5)", c.asked_at + 500)) << "the same text keeps its time";
    EXPECT_EQ(tip.ShownAt(c.now), c.shown ? "スキップ (F5)" : "");
  }
  ToolTip tip;
  tip.Set("オート (F7)", 0);
  tip.Set("", 700);
  EXPECT_EQ(tip.ShownAt(2000), "") << "taken away";
  tip.Set("オート (F7)", 800);
  EXPECT_EQ(tip.ShownAt(1300), "") << "asked again: the wait starts over";
}

}  // namespace
}  // namespace tallow
