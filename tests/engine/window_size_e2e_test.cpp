// The window as a desktop player expects it, on the headless platform: a
// resized, maximised or full-screen window still takes clicks where the
// picture shows them, Alt+Enter and the screen-mode setting switch modes and
// store them, and a game waiting at a click sleeps through its idle passes.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// The story fixture's game with choice bands around y = 300, 50 apart.
std::map<std::string, std::string> ChoiceScripts() {
  std::string config = testing_support::kStoryConfig;
  config.erase(config.rfind("END"));
  return {{"_config", config + "SELECT_Y_POS:300\nSELECT_Y_PITCH:50\nSELECT_EXPAND:0\nEND\n"}};
}

// A 300 x 80 option picture: a colour band above an opaque mask.
Surface OptionPicture() {
  Surface s(300, 80);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 300; ++x) {
      uint8_t* p = s.Row(y) + x * 3;
      const uint8_t v = y < 40 ? 120 : 255;
      p[0] = p[1] = p[2] = v;
    }
  }
  return s;
}

// Two choices one after the other; the first sets V010, the second V011.
// Option 1 is the band at y 250..300, option 2 the band at 300..350.
constexpr const char* kTwoChoices =
    "*select\n{一\n!V010=1\n{二\n!V010=2\n}\n"
    "*select\n{三\n!V011=1\n{四\n!V011=2\n}\n!V012=1\n";

struct ChoiceRun : StoryRun {
  ChoiceRun() : StoryRun(kTwoChoices, ChoiceScripts()) {
    SetPictures({{"sys_sw", OptionPicture()}, {"sys_sw2", OptionPicture()}});
  }
};

// The client-area point where the window shows picture point (x, y) in a
// client area of width x height under a visible menu bar.
std::string ClientPoint(ScaleFilter filter, int width, int height, int x, int y) {
  const PictureArea area = PlacePicture(filter, 0, 20, width, height - 20);
  int wx = 0;
  int wy = 0;
  PictureToWindow(area, x, y, wx, wy);
  return std::to_string(wx) + " " + std::to_string(wy);
}

TEST(WindowSize, AClickLandsOnTheChoiceItShowsAtEverySize) {
  struct Case {
    const char* name;
    int width, height;
    int scale_filter;
  };
  const Case cases[] = {
      {"the window's own size", 800, 620, 0},
      {"1280 x 960, smooth", 1280, 960, 0},
      {"1280 x 960, sharp", 1280, 960, 1},
      {"maximised on a 16:9 desktop", 1920, 1050, 0},
      {"shrunk below the picture's size", 500, 400, 0},
  };
  for (const Case& c : cases) {
    ChoiceRun run;
    run.SetSetting("ScaleFilter", c.scale_filter);
    const ScaleFilter filter = ScaleFilterFromSetting(c.scale_filter);
    // The first choice at the new size, the second after going back.
    const std::string input = "300 resize " + std::to_string(c.width) + " " + std::to_string(c.height) + "\n" +
                              "500 wclick " + ClientPoint(filter, c.width, c.height, 400, 320) + "\n" +
                              "1500 resize 800 620\n" +
                              "2000 wclick " + ClientPoint(filter, 800, 620, 400, 270) + "\n";
    run.Start(3500, input);
    EXPECT_EQ(run.platform->scale_filter(), filter) << c.name;
    EXPECT_EQ(run.form->vars.V[10], 2) << c.name;
    EXPECT_EQ(run.form->vars.V[11], 1) << c.name;
    EXPECT_EQ(run.form->vars.V[12], 1) << c.name;
  }
}

TEST(WindowSize, ClicksOnTheMenuBarOrTheBlackBarsMissThePicture) {
  // 1280 x 960: the picture is 1253 x 940 under the menu bar, with narrow
  // black bars at the sides.
  const PictureArea area = FitPicture(0, 20, 1280, 940);
  ASSERT_GT(area.x, 0);
  for (const std::string& point : std::vector<std::string>{std::to_string(area.x / 2) + " 500",  // the left bar, at a choice's height
                                  "640 10"}) {                            // the menu bar
    ChoiceRun run;
    run.Start(1500, "300 resize 1280 960\n500 wclick " + point + "\n");
    EXPECT_EQ(run.form->interpreter.state.InteractionMode, 1) << point << ": the choice still waits";
    EXPECT_EQ(run.form->vars.V[10], 0) << point;
  }
}

TEST(WindowSize, FullScreenClicksMapThroughTheDesktopsLetterbox) {
  ChoiceRun run;
  run.options.screen_mode = 1;
  // 1920 x 1080: the picture is 1440 x 1080 from x = 240.
  int wx = 0;
  int wy = 0;
  PictureToWindow(FitPicture(0, 0, 1920, 1080), 400, 320, wx, wy);
  EXPECT_EQ(wx, 240 + 720);
  run.Start(1500, "500 wclick " + std::to_string(wx) + " " + std::to_string(wy) + "\n");
  // The 800 x 620 window has no such point: only full screen's mapping hits.
  EXPECT_EQ(run.form->vars.V[10], 2);
}

