// The demo game played from its title to its end on the headless platform
// with scripted input: both routes of its choice (by mouse and by keyboard),
// its click map, skipping, the log and the page view, and auto mode holding a
// page while a voice plays.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/tform1.h"
#include "platform/headless/headless_platform.h"
#include "platform/png_file.h"
#include "platform/text_codec.h"
#include "resources/script_mask.h"
#include "resources/settings_store.h"
#include "tests/engine/story_fixture.h"
#include "tests/support/test_files.h"

namespace tallow {
namespace {

using test_support::TempFolder;
using test_support::WriteBytes;

/// One run of the demo game in a fresh settings folder.
struct DemoRun {
  TempFolder folder;
  EngineOptions options;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<TForm1> form;

  DemoRun() {
    options.game_dir = std::string(TALLOW_BINARY_DIR) + "/demo-game";
    options.config_dir = folder.Sub("config");
    // Read marks and saves stay with this run, not in the shared game folder.
    options.save_dir = folder.Sub("saves");
    options.script_key = std::string(kDefaultScriptKey);
    options.headless = true;
  }

  void SetSetting(const std::string& name, int32_t value) {
    SettingsStore store(options.config_dir + "/registry.ini");
    store.OpenSettings("Software\\Tallow", "LighthouseLetter");
    ASSERT_TRUE(store.WriteSettingInt(name, value));
  }

  /// Plays for `run_for` ms of virtual time with the scripted input.
  void Play(uint32_t run_for, const std::string& input) {
    testing::internal::CaptureStderr();
    testing_support::RunHeadless(options, platform, form, run_for, input);
    testing::internal::GetCapturedStderr();
  }

