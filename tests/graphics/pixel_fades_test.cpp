// The timed crossfade loop driven by a scripted presenter, and the screen
// fade speeds.
#include "graphics/pixel_fades.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixel_test_support.h"

namespace tallow {
namespace {

TEST(FadeBySpeedTest, TypesMapToStepAndDelay) {
  struct Case {
    int type, step, delay;
  } cases[] = {{1, 24, 40}, {2, 12, 40}, {3, 5, 50}, {4, 2, 50}, {0, 12, 40}, {5, 12, 40}, {-1, 12, 40}};
  for (const Case& c : cases) {
    const CrossfadeSpeed speed = FadeBySpeed(c.type);
    EXPECT_EQ(speed.step, c.step) << c.type;
    EXPECT_EQ(speed.delay_ms, c.delay) << c.type;
  }
}

// The weight of each frame shown, read back from two bytes: byte 0 fades
// from 0 to 255 and byte 1 from 255 to 0, which tells every weight apart.
std::vector<int> RunFade(CrossfadeSpeed speed, const std::vector<int>& periods, int* delay_seen = nullptr) {
  // In the shown frame the screen pixel gets weight w, so byte 0 is (255*w)>>8 and byte 1 is
  // (255*(256-w))>>8.
  Surface prev(1, 1), screen(1, 1), blend(1, 1);
  prev.pixels = {0, 255, 0};
  screen.pixels = {255, 0, 0};
  std::vector<int> weights;
  size_t frame = 0;
  CrossfadeTransition(prev, screen, blend, speed, [&](const Surface& shown, int delay_ms) {
    if (delay_seen) *delay_seen = delay_ms;
    // Searching 0 to 256 finds the weight that produced the frame. For example, w=16 gives bytes
    // 15 and 239, a pair no other weight yields.
    for (int w = 0; w <= 256; ++w) {
      if (shown.pixels[0] == (255 * w) >> 8 && shown.pixels[1] == (255 * (256 - w)) >> 8) {
        weights.push_back(w);
        break;
      }
    }
    // The presenter returns how many periods passed. Once the scripted list runs out it reports 1
    // each time, meaning on time.
    const int n = frame < periods.size() ? periods[frame] : 1;
    ++frame;
    return n;
  });
  return weights;
}

// Take step 32 with periods 1, 3, 2 as an example. The weight goes 0, then 32, then 32+3*32=128,
// then 192, and then 224 and 256 on time. A report of 0 ends the fade, as does a count whose step
// would pass 256.
TEST(CrossfadeTransitionTest, WeightsFollowTheReportedPeriods) {
  struct Case {
    const char* name;
    CrossfadeSpeed speed;
    std::vector<int> periods;
    std::vector<int> weights;
  } cases[] = {
      {"step 16 on time: 17 frames, old to new", {16, 8}, {}, {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176,
                                                             192, 208, 224, 240, 256}},
      {"late frames skip steps", {32, 4}, {1, 3, 2}, {0, 32, 128, 192, 224, 256}},
      {"a step past 256 ends without showing 256", {24, 40}, {}, {0, 24, 48, 72, 96, 120, 144, 168, 192, 216, 240}},
      {"a click ends the fade at once", {16, 10}, {1, 1, 0}, {0, 16, 32}},
      {"a huge period count ends it", {16, 10}, {1, 2000000000}, {0, 16}},
  };
  for (const Case& c : cases) {
    int delay = 0;
    EXPECT_EQ(RunFade(c.speed, c.periods, &delay), c.weights) << c.name;
    EXPECT_EQ(delay, c.speed.delay_ms) << c.name;
  }
}

// Step 0 still advances the weight by one per frame, giving all 257 weights from 0 to 256.
TEST(CrossfadeTransitionTest, StepBelowOneStillReachesTheNewFrame) {
  const std::vector<int> weights = RunFade({0, 10}, {});
  ASSERT_EQ(weights.size(), 257u);
  EXPECT_EQ(weights.back(), 256);
}

}  // namespace
}  // namespace tallow
