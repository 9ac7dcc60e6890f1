// The picture scroll: the view's path for each direction, and runs on a
// virtual clock with a picture whose rows (or columns) carry their own
// number, so every frame tells where the view stood.
#include <gtest/gtest.h>

#include "graphics/picture_scroll.h"
#include "tests/graphics/frame_effects_test_support.h"

namespace tallow::test {
namespace {

// The screen view is 800x600, and the distance is the picture's extent beyond it in the scrolled
// direction. Example: direction 0 on an 800x700 picture travels 700 - 600 = 100 rows, from top 100
// up to top 0. Scrolling sideways across a picture exactly 800 wide travels 0, whatever its
// height.
TEST(ScrollPath, StartsAtTheNamedEdgeAndCrossesThePicture) {
  struct Case {
    int direction;
    int width;
    int height;
    Rect first;
    Rect last;
    int distance;
  };
  const Case cases[] = {
      {0, 800, 700, {0, 100, 800, 700}, {0, 0, 800, 600}, 100},      // up from the bottom
      {1, 1000, 600, {0, 0, 800, 600}, {200, 0, 1000, 600}, 200},    // right from the left edge
      {2, 800, 650, {0, 0, 800, 600}, {0, 50, 800, 650}, 50},        // down from the top
      {3, 1000, 600, {200, 0, 1000, 600}, {0, 0, 800, 600}, 200},    // left from the right edge
      {0, 800, 600, {0, 0, 800, 600}, {0, 0, 800, 600}, 0},          // nothing to travel
      {1, 800, 900, {0, 0, 800, 600}, {0, 0, 800, 600}, 0},          // across a tall picture: none either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    const std::optional<ScrollPath> path = ScrollPathFor(c.direction, c.width, c.height);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->distance, c.distance);
    const Rect first = path->View(0);
    // Asking for a step five past the distance checks that View clamps to the far edge instead of
    // running off the picture.
    const Rect last = path->View(path->distance + 5);  // clamped to the far edge
    EXPECT_EQ((std::array{first.left, first.top, first.right, first.bottom}),
              (std::array{c.first.left, c.first.top, c.first.right, c.first.bottom}));
    EXPECT_EQ((std::array{last.left, last.top, last.right, last.bottom}),
              (std::array{c.last.left, c.last.top, c.last.right, c.last.bottom}));
  }
  // Only directions 0 to 3 have a path; any other value yields no optional.
  EXPECT_FALSE(ScrollPathFor(4, 800, 700));
  EXPECT_FALSE(ScrollPathFor(-1, 800, 700));
}

TEST(ScrollArguments, FieldsAndDefaults) {
  // The fields are name, direction, period in milliseconds and effect. A space after a comma is
  // tolerated, and fields left out default to 0.
  const ScrollArguments a = ParseScrollArguments("sky, 2,15,5");
  EXPECT_EQ(a.name, "sky");
  EXPECT_EQ(a.direction, 2);
  EXPECT_EQ(a.period_ms, 15);
  EXPECT_EQ(a.effect, 5);
  const ScrollArguments b = ParseScrollArguments("sky");
  EXPECT_EQ(b.direction, 0);
  EXPECT_EQ(b.period_ms, 0);
}

/// Row y (or column x) coloured 0x00HHLL with its number: the window's
/// top-left pixel is the view's offset.
Surface NumberedPicture(int width, int height, bool by_column) {
  // p[0] gets the low byte of the number and p[1] the high byte. For example, row 599 stores 0x57
  // and 0x02, which PixelAt reads back as 599, so a frame's top-left pixel gives the view's
  // offset.
  Surface s(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int n = by_column ? x : y;
      uint8_t* p = s.Row(y) + x * 3;
      p[0] = static_cast<uint8_t>(n & 0xFF);
      p[1] = static_cast<uint8_t>(n >> 8);
      p[2] = 0;
    }
  }
  return s;
}

class PictureScrollRun : public FrameEffectsFixture {
 protected:
  void SetUp() override {
    // TALL is 3 rows taller than the 600-row screen and WIDE 5 columns wider, so the scrolls
    // travel 3 and 5 pixels.
    Pictures({{"TALL", NumberedPicture(800, 603, false)}, {"WIDE", NumberedPicture(805, 600, true)}});
    effect_hooks.picture_seen = [this](std::string_view name) { events.push_back("seen " + std::string(name)); };
    effect_hooks.lock_menus = [this](bool locked) { events.push_back(locked ? "lock" : "unlock"); };
    effect_hooks.switch_game_mode = [this](int32_t mode) {
      events.push_back("mode " + std::to_string(mode));
      // std::exchange hands back the previous mode, which lets the scroll restore it afterwards;
      // the expected events show mode 7 and then 0.
      return std::exchange(game_mode, mode);
    };
    effect_hooks.show_transition = [this](int effect) {
      events.push_back("transition " + std::to_string(effect));
      // The screen at transition time is the starting view, so its top-left pixel records where
      // the scroll began.
      first_view = PixelAt(surfaces.ScreenSurface, 0, 0);
      EXPECT_TRUE(flags.PresentationBusy);
      // Clearing the flags here lets busy_meanwhile prove that the scroll sets them again for its
      // own frames.
      flags.PresentationBusy = 0;  // as a transition leaves them
      flags.EffectRunning = false;
    };
  }

