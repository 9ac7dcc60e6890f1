// The roll script's interpreter on a virtual clock: picture fades and their
// speeds, text blocks and their placement, waits measured from RESET, the
// abort and the pause of the close question.
#include "screens/staff_roll.h"

#include <gtest/gtest.h>

#include "tests/screens/roll_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;
using test::StoredScript;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint8_t kOld = 0x40;
constexpr uint8_t kNew = 0xC0;

class StaffRollTest : public ::testing::Test {
 protected:
  StaffRollTest() {
    surfaces.Create();
    std::fill(surfaces.SceneSurface.pixels.begin(), surfaces.SceneSurface.pixels.end(), kOld);
    surfaces.ScreenSurface = surfaces.SceneSurface;
    host.pictures["NEW"] = test::Grey(kScreenWidth, kScreenHeight, kNew);
  }

  /// Runs the script; returns the virtual milliseconds it took.
  uint32_t Run(std::initializer_list<std::string_view> lines) {
    const uint32_t start = host.now;
    roll.Run(StoredScript(lines));
    return host.now - start;
  }

  SurfaceSet surfaces;
  test::RollHost host;
  StaffRoll roll{surfaces, host};
};

TEST_F(StaffRollTest, PictureFadeTakesItsSpeed) {
  struct Case {
    std::string_view line;
    uint32_t ms;  // 30-ms periods until the weight passes 255
  };
  const Case cases[] = {
      {"*GRA new", 16 * 30}, {"*GRA new,1", 16 * 30}, {"*GRA new,2", 32 * 30}, {"*GRA new,0", 0}, {"*GRA new,3", 0},
  };
  for (const Case& c : cases) {
    std::fill(surfaces.ScreenSurface.pixels.begin(), surfaces.ScreenSurface.pixels.end(), kOld);
    EXPECT_EQ(Run({c.line}), c.ms) << c.line;
    EXPECT_EQ(PixelAt(host.window.picture, 400, 300), 0xC0C0C0u) << c.line;
    EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 0, 0), 0xC0C0C0u) << c.line;
  }
}

TEST_F(StaffRollTest, PictureFadePassesThroughTheMiddle) {
  // Half way through a speed-1 fade (weight 128) the window shows the mean.
  bool seen = false;
  host.on_pump = [&](uint32_t now) {
    if (now != 1000 + 8 * 30) return;
    EXPECT_EQ(PixelAt(host.window.picture, 10, 10), 0x808080u);
    seen = true;
  };
  Run({"*GRA new"});
  EXPECT_TRUE(seen);
}

TEST_F(StaffRollTest, MissingPictureFadesTheSceneItHolds) {
  std::fill(surfaces.ScreenSurface.pixels.begin(), surfaces.ScreenSurface.pixels.end(), 0);
  EXPECT_EQ(Run({"*GRA nothere"}), 16u * 30);
  EXPECT_EQ(PixelAt(host.window.picture, 5, 5), 0x404040u);
}

TEST_F(StaffRollTest, TextBlockFadesInCentredInTheDefaultWindow) {
  // Two lines "abcd" (20 pixels wide in the fake face) centred in 400 x 400
  // at (200, 200): x = 190, the block 64 rows high from y = 168.
  EXPECT_EQ(Run({"abcd", "abcd", "*PUT 1"}), 32u * 30);
  const int x = 200 + 190, y = 200 + 168;
  for (const Surface* s : {&surfaces.ScreenSurface, &host.window.picture}) {
    EXPECT_EQ(PixelAt(*s, x, y), kWhite);
    EXPECT_EQ(PixelAt(*s, x, y + 32), kWhite);   // the second line
    EXPECT_EQ(PixelAt(*s, x + 20, y + 9), kBlack);  // shadow, 2 right and down
    EXPECT_EQ(PixelAt(*s, x - 1, y), 0x404040u);
  }
  EXPECT_EQ(roll.text_block().size(), 0u);  // freed when the roll ends
}

TEST_F(StaffRollTest, WindowAndAlignmentPlaceTheText) {
  Run({"*WIN 0,0,100,100", "*CENTER XR", "ab", "*PUT 0"});
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 90, 0), kWhite);  // right-aligned, top: no vertical centring
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 89, 0), 0x404040u);
  Run({"*CENTER", "ab", "*PUT 0"});  // a new roll: the default window again, left-aligned
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 200, 200), kWhite);
}

