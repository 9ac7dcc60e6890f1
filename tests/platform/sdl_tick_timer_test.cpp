// The 55 ms timer's pacing: one tick per period, no bursts, across wraps.
#include "platform/tick_timer.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

TEST(TickTimerTest, FiresOncePerPeriod) {
  uint32_t last = 1000;
  EXPECT_FALSE(TickDue(1054, last, 55));
  EXPECT_TRUE(TickDue(1055, last, 55));
  EXPECT_EQ(last, 1055u);
  // A little late: the next tick keeps the 55 ms grid.
  EXPECT_TRUE(TickDue(1115, last, 55));
  EXPECT_EQ(last, 1110u);
  EXPECT_FALSE(TickDue(1164, last, 55));
}

TEST(TickTimerTest, LongStallGivesOneTickNotABurst) {
  uint32_t last = 0;
  EXPECT_TRUE(TickDue(1000, last, 55));
  EXPECT_EQ(last, 1000u);
  EXPECT_FALSE(TickDue(1000, last, 55));
  EXPECT_FALSE(TickDue(1054, last, 55));
}

TEST(TickTimerTest, CountWrapsAround) {
  uint32_t last = 0xFFFFFFF0u;
  EXPECT_FALSE(TickDue(0x10, last, 55));  // 32 ms across the wrap
  EXPECT_TRUE(TickDue(0x27, last, 55));   // 55 ms across the wrap
  EXPECT_EQ(last, 0x27u);
}

}  // namespace
}  // namespace tallow
