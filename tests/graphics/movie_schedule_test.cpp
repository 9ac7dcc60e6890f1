// Lag counting, the walk back over skipped frames and smooth doubling of
// the movie player.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/movie_schedule.h"
#include "graphics/pixel_doubling.h"
#include "pixel_test_support.h"

namespace tallow {
namespace {

struct StepCase {
  uint64_t pos, elapsed_us, period_us;
  uint64_t next_pos, lag;
  uint32_t sleep_ms;
};

TEST(MovieSchedule, NextStepTable) {
  const StepCase cases[] = {
      {0, 0, 33333, 1, 0, 34},             // at once: sleep to the next frame, rounded up
      {0, 10000, 33333, 1, 0, 24},         // part of a period used
      {3, 99999, 33333, 4, 0, 34},         // due exactly on time
      {3, 90000, 33333, 4, 0, 44},         // shown early: sleep longer
      {0, 33333, 33333, 1, 0, 0},          // exactly one period late is still on time
      {0, 33334, 33333, 2, 1, 34},         // just past: one frame skipped
      {0, 100000, 33333, 4, 3, 34},        // three periods late
      {10, 333330 + 80000, 33333, 13, 2, 20},
      {0, 150000, 66666, 3, 2, 50},        // P = 15 counts in its true 66,666 us period
      {0, 20000, 66666, 1, 0, 47},         // 20 ms late is no lag at P = 15
      {5, 5000, 1000, 6, 0, 1},
      {0, 0, 0, 1, 0, 1},                  // a zero period counts as 1 us
  };
  for (const StepCase& c : cases) {
    const MovieStep step = NextMovieStep(c.pos, c.elapsed_us, c.period_us);
    EXPECT_EQ(step.next_pos, c.next_pos) << c.pos << " at " << c.elapsed_us;
    EXPECT_EQ(step.lag, c.lag) << c.pos << " at " << c.elapsed_us;
    EXPECT_EQ(step.sleep_ms, c.sleep_ms) << c.pos << " at " << c.elapsed_us;
  }
}

// Plays a movie on a millisecond clock where showing a frame costs
// `cost_ms`: returns when each frame position was shown.
std::vector<std::pair<uint64_t, uint32_t>> Play(uint64_t frames, uint32_t period, uint32_t cost_ms) {
  std::vector<std::pair<uint64_t, uint32_t>> shown;
  uint32_t now = 0;
  uint64_t pos = 0;
  while (pos < frames) {
    shown.emplace_back(pos, now);
    now += cost_ms;
    const MovieStep step = NextMovieStep(pos, uint64_t{now} * 1000, AnimPeriodMicroseconds(period));
    now += step.sleep_ms;
    pos = step.next_pos;
  }
  return shown;
}

TEST(MovieSchedule, ThirtyThreeAdvancesOneFramePer33333MicrosecondsOnAverage) {
  const auto shown = Play(301, 33, 0);
  ASSERT_EQ(shown.size(), 301u);
  for (const auto& [pos, at] : shown) {
    // Never early, and never as much as a millisecond late.
    const uint64_t due_us = pos * 33333;
    EXPECT_GE(uint64_t{at} * 1000, due_us) << pos;
    EXPECT_LT(uint64_t{at} * 1000, due_us + 1000) << pos;
  }
  EXPECT_EQ(shown.back().second, 10000u);  // frame 300 at 300 x 33,333 us, rounded up
}

TEST(MovieSchedule, SlowFramesAreSkippedAndTheMovieKeepsItsLength) {
  // Showing takes 50 ms at a 33 ms period: every other frame drops.
  const auto shown = Play(300, 33, 50);
  EXPECT_LE(shown.size(), 155u);
  EXPECT_GE(shown.size(), 145u);
  for (const auto& [pos, at] : shown) {
    EXPECT_GE(uint64_t{at} * 1000, pos * 33333) << pos;
    EXPECT_LT(uint64_t{at} * 1000, (pos + 1) * 33333) << pos;
  }
}

AnimFrame Frame(AnimFrameType type) { return AnimFrame{static_cast<uint16_t>(type), 0, 0, 0, 0}; }

TEST(MovieSchedule, ResyncWalksBackToTheNearestSkippedKeyFrame) {
  using T = AnimFrameType;
  // 0 K, 1 P, 2 P, 3 K, 4 P, 5 P, 6 R, 7 P, 8 R
  const std::vector<AnimFrame> frames = {Frame(T::kKey),     Frame(T::kPartial), Frame(T::kPartial),
                                         Frame(T::kKey),     Frame(T::kPartial), Frame(T::kPartial),
                                         Frame(T::kResync), Frame(T::kPartial), Frame(T::kResync)};
  struct Case {
    size_t pos;
    uint64_t lag;
    std::vector<size_t> plan;
  };
  const Case cases[] = {
      {6, 3, {3, 4, 5}},      // key 3 and the partials after it
      {6, 2, {}},             // only partials skipped: nothing to rebuild from
      {6, 6, {3, 4, 5}},      // the nearest key wins over key 0
      {8, 5, {3, 4, 5, 7}},   // a resync frame in between is not drawn
      {6, 100, {3, 4, 5}},    // a lag beyond the start stops at frame 0
      {3, 3, {0, 1, 2}},
      {0, 1, {}},
      {10, 2, {}},            // past the table
  };
  for (const Case& c : cases) EXPECT_EQ(ResyncFrames(frames, c.pos, c.lag), c.plan) << c.pos << "/" << c.lag;
}

TEST(SmoothDouble, SmallPictureByHand) {
  // 2 x 2, one channel value per pixel repeated in B, G, R.
  Surface src(2, 2);
  const uint8_t values[4] = {10, 255, 101, 3};
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 3; ++c) src.pixels[3 * i + c] = values[i];
  }
  Surface dst;
  SmoothDouble(src, dst);
  ASSERT_EQ(dst.width, 4);
  ASSERT_EQ(dst.height, 4);
  // Row 0: 10, (5+127)=132, 255, 255; row 2 (source row 1): 101, (50+1)=51, 3, 3;
  // row 1 averages them; rows 2 and 3 then repeat rows 0 and 1.
  const uint8_t row0[4] = {10, 132, 255, 255};
  const uint8_t row1[4] = {55, 91, 128, 128};  // 5+50, 66+25, 127+1, 127+1
  const uint8_t* want[4] = {row0, row1, row0, row1};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      for (int c = 0; c < 3; ++c) EXPECT_EQ(dst.Row(y)[3 * x + c], want[y][x]) << x << "," << y;
    }
  }
}

