// The overlay animation: its argument, the frame names, the masked blend of
// one frame, and runs over numbered pictures on a virtual clock.
#include <gtest/gtest.h>

#include "graphics/overlay_animation.h"
#include "tests/graphics/frame_effects_test_support.h"

namespace tallow::test {
namespace {

TEST(OverlayAnimationPlan, PeriodAndFrameList) {
  std::vector<int> all;
  for (int k = 0; k <= 99; ++k) all.push_back(k);
  struct Case {
    const char* argument;
    const char* name;
    int period;
    std::vector<int> frames;
  };
  const Case cases[] = {
      {"spark", "spark", 50, all},
      {"spark,", "spark", 50, all},
      {"spark,30", "spark", 30, all},
      {"spark,0", "spark", 50, all},
      {"spark,30,4,2,7", "spark", 30, {4, 2, 7}},
      {"spark,,4,2", "spark", 50, {4, 2}},
      {"spark,30,4,,7", "spark", 30, {4}},         // an empty field ends the list
      {"spark,30,98,99,100,1", "spark", 30, {98, 99}},  // and a number above 99
      {" spark ,30,1", "spark", 30, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const OverlayAnimationPlan plan = ParseOverlayAnimation(c.argument);
    EXPECT_EQ(plan.name, c.name);
    EXPECT_EQ(plan.period_ms, c.period);
    EXPECT_EQ(plan.frames, c.frames);
  }
  EXPECT_EQ(OverlayFrameName("spark", 7), "spark_007");
  EXPECT_EQ(OverlayFrameName("spark", 42), "spark_042");
}

TEST(OverlayFrame, BlendsTheColourHalfThroughTheMaskHalf) {
  // Four pixels of screen; a 3-pixel picture covers the first three. In an
  // 8-byte group with any mask set, mask 0 keeps 255/256 of the screen,
  // 255 takes (almost) the colour, 128 half of each.
  Surface screen = SolidPicture(4, 2, 100, 100, 100);
  Surface picture(6, 1);
  const uint8_t colour_and_mask[18] = {200, 200, 200, 200, 200, 200, 200, 200, 200,
                                       0,   0,   0,   255, 255, 255, 128, 128, 128};
  std::copy(std::begin(colour_and_mask), std::end(colour_and_mask), picture.pixels.begin());
  Surface dest;
  BlendOverlayFrame(picture, screen, dest);
  EXPECT_EQ(PixelAt(dest, 0, 0), Grey(100 * 255 >> 8));
  EXPECT_EQ(PixelAt(dest, 1, 0), Grey((100 * 0 + 200 * 255) >> 8));
  EXPECT_EQ(PixelAt(dest, 2, 0), Grey((100 * 127 + 200 * 128) >> 8));
  EXPECT_EQ(PixelAt(dest, 3, 0), Grey(100)) << "beyond the picture";
  EXPECT_EQ(PixelAt(dest, 1, 1), Grey(100)) << "below the picture";
}

/// A 1,600 x 600 frame: `level` grey through a full mask over the left
/// quarter only.
Surface OverlayFrame(uint8_t level) {
  Surface s(1600, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      std::fill_n(s.Row(y) + x * 3, 3, level);
      std::fill_n(s.Row(y) + (800 + x) * 3, 3, static_cast<uint8_t>(x < 200 ? 255 : 0));
    }
  }
  return s;
}

class OverlayAnimationRun : public FrameEffectsFixture {
 protected:
  void SetUp() override {
    surfaces.ScreenSurface = SolidPicture(800, 600, 0, 0, 0);
    Pictures({{"SPARK_000", OverlayFrame(10)}, {"SPARK_001", OverlayFrame(20)}, {"SPARK_002", OverlayFrame(30)},
              {"SPARK_004", OverlayFrame(50)}});
  }
  std::vector<uint32_t> Corners() const {
    std::vector<uint32_t> out;
    for (const RecordingClock::Shown& s : clock.shown) out.push_back(s.corner);
    return out;
  }
};

TEST_F(OverlayAnimationRun, ANameAlonePlaysFromZeroUntilAPictureIsMissing) {
  const uint32_t start = clock.now;
  Effects().OverlayAnimation("spark");
  EXPECT_EQ(Corners(), (std::vector<uint32_t>{ThroughFullMask(10), ThroughFullMask(20), ThroughFullMask(30), 0}))
      << "000 to 002, then the screen: 003 is missing";
  ASSERT_EQ(clock.shown.size(), 4u);
  EXPECT_EQ(clock.shown[1].ms - start, 50u);
  EXPECT_EQ(clock.shown[3].ms - start, 150u);
  EXPECT_EQ(clock.shown[0].centre, 0u) << "the unmasked part shows the screen";
  EXPECT_FALSE(flags.PresentationBusy);
}

TEST_F(OverlayAnimationRun, AListPlaysItsFramesAndALateMachineSkips) {
  Effects().OverlayAnimation("spark,20,4,0,2");
  EXPECT_EQ(Corners(), (std::vector<uint32_t>{ThroughFullMask(50), ThroughFullMask(10), ThroughFullMask(30), 0}));
  clock.shown.clear();
  clock.on_pump = [this](uint32_t) { clock.now += 25; };  // each frame is 25 ms late
  Effects().OverlayAnimation("spark,20,0,1,2,4");
  EXPECT_EQ(Corners(), (std::vector<uint32_t>{ThroughFullMask(10), ThroughFullMask(30), 0}))
      << "two periods pass per frame: every other frame";
}

TEST_F(OverlayAnimationRun, AMissingFirstFrameShowsOnlyTheScreen) {
  Effects().OverlayAnimation("nothing");
  EXPECT_EQ(Corners(), (std::vector<uint32_t>{0}));
}

}  // namespace
}  // namespace tallow::test