TEST_F(StaffRollTest, TextAfterACommandStartsANewBlock) {
  Run({"*WIN 0,0,100,100", "*CENTER", "one", "*PUT 0", "two", "*ERA 0", "*PUT 0"});
  // ERA 0 put the bare scene back; the second PUT drew only "two".
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 0, 0), kWhite);
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 0, 32), 0x404040u);
}

TEST_F(StaffRollTest, PutTwoOnlyRefreshesTheWindow) {
  std::fill(surfaces.ScreenSurface.pixels.begin(), surfaces.ScreenSurface.pixels.end(), 0x11);
  EXPECT_EQ(Run({"text", "*PUT 2"}), 0u);
  EXPECT_EQ(PixelAt(host.window.picture, 400, 300), 0x111111u);
}

TEST_F(StaffRollTest, EraseOneFadesTheWindowBackToTheScene) {
  EXPECT_EQ(Run({"text", "*PUT 0", "*ERA 1"}), 32u * 30);
  EXPECT_EQ(test::DifferingPixels(surfaces.ScreenSurface, surfaces.SceneSurface), 0);
  EXPECT_EQ(test::DifferingPixels(host.window.picture, surfaces.SceneSurface), 0);
}

TEST_F(StaffRollTest, WaitsCountFromTheTimeReference) {
  struct Case {
    std::initializer_list<std::string_view> lines;
    uint32_t ms;
  };
  const Case cases[] = {
      {{"*WAIT 10"}, 1000},                          // from the start of the roll
      {{"*RESET", "*GRA new", "*WAIT 10"}, 1000},    // the fade's 480 ms count
      {{"*RESET", "*GRA new", "*WAIT 3"}, 480},      // already past: no wait
      {{"*GRA new", "*HOOK", "*WAIT 3"}, 780},
      {{"*WAIT 5", "*WAIT 5"}, 1000},                // each wait moves the reference on
      {{"*WAIT -5"}, 0},
  };
  for (const Case& c : cases) {
    roll.Pause(false);
    const uint32_t start = host.now;
    roll.Run(StoredScript(c.lines));
    EXPECT_EQ(host.now - start, c.ms) << *c.lines.begin() << " ... " << c.lines.size();
  }
}

TEST_F(StaffRollTest, MusicCommandsReachTheHost) {
  Run({"*MUSIC 4", "*WAIT 2", "*MUSIC 0"});
  ASSERT_EQ(host.music.size(), 2u);
  EXPECT_EQ(host.music[0].track, 4);
  EXPECT_EQ(host.music[1].track, 0);
  EXPECT_EQ(host.music[1].at - host.music[0].at, 200u);
}

TEST_F(StaffRollTest, AbortEndsTheRollAtItsNextStep) {
  host.on_pump = [&](uint32_t now) {
    if (now >= 1500) roll.Abort();
  };
  const uint32_t ms = Run({"*WAIT 100", "*MUSIC 7"});
  EXPECT_LE(ms, 700u);
  EXPECT_TRUE(host.music.empty());
  EXPECT_FALSE(roll.running());
}

TEST_F(StaffRollTest, AbortDuringAPictureFadeLeavesAtOnce) {
  host.on_pump = [&](uint32_t now) {
    if (now >= 1090) roll.Abort();
  };
  EXPECT_LT(Run({"*GRA new", "*MUSIC 2"}), 200u);
  EXPECT_TRUE(host.music.empty());
}

TEST_F(StaffRollTest, PauseHoldsTheRollBetweenLines) {
  // The close question is up from 1100 to 2000: the roll stands still, then
  // goes on where it was.
  host.on_pump = [&](uint32_t now) {
    if (now >= 1100 && now < 2000) roll.Pause(true);
    if (now >= 2000) roll.Pause(false);
  };
  Run({"*WAIT 2", "*MUSIC 3"});
  ASSERT_EQ(host.music.size(), 1u);
  EXPECT_GE(host.music[0].at, 2000u);
}

}  // namespace
}  // namespace tallow