TEST(SmoothDouble, MatchesThePlainDefinitionOnRandomPictures) {
  std::mt19937 rng(7);
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 3}, {5, 1}, {3, 2}, {17, 9}, {64, 48}};
  for (const auto& size : sizes) {
    const int w = size.first, h = size.second;  // lambdas cannot capture structured bindings in C++20
    const Surface src = test::RandomSurface(rng, w, h);
    Surface dst;
    SmoothDouble(src, dst);
    ASSERT_EQ(dst.width, 2 * w);
    ASSERT_EQ(dst.height, 2 * h);
    // Each channel on its own, straight from the definition.
    auto even = [&](int r, int x, int c) -> int {
      const int sx = x / 2;
      const int a = src.Row(r)[3 * sx + c];
      if (x % 2 == 0 || sx + 1 == w) return a;
      return (a >> 1) + (src.Row(r)[3 * (sx + 1) + c] >> 1);
    };
    auto expected = [&](int y, int x, int c) -> int {
      if (h == 1) return even(0, x, c);
      if (y >= 2 * h - 2) y -= 2;
      if (y % 2 == 0) return even(y / 2, x, c);
      return (even(y / 2, x, c) >> 1) + (even(y / 2 + 1, x, c) >> 1);
    };
    for (int y = 0; y < 2 * h; ++y) {
      for (int x = 0; x < 2 * w; ++x) {
        for (int c = 0; c < 3; ++c) {
          ASSERT_EQ(dst.Row(y)[3 * x + c], expected(y, x, c)) << w << "x" << h << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tallow
