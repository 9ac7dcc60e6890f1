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

// Ticks due at 1000, 1055, 1110, ...: which of them the engine's quiet span
// lets the platform count without running, and where it must wake.
TEST(TickTimerTest, QuietSpanCoversLeadingTicksOnly) {
  struct Case {
    uint32_t now;
    QuietTicks quiet;
    uint32_t counted;
    uint32_t busy;
  };
  const Case cases[] = {
      {999, {10, 5000}, 0, 1550},    // nothing due yet; ten quiet ticks, the 11th runs
      {1000, {10, 5000}, 1, 1550},   // the first is due and quiet
      {1120, {10, 5000}, 3, 1550},   // three due, all quiet
      {1120, {2, 5000}, 2, 1110},    // the third has work: it runs
      {1120, {10, 1056}, 2, 1110},   // due before 1056: 1000 and 1055 only
      {1120, {10, 1055}, 1, 1055},   // "before" is strict
      {1120, {10, 900}, 0, 1000},    // a span already over covers nothing
      {1120, {0, 5000}, 0, 1000},    // no quiet ticks at all
      {1120, {0xFFFFFFFFu, 1000 + 0x7FFFFFFFu}, 3, 1000u + 39045158u * 55u},  // limited by half the clock's range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "now " << c.now << " ticks " << c.quiet.ticks << " until " << c.quiet.until);
    EXPECT_EQ(QuietTicksDue(c.now, 1000, 55, c.quiet), c.counted);
    EXPECT_EQ(FirstBusyTick(1000, 55, c.quiet), c.busy);
  }
}

TEST(TickTimerTest, QuietSpanAcrossTheWrap) {
  const uint32_t first = 0xFFFFFFF0u;  // then 0x27, 0x5E, ...
  const QuietTicks quiet{5, 0x30};
  EXPECT_EQ(QuietTicksDue(0x40, first, 55, quiet), 2u);
  EXPECT_EQ(FirstBusyTick(first, 55, quiet), 0x5Eu);
}

}  // namespace
}  // namespace tallow
