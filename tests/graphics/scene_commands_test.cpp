// The scene commands end to end on the headless platform: pictures with the
// deferred mark, sides, skipping, overlay, sprite removal, the screen hooks
// and the stage rebuilt after a load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics/scene_test_support.h"

namespace tallow {
namespace {

using test::Grey;
using test::PixelAt;
using test::SolidPicture;
using test::ThroughFullMask;

class SceneCommandsTest : public test::StageFixture {
 protected:
  void SetUp() override {
    Pictures({{"A01", SolidPicture(800, 600, 10, 10, 10)},
              {"A02", SolidPicture(800, 600, 20, 20, 20)},
              {"B01", SolidPicture(100, 50, 40, 40, 40)},
              {"M01", SolidPicture(100, 50, 255, 255, 255)},
              {"B02", SolidPicture(100, 50, 80, 80, 80)},
              {"M02", SolidPicture(100, 50, 255, 255, 255)},
              {"OV", OverlayPicture()}});
    scene.ResetSpritePositions();
  }

  // 20 x 10 of 200 grey, its opaque mask beside it.
  static Surface OverlayPicture() {
    Surface s = SolidPicture(40, 10, 200, 200, 200);
    for (int y = 0; y < 10; ++y) std::fill(s.Row(y) + 60, s.Row(y) + 120, uint8_t{255});
    return s;
  }