int32_t StoredSMode(const StoryRun& run) {
  SettingsStore store(run.options.config_dir + "/registry.ini");
  store.OpenSettings(testing_support::kStorySettingsKey, testing_support::kStoryGameId);
  return store.ReadSettingInt("SMode", -1);
}

TEST(WindowSize, AltEnterTogglesFullScreenStoresItAndRestoresTheWindow) {
  StoryRun run("!V001=1\n\\\n!V001=2\n");
  // Resized and moved first: leaving full screen must give that back.
  run.FirstPass();
  run.platform->ResizeWindow(1280, 960);
  WindowGeometry before = run.platform->GetWindowGeometry();
  before.left = 30;
  before.top = 40;
  run.platform->SetWindowGeometry(before);

  run.form->FullScreenKey();
  EXPECT_TRUE(run.form->screen_mode.FullScreenActive);
  EXPECT_TRUE(run.platform->full_screen());
  EXPECT_FALSE(run.platform->menu_bar_visible());
  EXPECT_EQ(run.form->settings.SMode, 1);
  EXPECT_EQ(StoredSMode(run), 1);

  run.form->FullScreenKey();
  EXPECT_FALSE(run.form->screen_mode.FullScreenActive);
  EXPECT_FALSE(run.platform->full_screen());
  EXPECT_FALSE(run.platform->borderless());
  EXPECT_TRUE(run.platform->menu_bar_visible());
  EXPECT_TRUE(run.platform->resizable());
  EXPECT_EQ(run.form->settings.SMode, 0);
  EXPECT_EQ(StoredSMode(run), 0);
  const WindowGeometry after = run.platform->GetWindowGeometry();
  EXPECT_EQ(after.left, 30);
  EXPECT_EQ(after.top, 40);
  EXPECT_EQ(after.width, 1280);
  EXPECT_EQ(after.height, 960);
}

TEST(WindowSize, AltEnterIsTheWindowsKeyNotTheGames) {
  StoryRun run("!V001=1\n\\\n!V001=2\n");
  run.Start(2000, "500 key Alt+Return\n1000 key Alt+Return\n1500 key Alt+Return\n");
  EXPECT_EQ(run.form->vars.V[1], 1) << "Return would have ended the page wait";
  EXPECT_EQ(run.form->settings.SMode, 1) << "three presses: full screen";
  EXPECT_EQ(StoredSMode(run), 1);
}

TEST(WindowSize, TheScreenModeSettingMovesBetweenEveryPairOfModes) {
  struct Mode {
    bool full_screen, borderless, menu_bar;
  };
  const Mode modes[] = {{false, false, true}, {true, true, false}, {false, true, false}};
  for (int from = 0; from < 3; ++from) {
    for (int to = 0; to < 3; ++to) {
      StoryRun run("\\\n");
      run.options.screen_mode = from;
      run.FirstPass();
      run.form->settings.SMode = to;
      run.form->screen_mode.ApplyScreenModeSetting();
      const std::string name = std::to_string(from) + " -> " + std::to_string(to);
      EXPECT_EQ(run.platform->full_screen(), modes[to].full_screen) << name;
      EXPECT_EQ(run.platform->borderless(), modes[to].borderless) << name;
      EXPECT_EQ(run.platform->menu_bar_visible(), modes[to].menu_bar) << name;
      EXPECT_EQ(StoredSMode(run), to) << name;
      if (to == 0) {
        // The window as it opened, centred on the 1920 x 1080 desktop.
        const WindowGeometry g = run.platform->GetWindowGeometry();
        EXPECT_EQ(g.left, 560) << name;
        EXPECT_EQ(g.top, 230) << name;
        EXPECT_EQ(g.width, 800) << name;
        EXPECT_EQ(g.height, 620) << name;
      }
    }
  }
}

TEST(IdleWait, AGameWaitingAtAClickSleepsThroughItsPassesYetCountsThem) {
  StoryRun run("!V001=1\n\\\n!V001=2\n\\\n");
  run.Start(2000, "1000 click 100 100\n");
  // Every 20 ms pass is counted, as if it had run ...
  EXPECT_EQ(run.form->frame_loop.pass_counter(), 100u);
  EXPECT_EQ(run.form->frame_loop.tick_counter(), 2000u / 55);
  EXPECT_EQ(run.form->vars.V[1], 2);
  // ... but the loop woke only for the timer's ticks, the click and the
  // passes that ran the script: nowhere near once a pass.
  EXPECT_LT(run.platform->pumps(), 60u);
}

}  // namespace
}  // namespace tallow