  std::vector<std::string> Backlog() const { return testing_support::BacklogLines(*form); }
  bool Logged(const std::string& line) const {
    const auto lines = Backlog();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::string Script() const { return form->scripts.LoadedScriptName.data(); }
  /// The last page of the story was shown.
  bool FinishedTheStory() const { return Logged("                       ―― 終 ――"); }
};

/// A click at (x, y) every 700 ms from `from` ms up to `to` ms. Between two
/// clicks the name-entry dialog (after the first page) is accepted with the
/// names it shows; while no dialog is up those lines do nothing.
std::string ClicksAt(int x, int y, uint32_t from, uint32_t to) {
  std::string input;
  for (uint32_t t = from; t <= to; t += 700) {
    input += std::to_string(t) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    input += std::to_string(t + 350) + " dialog click ok\n";
  }
  return input;
}

// The choice list has two options in bands 124-180 and 180-236 (SELECT_Y_POS
// 180, pitch 56, centred, 480 wide); the room's click map has the window at
// (80, 86)-(340, 346) and the letter at (556, 362)-(654, 402).
constexpr const char* kPreChoiceLine = "「行ってみようか。それとも、ここから見る？」";

TEST(DemoGame, ClickingThroughTheWindowRouteAndItsClickMapReachesTheEnd) {
  DemoRun demo;
  // (200, 200) is the second option of the choice and the window of the map.
  demo.Play(90000, ClicksAt(200, 200, 700, 88000));
  EXPECT_TRUE(demo.FinishedTheStory()) << demo.Script();
  EXPECT_TRUE(demo.Logged("僕たちは窓辺に椅子をふたつ並べた。")) << "the second option's script ran";
  EXPECT_TRUE(demo.Logged("窓の外で、海が少しずつ群青に沈んでいく。")) << "the window's case of the click map";
  EXPECT_FALSE(demo.Logged("机の上の封筒には、十年前の消印がにじんでいた。")) << "only one case runs";
  EXPECT_TRUE(demo.Logged("便箋を裏返すと、鉛筆で小さく書き足してあった。")) << "the script goes on after the map";
  EXPECT_FALSE(demo.Logged("灯台の下では、保存会の人たちが手を振っていた。")) << "F010 is clear on this route";
  // The ending's second option goes back to the title, whose second option
  // opens the load screen.
  EXPECT_EQ(demo.Script(), "stitle");
  EXPECT_EQ(demo.form->interpreter.state.CallDepth, 0);
}

TEST(DemoGame, TheFirstOptionLeadsToTheCape) {
  DemoRun demo;
  demo.Play(90000, ClicksAt(400, 150, 700, 88000));
  EXPECT_TRUE(demo.FinishedTheStory()) << demo.Script();
  EXPECT_TRUE(demo.Logged("夕日が海に沈みかけていた。"));
  EXPECT_TRUE(demo.Logged("灯台の下では、保存会の人たちが手を振っていた。")) << "the ending's branch on F010";
  EXPECT_FALSE(demo.Logged("僕たちは窓辺に椅子をふたつ並べた。"));
}

TEST(DemoGame, TheChoiceIsTakenByKeyboard) {
  DemoRun demo;
  // Clicks at (400, 300) turn the pages but miss both options; then Down
  // puts the pointer on the last option and Enter clicks there.
  demo.Play(34000, ClicksAt(400, 300, 700, 28000) + "30000 key Down\n31000 char Return\n");
  EXPECT_EQ(demo.form->interpreter.state.InteractionMode, 0);
  EXPECT_EQ(demo.Script(), "mado");
  EXPECT_TRUE(demo.Logged(kPreChoiceLine));
}

TEST(DemoGame, SkippingRunsToTheChoiceWhenUnreadTextMaySkip) {
  DemoRun demo;
  demo.SetSetting("Seen", 0);
  // Ctrl goes down once the title page is up (a press during its fade is
  // ignored, and the headless keyboard does not repeat).
  // Name entry after the first page ends the skip; the names are accepted
  // and Ctrl is pressed again.
  std::string input = "3000 key Left Ctrl\n";
  for (int t = 3100; t <= 4500; t += 100) input += std::to_string(t) + " dialog click ok\n";
  input += "4600 keyup Left Ctrl\n4700 key Left Ctrl\n";
  demo.Play(9000, input);
  EXPECT_EQ(demo.form->interpreter.state.InteractionMode, 1) << "the choice waits for the player";
  EXPECT_EQ(demo.Backlog().back(), kPreChoiceLine);
  EXPECT_FALSE(demo.form->play.AlreadyRead);
}

TEST(DemoGame, SkippingStopsAtTheFirstUnreadMark) {
  DemoRun demo;
  demo.Play(8000, "3000 key Left Ctrl\n");
  EXPECT_EQ(demo.form->interpreter.state.SkipState, 0);
  EXPECT_EQ(demo.form->interpreter.state.WaitKind, 1);
  EXPECT_EQ(demo.Backlog().back(), "岬の町に越してきて、まだ三日目のことだ。") << "the page after mark 1";
}

TEST(DemoGame, TheWheelOpensTheLogAndThePageView) {
  {
    DemoRun demo;
    demo.SetSetting("WHEEL_MODE", 1);
    demo.Play(12000, ClicksAt(400, 300, 700, 6300) + "11000 wheel 120\n");
    EXPECT_TRUE(demo.form->gates.BacklogOpen);
    EXPECT_EQ(demo.form->backlog_viewer.scroll(), 0) << "the newest lines at the bottom";
  }
  {
    DemoRun demo;
    demo.SetSetting("WHEEL_MODE", 0);
    demo.Play(14000, ClicksAt(400, 300, 700, 6300) + "11000 wheel 120\n11500 wheel 120\n");
    EXPECT_EQ(demo.form->gates.GameMode, kModePageView);
    // The first turn opens the view on the page before the newest (2), the
    // second steps one page further back.
    EXPECT_EQ(demo.form->page_view.steps(), 3);
  }
  {
    DemoRun demo;
    demo.SetSetting("WHEEL_MODE", 0);
    demo.Play(14000, ClicksAt(400, 300, 700, 6300) + "11000 wheel 120\n12000 click 400 300 right\n");
    EXPECT_EQ(demo.form->gates.GameMode, kModeStory) << "a right click closes the page view";
    EXPECT_EQ(demo.form->interpreter.state.WaitKind, 1) << "the story still waits at its page";
  }
}

Surface DemoPicture(const std::string& name) {
  Surface picture;
  std::string error;
  EXPECT_TRUE(ReadPng(std::string(TALLOW_SOURCE_DIR) + "/demo/pictures/" + name + ".png", picture, &error)) << error;
  return picture;
}

// The page where the postman and Toko stand side by side, taken by the
// program's own screenshot option: above the message window the picture is
// the room with the two sprites mask-blended at the two-sprite places (their
// centres at x = 250 and 550, 300 wide, from the top): where a sprite's mask
// is 255 the pixel is the sprite's (c x 255) >> 8, and where its mask is 0
// for a whole neighbourhood the room shows unchanged.
TEST(DemoGame, TheScreenshotShowsTheRoomWithTwoSprites) {
  TempFolder folder;
  std::string input;
  // Name entry after the first page is accepted between two clicks.
  for (int i = 1; i <= 12; ++i) {
    input += std::to_string(i * 700) + " click 400 300\n" + std::to_string(i * 700 + 350) + " dialog click ok\n";
  }
  WriteBytes(folder.Sub("input.txt"), std::vector<uint8_t>(input.begin(), input.end()));
  const std::string shot_path = folder.Sub("two.png");
  const std::string command = std::string(TALLOW_BINARY_DIR) + "/apps/tallow --headless --config-dir " +
                              folder.Sub("config") + " --input " + folder.Sub("input.txt") +
                              " --run-for 9500 --screenshot-at 9400:" + shot_path + " " + TALLOW_BINARY_DIR +
                              "/demo-game 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Surface shot;
  std::string error;
  ASSERT_TRUE(ReadPng(shot_path, shot, &error)) << error;

  const Surface room = DemoPicture("a_heya");
  struct Sprite {
    Surface colour, mask;
    int left;
  };
  const Sprite sprites[] = {{DemoPicture("btoko1"), DemoPicture("mtoko1"), 250 - 150},
                            {DemoPicture("byubin1"), DemoPicture("myubin1"), 550 - 150}};
  int sprite_pixels = 0;
  int room_pixels = 0;
  for (int y = 0; y < 398; y += 7) {  // above the name plate
    for (int x = 0; x < 800; x += 5) {
      const uint8_t* got = shot.Row(y) + x * 3;
      const Sprite* over = nullptr;
      bool clear = true;  // no sprite's mask within 4 pixels
      for (const Sprite& s : sprites) {
        for (int dx = -4; dx <= 4; ++dx) {
          const int sx = x + dx - s.left;
          if (sx >= 0 && sx < s.mask.width && s.mask.Row(y)[sx * 3] != 0) clear = false;
        }
        const int sx = x - s.left;
        if (sx >= 0 && sx < s.mask.width && s.mask.Row(y)[sx * 3] == 255) over = &s;
      }
      if (over != nullptr) {
        const uint8_t* c = over->colour.Row(y) + (x - over->left) * 3;
        for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(got[ch], (c[ch] * 255) >> 8) << x << "," << y;
        ++sprite_pixels;
      } else if (clear) {
        const uint8_t* r = room.Row(y) + x * 3;
        for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(got[ch], r[ch]) << x << "," << y;
        ++room_pixels;
      }
    }
  }
  EXPECT_GT(sprite_pixels, 500) << "both sprites show";
  EXPECT_GT(room_pixels, 1000);
}

}  // namespace
}  // namespace tallow