  uint32_t Window(int x, int y) const { return PixelAt(platform.window(), x, y); }
};

TEST_F(SceneCommandsTest, PicturesWaitForTheNextCharacterAfterGrb) {
  std::vector<std::string> requested;
  hooks.background_requested = [&](std::string_view name) { requested.emplace_back(name); };

  scene.PictureCommand("a01 4", false);
  EXPECT_EQ(Window(0, 0), Grey(10));
  EXPECT_EQ(scene.BackgroundName, "a01");
  EXPECT_EQ(requested, std::vector<std::string>{"A01"});

  scene.PictureCommand("A02", true);  // prepared, not shown
  EXPECT_EQ(Window(0, 0), Grey(10));
  scene.PictureCommand("S000", false);  // the mark still holds colours back
  EXPECT_EQ(Window(0, 0), Grey(10));
  scene.PictureCommand("A02", false);
  EXPECT_EQ(Window(0, 0), Grey(10));
  scene.PictureCommand("B01 4", false);  // a character picture shows all and clears the mark
  EXPECT_FALSE(scene.Deferred);
  EXPECT_EQ(Window(0, 0), Grey(20));
  EXPECT_EQ(Window(400, 10), ThroughFullMask(40));

  scene.PictureCommand("A01", true);
  scene.PictureCommand("A01,4", false);  // an effect number shows it anyway
  EXPECT_EQ(Window(0, 0), Grey(10));
  EXPECT_EQ(Window(400, 10), Grey(10));  // a background change clears the sprites
  EXPECT_EQ(scene.sprites.count, 0);

  scene.PictureCommand("X01 4", false);  // other first letters do nothing
  EXPECT_EQ(Window(0, 0), Grey(10));
}

// Every picture a command asks for and does not show is reported, once per
// command, to the engine (which names the script line).
TEST_F(SceneCommandsTest, PicturesThatAreNotShownAreReported) {
  std::vector<std::string> warnings;
  hooks.warn = [&](std::string_view message) { warnings.emplace_back(message); };
  const struct {
    const char* argument;
    std::vector<std::string> expected;
  } cases[] = {
      {"A01 4", {}},
      {"X01 4", {"picture \"X01\" not shown: the name of a picture starts with A (background), S (colour) or B "
                 "(character)"}},
      {"A99", {"background \"A99\" not found"}},
      {"B99", {"sprite \"B99\" not found", "sprite mask \"M99\" not found"}},
  };
  for (const auto& c : cases) {
    warnings.clear();
    scene.PictureCommand(c.argument, false);
    EXPECT_EQ(warnings, c.expected) << c.argument;
  }
  warnings.clear();
  scene.OverlayCommand("OV9,0");
  EXPECT_EQ(warnings, std::vector<std::string>{"overlay \"OV9\" not found"});
}

TEST_F(SceneCommandsTest, SidesAndSkippingWithoutDrawing) {
  scene.PictureCommand("A01 4", false);
  scene.PictureCommand("B01 4", false);
  scene.PictureCommand("B02 R4", false);  // one sprite: position 0 is emptied first
  EXPECT_EQ(scene.sprites.text, ",B02");
  EXPECT_EQ(Window(250, 10), Grey(10));
  EXPECT_EQ(Window(550, 10), ThroughFullMask(80));
  scene.PictureCommand("B01,l4", false);
  EXPECT_EQ(scene.sprites.text, "B01,B02");
  EXPECT_EQ(Window(250, 10), ThroughFullMask(40));

  // Skipping without drawing notes the set for the save data but loads
  // nothing until a scene is composed.
  hooks.skip_state = [] { return 2; };
  for (SpriteSlot& slot : surfaces.SpriteSlots) slot.name = "0";
  scene.PictureCommand("B02", true);
  EXPECT_EQ(scene.sprites.text, "B02");
  EXPECT_EQ(surfaces.SpriteSlots[0].name, "0");
  scene.ComposeScene();
  EXPECT_EQ(PixelAt(surfaces.SceneSurface, 400, 10), ThroughFullMask(80));
}

TEST_F(SceneCommandsTest, OverlayAndSpriteRemoval) {
  scene.BackgroundCommand("A01 4");
  scene.SpriteCommand("B01,B02,4");
  EXPECT_EQ(Window(250, 10), ThroughFullMask(40));

  vars.S[20] = 1;
  scene.OverlayCommand("ov,4,100,50");
  EXPECT_EQ(vars.S[21], 100);
  EXPECT_EQ(vars.S[22], 50);
  EXPECT_EQ(vars.S[35], 1);
  EXPECT_EQ(scene.OverlayName, "ov");
  EXPECT_EQ(Window(100, 50), ThroughFullMask(200));
  scene.OverlayCommand("Off,4");
  EXPECT_EQ(vars.S[35], 0);
  EXPECT_EQ(vars.S[21], 100);  // kept when not given
  EXPECT_EQ(Window(100, 50), Grey(10));

  scene.RemoveSprites("4L");
  EXPECT_EQ(scene.sprites.text, ",B02");
  EXPECT_EQ(Window(250, 10), Grey(10));
  EXPECT_EQ(Window(550, 10), ThroughFullMask(80));
  scene.RemoveSprites("");  // no digits: the set is cleared, nothing is shown yet
  EXPECT_EQ(scene.sprites.count, 0);
  EXPECT_EQ(Window(550, 10), ThroughFullMask(80));
  scene.RemoveSprites("4");
  EXPECT_EQ(Window(550, 10), Grey(10));
}

TEST_F(SceneCommandsTest, ShowSceneLaysTheWindowThroughTheHooks) {
  std::vector<std::string> calls;
  bool shown = true;
  hooks.message_window_shown = [&] { return shown; };
  hooks.build_window_backdrop = [&] { calls.push_back("backdrop"); };
  hooks.lay_message_window = [&](Surface& screen) {
    calls.push_back("window");
    EXPECT_EQ(&screen, &surfaces.ScreenSurface);
  };
  hooks.restore_message_window = [&] { calls.push_back("restore"); };

  scene.BackgroundCommand("A01 4");
  EXPECT_EQ(calls, (std::vector<std::string>{"backdrop", "window", "restore"}));

  // Full-screen text layout with the window shown: the dimmed scene.
  vars.S[160] = 1;
  surfaces.DimSurface = SolidPicture(800, 600, 5, 5, 5);
  scene.ShowScene(4);
  EXPECT_EQ(Window(0, 0), Grey(5));
  // S009 = 1 shows a changed background on its own first, then the screen.
  vars.S[9] = 1;
  scene.SetBackground("A02");
  ASSERT_TRUE(scene.BackgroundChanged);
  scene.ShowScene(4);
  EXPECT_FALSE(scene.BackgroundChanged);
  EXPECT_EQ(Window(0, 0), Grey(5));
  vars.S[160] = 0;
  shown = false;
  calls.clear();
  scene.ShowScene(0);  // effect 0 does nothing at all
  EXPECT_TRUE(calls.empty());
}

TEST_F(SceneCommandsTest, TheStageComesBackFromItsNames) {
  scene.BackgroundName = "A02";
  scene.sprites.text = "B01,,B02";
  scene.OverlayName = "OV";
  vars.S[35] = 1;
  vars.S[20] = 1;
  vars.S[21] = 0;
  vars.S[22] = 100;
  scene.RebuildStage();
  EXPECT_EQ(scene.sprites.count, 3);
  scene.ShowScene(4);
  EXPECT_EQ(Window(0, 0), Grey(20));
  EXPECT_EQ(Window(200, 10), ThroughFullMask(40));
  EXPECT_EQ(Window(400, 10), Grey(20));
  EXPECT_EQ(Window(600, 10), ThroughFullMask(80));
  EXPECT_EQ(Window(0, 100), ThroughFullMask(200));
}

}  // namespace
}  // namespace tallow