  std::vector<uint32_t> Offsets() const {
    std::vector<uint32_t> out;
    // Each shown frame's corner is the view offset at that frame, given the numbered pictures.
    for (const RecordingClock::Shown& s : clock.shown) out.push_back(s.corner);
    return out;
  }

  std::vector<std::string> events;
  int32_t game_mode = 0;
  uint32_t first_view = 0xFFFFFFFF;
};

TEST_F(PictureScrollRun, OnePixelAPeriodFromTheBottomUp) {
  bool busy_meanwhile = true;
  // busy_meanwhile stays true only if both flags were set at every pump during the scroll.
  clock.on_pump = [&](uint32_t) { busy_meanwhile = busy_meanwhile && flags.PresentationBusy && flags.EffectRunning; };
  const uint32_t start = clock.now;
  Effects().ScrollPicture("tall,0,100,5");
  // Offset 3 is the bottom view of the 603-row picture.
  EXPECT_EQ(first_view, 3u) << "the first view is the bottom of the picture";
  // With one pixel per 100 ms period, the offsets go 2, 1, 0, and the far edge is then shown once
  // more.
  EXPECT_EQ(Offsets(), (std::vector<uint32_t>{2, 1, 0, 0}));
  ASSERT_EQ(clock.shown.size(), 4u);
  // Frames land on period boundaries: the first at start + 100 ms and the third at start + 300 ms.
  EXPECT_EQ(clock.shown[0].ms, start + 100);
  EXPECT_EQ(clock.shown[2].ms, start + 300);
  EXPECT_TRUE(busy_meanwhile) << "a transition clears the flags; the scroll sets them again";
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 0, 599), 599u) << "the final view stays on screen";
  // The order covers both sides of the scroll: menus lock and the mode switches before the
  // transition, and both are undone in reverse order afterwards.
  EXPECT_EQ(events, (std::vector<std::string>{"seen TALL", "lock", "mode 7", "transition 5", "mode 0", "unlock"}));
  EXPECT_EQ(game_mode, 0);
  EXPECT_FALSE(flags.PresentationBusy);
  EXPECT_FALSE(flags.EffectRunning);
}

TEST_F(PictureScrollRun, FromTheRightEdgeLeftward) {
  Effects().ScrollPicture("WIDE,3,10,4");
  // Direction 3 starts at the right edge, which for the 805-column picture is offset 5, and moves
  // left.
  EXPECT_EQ(first_view, 5u);
  EXPECT_EQ(Offsets(), (std::vector<uint32_t>{4, 3, 2, 1, 0, 0}));
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 799, 0), 799u);
}

TEST_F(PictureScrollRun, ALateMachineSkipsPixelsButEndsAtTheEdge) {
  // Every pump costs 150 ms, so the scroll falls behind and must catch up in larger steps.
  clock.on_pump = [&](uint32_t) { clock.now += 150; };  // each frame takes 150 ms to draw
  Effects().ScrollPicture("wide,1,50,4");
  // 150 ms late is 3 whole periods plus the one slept: 4 pixels at a time.
  EXPECT_EQ(Offsets(), (std::vector<uint32_t>{4, 5, 5}));
}

TEST_F(PictureScrollRun, AClickStopsAtTheViewReached) {
  const uint32_t start = clock.now;
  clock.on_pump = [&](uint32_t now) {
    // The abort flag goes up at the first pump at or after start + 150 ms. The views reached are 2
    // and then 1, and 1 stays on screen.
    if (now >= start + 150) flags.EffectAbort = 1;
  };
  Effects().ScrollPicture("tall,0,100,4");
  EXPECT_EQ(Offsets(), (std::vector<uint32_t>{2, 1, 1}));
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 0, 0), 1u);
  EXPECT_EQ(events.back(), "unlock");
  EXPECT_EQ(game_mode, 0);
}

TEST_F(PictureScrollRun, MissingPictureOrDirectionDoesNothing) {
  // A known grey screen shows that neither refused call drew anything.
  surfaces.ScreenSurface = SolidPicture(800, 600, 9, 9, 9);
  testing::internal::CaptureStderr();
  Effects().ScrollPicture("nothing,0,10,4");
  Effects().ScrollPicture("tall,7,10,4");
  const std::string err = testing::internal::GetCapturedStderr();
  // The diagnostics name the missing picture and the bad direction, and neither call shows a frame
  // or fires a hook.
  EXPECT_NE(err.find("nothing"), std::string::npos);
  EXPECT_NE(err.find("direction 7"), std::string::npos);
  EXPECT_TRUE(clock.shown.empty());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 0, 0), 0x090909u);
}

TEST_F(PictureScrollRun, APictureSmallerThanTheScreenIsShownOnBlack) {
  // A 400x300 picture covers only part of the 800x600 screen. Point (10,10) shows its grey, and
  // (500,400), outside it, reads 0 (black).
  Pictures({{"SMALL", SolidPicture(400, 300, 0x20, 0x20, 0x20)}});
  Effects().ScrollPicture("small,0,10,4");
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 10, 10), 0x202020u);
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 500, 400), 0u);
}

}  // namespace
}  // namespace tallow::test
