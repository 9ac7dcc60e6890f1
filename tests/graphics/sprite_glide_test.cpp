// The sprite glide: its numbers, the position at each frame, the sprite
// points of each layout, and runs on a virtual clock watching S080..S099.
#include <gtest/gtest.h>

#include "graphics/sprite_glide.h"
#include "tests/graphics/frame_effects_test_support.h"

namespace tallow::test {
namespace {

// ParseGlideTargets yields a list only when the numbers come in complete groups of four, one group
// per sprite. Three numbers, six numbers or none at all give no list, while a trailing comma adds
// no number and is ignored.
TEST(GlideTargets, GroupsOfFourOrNothing) {
  struct Case {
    const char* argument;
    int groups;  // -1: nothing
  };
  const Case cases[] = {
      {"300,10,5,0", 1},
      {"300,10,5,0,500,0,5,0", 2},
      {"300,10,5,0,500,0,5,0,", 2},  // a trailing comma is no number
      {"300,10,5,0,500,0", -1},      // six numbers
      {"300,10,5", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const std::optional<std::vector<GlideTarget>> t = ParseGlideTargets(c.argument);
    EXPECT_EQ(t ? static_cast<int>(t->size()) : -1, c.groups);
  }
  // Each group reads as x, y, frames and a fourth number. Negative coordinates and zero frames
  // parse as they are.
  const std::vector<GlideTarget> t = *ParseGlideTargets("-20,30,8,99,700,0,0,1");
  EXPECT_EQ(t[0].x, -20);
  EXPECT_EQ(t[0].y, 30);
  EXPECT_EQ(t[0].frames, 8);
  EXPECT_EQ(t[1].x, 700);
  EXPECT_EQ(t[1].frames, 0);
}

// The cases fit start + (target − start) × f / frames, with the division truncating toward zero.
// For example, 250 → 300 at f = 1 of 4 is 250 + 50 / 4 = 262, and 300 → 250 gives 300 − 12 = 288.
// From f = frames on it returns the target, and with frames at zero or below it keeps the start.
TEST(GlideCoordinate, InterpolatesTowardZeroThenHolds) {
  struct Case {
    int start, target, f, frames, want;
  };
  const Case cases[] = {
      {250, 300, 0, 4, 250}, {250, 300, 1, 4, 262}, {250, 300, 3, 4, 287},
      {250, 300, 4, 4, 300}, {250, 300, 9, 4, 300},  // at the target from f = F on
      {300, 250, 1, 4, 288},                         // leftward rounds toward zero too
      {250, 300, 2, 0, 250}, {250, 300, 2, -3, 250}, // no frames: it stays
      {-2000000000, 2000000000, 1, 2, 0},            // no overflow
  };
  // The last case spans 4,000,000,000, more than an int holds, yet must come out at the midpoint
  // 0.
  for (const Case& c : cases) {
    EXPECT_EQ(GlideCoordinate(c.start, c.target, c.f, c.frames), c.want)
        << c.start << " -> " << c.target << " at " << c.f << "/" << c.frames;
  }
}

// Layout n uses n consecutive points starting where layout n − 1 ended, so the four-sprite layout
// begins at point 6. Positions past the sprite count, and counts of 0 or 5, give −1.
TEST(SpritePoint, EachLayoutsPointsInPositionOrder) {
  const int want[5][4] = {{-1, -1, -1, -1}, {0, -1, -1, -1}, {1, 2, -1, -1}, {3, 4, 5, -1}, {6, 7, 8, 9}};
  for (int count = 0; count < 5; ++count) {
    for (int position = 0; position < 4; ++position) {
      EXPECT_EQ(SpritePoint(count, position), want[count][position]) << count << ", " << position;
    }
  }
  EXPECT_EQ(SpritePoint(5, 0), -1) << "five names draw no sprites";
}

class SpriteGlideRun : public FrameEffectsFixture {
 protected:
  void SetUp() override {
    // Red and green 100 × 200 sprites, each with an all-white companion that the pixel checks read
    // as a full mask.
    Pictures({{"BA", SolidPicture(100, 200, 0, 0, 200)},
              {"MA", SolidPicture(100, 200, 255, 255, 255)},
              {"BB", SolidPicture(100, 200, 0, 200, 0)},
              {"MB", SolidPicture(100, 200, 255, 255, 255)}});
    // After the reset the two-sprite set starts with S081 at 250 and S082 at 550, as the later
    // tests read back.
    scene.ResetSpritePositions();
    scene.SetSpriteSet("BA,BB");
    effect_hooks.close_message_window = [this] { events.push_back("close window"); };
    effect_hooks.compose_window_picture = [this] { events.push_back("window picture"); };
    // The pump runs once per frame, so xs records S081 as each frame is shown, before the final
    // position is written.
    clock.on_pump = [this](uint32_t) { xs.push_back(vars.S[81]); };
  }

  std::vector<std::string> events;
  std::vector<int> xs;  // S081 at every frame
};

TEST_F(SpriteGlideRun, BothSpritesOfATwoSetGlideToTheirEnds) {
  Effects().SpriteMotion("300,10,4,0,500,40,2,0");
  // The first group glides 50 pixels over 4 frames, recorded at f = 0..3: 250, 250 + 12, 250 + 25,
  // 250 + 37. The end value 300 is set after the last pump, and S091 and S092 hold the y
  // coordinates.
  EXPECT_EQ(xs, (std::vector<int>{250, 262, 275, 287}));
  EXPECT_EQ(vars.S[81], 300);
  EXPECT_EQ(vars.S[91], 10);
  EXPECT_EQ(vars.S[82], 500);
  EXPECT_EQ(vars.S[92], 40);
  // The window closes before the glide and the window picture is composed after it, once each.
  EXPECT_EQ(events, (std::vector<std::string>{"close window", "window picture"}));
  // The first sprite (red) now stands centred at x = 300, the second at 500.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 300, 100), ThroughFullMask(0) | (200 * 255 >> 8) << 16);
  // Green 200 drawn through a full mask keeps 200 × 255 >> 8 = 199.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 500, 100), (200 * 255 >> 8) << 8);
  // At its start the first sprite, 100 wide and centred at 250, covered x = 220; the end frame
  // must have cleared it.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 220, 100), 0u) << "nothing left where it started";
  EXPECT_EQ(clock.window.pixels, surfaces.ScreenSurface.pixels);
  EXPECT_FALSE(flags.PresentationBusy);
}

TEST_F(SpriteGlideRun, ANumberCountNotAMultipleOfFourDoesNothing) {
  // Six numbers fail to parse, so the command returns before closing the window or showing a
  // frame, and both sprites keep their starting x.
  Effects().SpriteMotion("300,10,4,0,500,40");
  EXPECT_TRUE(events.empty()) << "not even the window closes";
  EXPECT_TRUE(clock.shown.empty());
  EXPECT_EQ(vars.S[81], 250);
  EXPECT_EQ(vars.S[82], 550);
}

TEST_F(SpriteGlideRun, FewerGroupsMoveTheFirstSpritesAndZeroFramesStays) {
  // A group with 0 frames shows no frame and leaves S081 where it was. A single group moves only
  // the first sprite.
  Effects().SpriteMotion("100,0,0,0");
  EXPECT_TRUE(xs.empty()) << "nothing to animate";
  EXPECT_EQ(vars.S[81], 250);
  Effects().SpriteMotion("200,0,2,0");
  EXPECT_EQ(vars.S[81], 200);
  EXPECT_EQ(vars.S[82], 550) << "the second sprite has no group";
}

TEST_F(SpriteGlideRun, AClickPutsThemAtTheEndUndrawn) {
  // The pump raises EffectAbort on the first frame. The glide stops there, writes both targets at
  // once, shows one final frame and marks EffectInterrupted.
  clock.on_pump = [this](uint32_t) {
    xs.push_back(vars.S[81]);
    flags.EffectAbort = 1;
  };
  Effects().SpriteMotion("300,10,40,0,500,40,40,0");
  EXPECT_EQ(xs.size(), 1u) << "one frame, then the rest at once";
  EXPECT_EQ(vars.S[81], 300);
  EXPECT_EQ(vars.S[82], 500);
  EXPECT_TRUE(flags.EffectInterrupted);
  EXPECT_EQ(clock.shown.size(), 2u) << "the first frame and the end";
}

}  // namespace
}  // namespace tallow::test
