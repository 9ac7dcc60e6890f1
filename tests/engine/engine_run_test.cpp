// The engine started on the headless platform: start-up, the first pass,
// the frame loop's pacing and gates, the close question and screen modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/application.h"
#include "engine/tform1.h"
#include "story_fixture.h"
#include "platform/headless/headless_platform.h"

namespace tallow {
namespace {

const char* kConfig =
    "; test game\n"
    "TITLE:試験のゲーム\n"
    "MAKER_REG:Software\\TallowTest\n"
    "GAME_ID:Engine\n"
    "END\n";

// A game made of `scripts` (its "_config" and "main" among them), with or
// without a picture archive, on the story fixture's virtual clock.
struct HeadlessRun : testing_support::StoryRun {
  explicit HeadlessRun(std::map<std::string, std::string> scripts, bool with_pictures = true)
      : StoryRun(scripts["main"], scripts) {
    if (!with_pictures) std::filesystem::remove(Game() + "/qz_gra.tlw");
  }
};

TEST(EngineRun, StartsRunsMainAndStopsAtThePageEnd) {
  HeadlessRun run({{"_config", kConfig}, {"main", "!V001=20;V002=5\n!F005=1\n:label\n!S150=77\n\\\n!V003=1\n"}});
  run.Start(2000);
  const TForm1& f = *run.form;
  EXPECT_EQ(f.vars.V[1], 20);
  EXPECT_EQ(f.vars.V[2], 5);
  EXPECT_TRUE(f.vars.F.Test(5));
  EXPECT_EQ(f.vars.S[150], 77);
  EXPECT_EQ(f.vars.V[3], 0) << "the page end holds the script until a click";
  EXPECT_EQ(f.interpreter.state.WaitKind, 1);
  EXPECT_TRUE(f.interpreter.state.ScriptRunning);
  EXPECT_EQ(run.platform->caption(), "試験のゲーム");
  EXPECT_STREQ(f.scripts.LoadedScriptName.data(), "main");
  // Start-up's fixed system variables.
  EXPECT_EQ(f.vars.S[0], 3);
  EXPECT_EQ(f.vars.S[8], 8);
  EXPECT_EQ(f.vars.S[27], 5);
  EXPECT_EQ(f.vars.S[37], 0xFFFFFF);
}

TEST(EngineRun, PassesLastTwentyMillisecondsAndTheTimerTicksEvery55) {
  HeadlessRun run({{"_config", kConfig}, {"main", "\\\n"}});
  run.Start(2000);
  EXPECT_EQ(run.form->frame_loop.pass_counter(), 100u);
  EXPECT_EQ(run.form->frame_loop.tick_counter(), 2000u / 55);
}

// At a page end without music or an animated icon, every tick only counts
// itself: the engine sleeps through them (a look round a second) and still
// counts each one.
TEST(EngineRun, AQuietClickWaitSleepsThroughTheTimerAndCountsItsTicks) {
  HeadlessRun run({{"_config", kConfig}, {"main", "\\\n"}});
  run.Start(10000);
  EXPECT_EQ(run.form->frame_loop.tick_counter(), 10000u / 55);
  EXPECT_EQ(run.form->frame_loop.pass_counter(), 500u);
  EXPECT_LT(run.platform->pumps(), 60u) << "not one wake-up a tick";
}

// Draws taken from a generator seeded with `seed` to reach the state of
// `random` (looked for up to `most` draws); -1 when not found.
int DrawsFrom(uint32_t seed, const ScriptRandom& random, int most) {
  ScriptRandom twin(seed);
  for (int draws = 0; draws <= most; ++draws) {
    ScriptRandom a = twin;
    ScriptRandom b = random;
    if (a.Next() == b.Next() && a.Next() == b.Next()) return draws;
    twin.Next();
  }
  return -1;
}

// A dialog left open at a page end holds the story as a modal loop does:
// the engine sleeps through its passes and ticks like through a quiet page,
// counts every one, and those passes draw no random value for the story.
TEST(EngineRun, AnOpenDialogSleepsThroughItsPassesWhichDrawNothing) {
  constexpr uint32_t kSeed = 7;
  constexpr uint32_t kEnd = 10000;
  struct Outcome {
    uint32_t passes = 0;
    uint32_t ticks = 0;
    int draws = -1;
    uint32_t pumps = 0;
  };
  std::map<uint32_t, Outcome> by_close;
  for (uint32_t close : {4000u, 8000u}) {
    testing_support::StoryRun run("!S000=0\n\\\n");
    HeadlessConfig config;
    std::string error;
    const std::string input = "1000 char s\n" + std::to_string(close) + " dialog click close\n";
    ASSERT_TRUE(ParseInputScript(input, config.input, error)) << error;
    run.FirstPass(std::move(config));
    run.form->random.Seed(kSeed);
    while (run.platform->TickCount() < kEnd && !run.form->Closed()) {
      run.platform->ProcessMessages();
      run.form->AppIdle();
    }
    EXPECT_EQ(run.form->ShownDialog(), nullptr) << close;
    by_close[close] = {run.form->frame_loop.pass_counter(), run.form->frame_loop.tick_counter(),
                       DrawsFrom(kSeed, run.form->random, 1000), run.platform->pumps()};
  }
  const Outcome& shorter = by_close[4000];
  const Outcome& longer = by_close[8000];
  EXPECT_EQ(longer.passes, shorter.passes) << "every pass under the dialog is counted";
  EXPECT_EQ(longer.ticks, shorter.ticks);
  ASSERT_GE(longer.draws, 0);
  EXPECT_EQ(shorter.draws - longer.draws, 4000 / static_cast<int>(FrameLoop::kMinPassMs))
      << "the passes the dialog held longer drew nothing";
  EXPECT_LT(longer.pumps, shorter.pumps + 20) << "not one wake-up a pass under the dialog";
}

TEST(EngineRun, AutoModePassesFollowTheLevel) {
  // Level 10: 10 x 4 + 15 = 55 ms a pass.
  HeadlessRun run({{"_config", kConfig}, {"main", "!S026=10\n\\\n"}});
  run.Start(5500 + 20);
  // The first pass (start-up's) is 20 ms, the script's first step sets the level.
  EXPECT_NEAR(static_cast<double>(run.form->frame_loop.pass_counter()), 101.0, 1.0);
}

TEST(EngineRun, AClickEndsThePageWait) {
  HeadlessRun run({{"_config", kConfig}, {"main", "!V001=1\n\\\n!V001=2\n\\\n!V001=3\n"}});
  run.Start(2000, "500 click 100 100\n");
  EXPECT_EQ(run.form->vars.V[1], 2);
  EXPECT_EQ(run.form->interpreter.state.WaitKind, 1);
}

TEST(EngineRun, NegativeHoldWaitsForAClickPositiveRunsOut) {
  HeadlessRun run({{"_config", kConfig}, {"main", "!V001=1\n"}});
  run.Start(100);
  InterpreterState& st = run.form->interpreter.state;
  st.HoldCounter = -1;
  run.form->AppIdle();
  EXPECT_EQ(st.HoldCounter, -1);
  run.form->PBMouseDown(MouseButton::Left, 10, 10);
  EXPECT_EQ(st.HoldCounter, 0);
  EXPECT_EQ(run.form->vars.S[19], 1);
  st.HoldCounter = 2;
  run.form->AppIdle();
  run.form->AppIdle();
  EXPECT_EQ(st.HoldCounter, 0);
}

TEST(EngineRun, SkippingEndsEveryWaitKind) {
  HeadlessRun run({{"_config", kConfig}, {"main", "\\\n"}});
  run.Start(100);
  InterpreterState& st = run.form->interpreter.state;
  for (int kind : {1, 2, 3, 4, 5}) {
    st.WaitKind = kind;
    st.SkipState = 1;
    run.form->AppIdle();
    EXPECT_EQ(st.WaitKind == kind, false) << "kind " << kind;
  }
}

TEST(EngineRun, MissingGameDataIsReportedAndTheWindowClosesOnTheFirstPass) {
  struct Case {
    const char* name;
    bool with_scripts;
    bool with_pictures;
  };
  for (const Case& c : {Case{"no qz_data.tlw", false, true}, Case{"no qz_gra.tlw", true, false}}) {
    HeadlessRun run(c.with_scripts ? std::map<std::string, std::string>{{"main", "!V001=1\n"}}
                           : std::map<std::string, std::string>{},
            c.with_pictures);
    if (!c.with_scripts) std::filesystem::remove(run.folder.Sub("game/qz_data.tlw"));
    testing::internal::CaptureStderr();
    run.Start(2000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error!: ゲームデータを読み込めません。"), std::string::npos) << c.name << err;
    EXPECT_TRUE(run.form->Closed()) << c.name;
    EXPECT_EQ(run.form->frame_loop.pass_counter(), 1u) << c.name;
    EXPECT_EQ(err.find("ゲームを終了しますか？"), std::string::npos) << c.name << ": closes without asking";
  }
}

TEST(EngineRun, CloseAsksAndCancelKeepsTheGameRunning) {
  HeadlessRun run({{"_config", kConfig}, {"main", "\\\n"}});
  testing::internal::CaptureStderr();
  run.Start(3000, "500 close\n600 answer cancel\n1000 close\n1200 answer ok\n");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(run.form->Closed());
  EXPECT_NE(err.find("確認: ゲームを終了しますか？ -> cancel"), std::string::npos) << err;
  EXPECT_NE(err.find("確認: ゲームを終了しますか？ -> ok"), std::string::npos) << err;
  EXPECT_GE(run.platform->TickCount(), 1200u);
  EXPECT_LT(run.platform->TickCount(), 1300u);
}

// Loops that change the scene on every pass and never reach a wait: the run
// still ends at its time and on a close, a loop of cuts hands the thread back
// after each, and a loop of crossfades only runs as often as time allows.
TEST(EngineRun, LoopsOfSceneChangesEndAtTheRunTimeAndOnAClose) {
  const struct {
    const char* name;
    const char* effect;
    uint32_t run_for;
    const char* input;
  } cases[] = {
      {"crossfades, to the run time", "1", 1000, ""},
      {"crossfades, to a close", "1", 100000, "1000 close\n"},
      {"cuts, to the run time", "4", 1000, ""},
      {"cuts, to a close", "4", 100000, "1000 close\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string main = std::string(":a\n!V001=V001+1\n*gra ABG,") + c.effect + "\n*go a\n";
    HeadlessRun run({{"_config", kConfig}, {"main", main}});
    run.SetPictures({{"ABG", Surface(800, 600)}});
    testing::internal::CaptureStderr();
    run.Start(c.run_for, c.input);
    testing::internal::GetCapturedStderr();
    EXPECT_LT(run.platform->TickCount(), 1100u) << "ended at the run time or by the close at 1000 ms";
    // A crossfade takes 170 ms, a cut one pass of 20 ms.
    EXPECT_GT(run.form->vars.V[1], 3);
    EXPECT_LE(run.form->vars.V[1], 60);
  }
}

TEST(EngineRun, CloseDuringAnEffectIsRefusedWhateverTheAnswer) {
  HeadlessRun run({{"_config", kConfig}, {"main", "\\\n"}});
  run.Start(100, "5000 answer cancel\n");
  // Cancel: the effect is told the window is closing.
  run.form->gates.EffectRunning = true;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(run.form->FormCloseQuery());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.form->gates.EffectAbort, 2);
  // OK cannot grant it either; the effect is told to finish.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(run.form->FormCloseQuery());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.form->gates.EffectAbort, 1);
  run.form->gates.EffectRunning = false;
  run.form->gates.PresentationBusy = 1;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(run.form->FormCloseQuery());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a blocking loop refuses without a question";
}

// A close asked for during a picture's transition gets its question once the
// transition ends, whether the picture came from a command or a text tag.
TEST(EngineRun, CloseDuringAPictureTransitionIsAskedAfterIt) {
  for (const char* main : {"*gra ABG,1\nあ\\\n", "あ[gra ABG,1]い\\\n", "あ[spr ABG,1]い\\\n"}) {
    SCOPED_TRACE(main);
    HeadlessRun run({{"_config", kConfig}, {"main", main}});
    run.SetPictures({{"ABG", Surface(800, 600)}});
    testing::internal::CaptureStderr();
    run.Start(5000, "0 close\n0 answer ok\n");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(run.form->Closed());
    EXPECT_LT(run.platform->TickCount(), 1000u);
  }
}

// A platform whose event pump fails once the game has run for a while.
class FailingPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void ProcessMessages() override {
    HeadlessPlatform::ProcessMessages();
    if (TickCount() >= 500) throw std::runtime_error("the display went away");
  }
};

TEST(EngineRun, AnErrorThatEscapesTheLoopIsShownAndTheGlobalDataKept) {
  HeadlessRun run({{"_config", kConfig}, {"main", "\\\n"}});
  const std::string global_data = run.Game() + "/save0.dat";
  std::filesystem::remove(global_data);
  HeadlessConfig config;
  config.run_for = 5000;
  run.options.run_for = 5000;
  FailingPlatform platform(std::move(config));
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunApplication(platform, run.options), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[message] エラー: エラーが発生したため"), std::string::npos) << err;
  EXPECT_NE(err.find("the display went away"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::exists(global_data));
}

TEST(EngineRun, ScreenModes) {
  struct Case {
    const char* name;
    int smode;
    int desktop_width;
    bool full_screen_available;
    bool full_screen;
    bool borderless;
    bool menu_visible;
  };
  const Case cases[] = {
      {"window", 0, 1920, true, false, false, true},
      {"full screen", 1, 1920, true, true, true, false},
      {"full screen refused", 1, 1920, false, false, false, true},
      {"borderless", 2, 1920, true, false, true, false},
      {"narrow screen", 0, 600, true, false, true, false},
  };
  for (const Case& c : cases) {
    HeadlessRun run({{"_config", kConfig}, {"main", "\\\n"}});
    if (c.smode != 0) run.options.screen_mode = c.smode;
    HeadlessConfig config;
    config.desktop_width = c.desktop_width;
    config.full_screen_available = c.full_screen_available;
    run.FirstPass(config);
    EXPECT_EQ(run.form->screen_mode.FullScreenActive, c.full_screen) << c.name;
    EXPECT_EQ(run.platform->full_screen(), c.full_screen) << c.name;
    EXPECT_EQ(run.platform->borderless(), c.borderless) << c.name;
    EXPECT_EQ(run.platform->menu_bar_visible(), c.menu_visible) << c.name;
  }
}

// The window opens where the player left it, with its size and maximised
// state, while that place is on the desktop; a place off it is centred.
TEST(EngineRun, TheWindowOpensWhereItWasLeft) {
  struct Case {
    const char* name;
    int left;
    int top;
    WindowGeometry expected;
  };
  const Case cases[] = {
      {"on the desktop", 100, 80, {100, 80, 1024, 790, true}},
      {"off the desktop", 3000, 80, {(1920 - 1024) / 2, (1080 - 790) / 2, 1024, 790, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun run({{"_config", kConfig}, {"main", "\\\n"}});
    const std::pair<const char*, int32_t> stored[] = {
        {"Left", c.left}, {"Top", c.top}, {"WindowWidth", 1024}, {"WindowHeight", 790}, {"WindowMaximized", 1}};
    SettingsStore store(run.options.config_dir + "/registry.ini");
    store.OpenSettings("Software\\TallowTest", "Engine");
    for (const auto& [name, value] : stored) ASSERT_TRUE(store.WriteSettingInt(name, value));
    run.Start(100);
    const WindowGeometry g = run.platform->GetWindowGeometry();
    EXPECT_EQ(g.left, c.expected.left);
    EXPECT_EQ(g.top, c.expected.top);
    EXPECT_EQ(g.width, c.expected.width);
    EXPECT_EQ(g.height, c.expected.height);
    EXPECT_EQ(g.maximized, c.expected.maximized);
  }
}

TEST(EngineRun, TheWindowPlaceIsStoredAtTheEndEvenFromFullScreen) {
  HeadlessRun run({{"_config", kConfig}, {"main", "\\\n"}});
  run.FirstPass();
  run.platform->SetWindowGeometry({300, 200, 900, 700, false});
  run.form->screen_mode.ToggleFullScreen();
  ASSERT_TRUE(run.form->screen_mode.FullScreenActive);
  run.form->HostShutdown();
  SettingsStore store(run.options.config_dir + "/registry.ini");
  store.OpenSettings("Software\\TallowTest", "Engine");
  EXPECT_EQ(store.ReadSettingInt("Left", -1), 300);
  EXPECT_EQ(store.ReadSettingInt("Top", -1), 200);
  EXPECT_EQ(store.ReadSettingInt("WindowWidth", -1), 900);
  EXPECT_EQ(store.ReadSettingInt("WindowHeight", -1), 700);
  EXPECT_EQ(store.ReadSettingInt("WindowMaximized", -1), 0);
}

TEST(EngineRun, ResizingInFullScreenReturnsToTheWindowAndStoresIt) {
  HeadlessRun run({{"_config", kConfig}, {"main", "\\\n"}});
  run.options.screen_mode = 1;
  run.FirstPass();
  ASSERT_TRUE(run.form->screen_mode.FullScreenActive);
  run.form->FormResize();
  EXPECT_FALSE(run.form->screen_mode.FullScreenActive);
  EXPECT_EQ(run.form->settings.SMode, 0);
  SettingsStore store(run.options.config_dir + "/registry.ini");
  store.OpenSettings("Software\\TallowTest", "Engine");
  EXPECT_EQ(store.ReadSettingInt("SMode", -1), 0);
}

}  // namespace
}  // namespace tallow
