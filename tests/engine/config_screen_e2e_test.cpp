// The demo game's config screen on the headless platform with scripted input:
// the C key opens it, clicks on every element and knob drags change the
// engine's settings, closing stores them and the next start reads them back;
// the defaults; the dialog in its place; the drawn screen against its pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/state_dump.h"
#include "engine/tform1.h"
#include "platform/headless/headless_platform.h"
#include "platform/png_file.h"
#include "resources/settings_store.h"
#include "tests/engine/story_fixture.h"
#include "tests/support/test_files.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;
using test_support::TempFolder;

constexpr const char* kDemoKey = "Software\\Tallow";
constexpr const char* kDemoId = "LighthouseLetter";

/// Runs of the demo game sharing one settings folder, as one player's starts.
struct DemoStarts {
  TempFolder folder;
  EngineOptions options;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<TForm1> form;
  std::string err;

  DemoStarts() {
    options.game_dir = std::string(TALLOW_BINARY_DIR) + "/demo-game";
    options.config_dir = folder.Sub("config");
    options.save_dir = folder.Sub("saves");
    options.script_key = std::string(kDefaultScriptKey);
    options.headless = true;
  }

  void Play(uint32_t run_for, const std::string& input) {
    testing::internal::CaptureStderr();
    testing_support::RunHeadless(options, platform, form, run_for, input);
    err = testing::internal::GetCapturedStderr();
  }

  int32_t Stored(const std::string& name) const {
    SettingsStore store(options.config_dir + "/registry.ini");
    store.OpenSettings(kDemoKey, kDemoId);
    return store.ReadSettingInt(name, -99999);
  }
  void Store(const std::string& name, int32_t value) {
    SettingsStore store(options.config_dir + "/registry.ini");
    store.OpenSettings(kDemoKey, kDemoId);
    ASSERT_TRUE(store.WriteSettingInt(name, value));
  }
  std::string Dump() const { return StateDumpJson(*form); }
};

/// The title page waits from about 3 s on; the C key opens the screen, whose roll takes 0.2 s.
constexpr const char* kOpen = "4000 char c\n";

/// A scripted click at the middle-left of an element, 100 ms after the last.
struct Clicks {
  std::string lines = kOpen;
  uint32_t at = 4500;
  Clicks& Click(int x, int y) {
    lines += std::to_string(at) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    at += 100;
    return *this;
  }
  Clicks& Line(const std::string& what) {
    lines += std::to_string(at) + " " + what + "\n";
    at += 100;
    return *this;
  }
};

// The demo's layout (demo/scripts/_config.txt): pairs at x 130 and 256 from y 60, 36 apart; the
// volume bars 240 long at x 524 from y 60; push buttons; button rows from x 130, 96 apart.
TEST(DemoConfigScreen, EveryElementChangesItsSettingWhichIsStoredAndReadBack) {
  DemoStarts demo;
  Clicks c;
  c.Click(530, 210)    // the voice test, while the voice is still on
      .Click(140, 70)   // window (already)
      .Click(266, 106)  // fast graphics
      .Click(266, 142)  // text at once
      .Click(266, 178)  // skip does not stop at unread text
      .Click(266, 214)  // the wheel opens the log
      .Click(428, 262)  // right-click 3: auto
      .Click(332, 298)  // effect category 2 off
      .Click(524, 298)  // effect category 4 off
      .Click(140, 334)  // music off
      .Click(236, 334)  // voice off
      .Click(332, 334)  // effects off
      .Click(428, 334)  // second voice off
      .Click(236, 420)  // V200 := 1
      .Click(332, 456)  // V201 := 2
      .Click(236, 492)  // V202 := 1
      .Click(132, 378)  // auto bar at its left end: level 10
      .Click(763, 140)  // effects bar at its right end: 0
      .Click(644, 176)  // music bar: (120 - 8) x 3000 / 224 - 3000 = -1500
      .Line("down 524 100")  // the voice knob dragged from the left end to the right
      .Line("move 640 100")
      .Line("move 790 300")
      .Line("up 790 300")
      .Line("down 763 70")  // the master knob from the right end to the left
      .Line("move 10 70")
      .Line("up 10 70");
  demo.Play(c.at + 200, c.lines);
  TForm1& f = *demo.form;
  ASSERT_TRUE(f.gates.ConfigScreenOpen) << demo.err;
  EXPECT_EQ(f.sound.SlotName(kVoiceSlot), "SAMPLECV") << "the voice test";
  EXPECT_EQ(f.sound.MasterVolume(), -3000);
  EXPECT_EQ(f.settings.Vol[0], 0);

  // Closed with its button: every value is stored and the dump shows the engine's copies.
  c.Click(700, 556);
  demo.Play(c.at + 800, c.lines);
  ASSERT_FALSE(demo.form->gates.ConfigScreenOpen);
  EXPECT_TRUE(demo.form->interpreter.state.ScriptRunning);
  EXPECT_EQ(demo.form->gates.PresentationBusy, 0);
  EXPECT_FALSE(demo.form->gates.MenusLocked);
  const struct {
    const char* name;
    int32_t value;
  } stored[] = {
      {"SMode", 0},   {"GMode", 1},   {"Delay", 1},      {"Seen", 0},    {"WHEEL_MODE", 1}, {"RC_MODE", 3},
      {"SE0", 1},     {"SE2", 0},     {"SE4", 0},        {"BGM_ENA", 0}, {"CV1", 0},        {"SE_ENA", 0},
      {"CV2", 0},     {"Vol1", 0},    {"Vol2", 0},       {"Vol3", -1500}, {"BreakonSelect", 1}, {"CS_SWAP", 0},
  };
  const std::string dump = demo.Dump();
  for (const auto& s : stored) {
    EXPECT_EQ(demo.Stored(s.name), s.value) << s.name;
    EXPECT_NE(dump.find("\"" + std::string(s.name) + "\":" + std::to_string(s.value)), std::string::npos)
        << s.name << " in " << dump;
  }
  EXPECT_EQ(demo.Stored("Vol4"), -99999) << "not the screen's";
  EXPECT_NE(dump.find("\"ConfigScreenOpen\":false"), std::string::npos);
  EXPECT_NE(dump.find("\"MasterVolume\":-3000"), std::string::npos);
  EXPECT_EQ(demo.form->vars.V[200], 1);
  EXPECT_EQ(demo.form->vars.V[201], 2);
  EXPECT_EQ(demo.form->vars.V[202], 1);
  EXPECT_EQ(demo.form->vars.S[27], 10);
  EXPECT_EQ(demo.form->vars.S[5], 0) << "the music stopped with its switch";

  // The next start reads them back; the master volume is not kept.
  demo.Play(3000, "");
  const Settings& s = demo.form->settings;
  EXPECT_EQ(s.GMode, 1);
  EXPECT_EQ(s.Delay, 1);
  EXPECT_EQ(s.Seen, 0);
  EXPECT_EQ(s.RC_MODE, 3);
  EXPECT_EQ(s.SE[4], 0);
  EXPECT_EQ(s.BGM_ENA, 0);
  EXPECT_EQ(s.Vol[2], -1500);
  EXPECT_NE(demo.form->sound.MasterVolume(), -3000);
}

TEST(DemoConfigScreen, TheDefaultButtonRestoresEveryDefaultAndTheMusic) {
  DemoStarts demo;
  const struct {
    const char* name;
    int32_t changed, standard;
  } settings[] = {
      {"GMode", 1, 0},   {"Delay", 1, 0},     {"Seen", 0, 1},   {"WHEEL_MODE", 1, 0}, {"RC_MODE", 2, 0},
      {"CS_SWAP", 1, 0}, {"EFX_CUT", 0, 1},   {"SkipMode", 1, 0}, {"BreakonSelect", 0, 1}, {"CV1", 0, 1},
      {"CV2", 0, 1},     {"SE_ENA", 0, 1},    {"BGM_ENA", 0, 1}, {"SE3", 0, 1},       {"Vol1", -2000, 0},
      {"Vol2", -2000, -300}, {"Vol3", -2000, -600},
  };
  for (const auto& s : settings) demo.Store(s.name, s.changed);
  demo.Play(6000, Clicks().Click(310, 556).Click(700, 556).lines);
  ASSERT_FALSE(demo.form->gates.ConfigScreenOpen) << demo.err;
  for (const auto& s : settings) {
    EXPECT_EQ(demo.Stored(s.name), s.standard) << s.name;
  }
  EXPECT_EQ(demo.form->vars.S[27], 5);
  EXPECT_EQ(demo.form->vars.S[3], 2) << "the title's music";
  EXPECT_EQ(demo.form->vars.S[5], 2) << "switched back on, the music plays again";
}

TEST(DemoConfigScreen, TheSettingsDialogStandsInWhenThePlayerPrefersIt) {
  DemoStarts demo;
  demo.Store("CONFIG_MODE", 1);
  demo.Play(5000, kOpen);
  EXPECT_FALSE(demo.form->gates.ConfigScreenOpen);
  EXPECT_EQ(demo.form->ShownDialog(), &demo.form->settings_dialog) << demo.err;
  EXPECT_TRUE(demo.form->interpreter.state.ScriptRunning);
  EXPECT_EQ(demo.form->gates.PresentationBusy, 0);
}

TEST(DemoConfigScreen, AGameWithoutConfigPicturesUsesTheDialog) {
  testing_support::StoryRun run("最初の頁。\n\\\n");
  testing::internal::CaptureStderr();
  run.Start(3000, "1000 char c\n");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(run.form->gates.ConfigScreenOpen);
  EXPECT_EQ(run.form->settings.CONFIG_MODE, 1);
  EXPECT_EQ(run.form->ShownDialog(), &run.form->settings_dialog) << err;
}

// A right click (or X) and Escape leave the screen as the close button does,
// wherever the pointer is: over "all defaults" or an option they change nothing.
TEST(DemoConfigScreen, ARightClickAndEscapeLeaveWithoutPressingAButton) {
  const char* leaves[] = {"click 310 556 right", "click 266 106 right", "move 266 106\n4600 char x",
                          "key Escape", "click 10 10 right"};
  for (const char* leave : leaves) {
    DemoStarts demo;
    demo.Store("GMode", 0);
    demo.Store("RC_MODE", 2);
    demo.Play(6000, std::string(kOpen) + "4500 " + leave + "\n");
    EXPECT_FALSE(demo.form->gates.ConfigScreenOpen) << leave << demo.err;
    EXPECT_TRUE(demo.form->interpreter.state.ScriptRunning) << leave;
    EXPECT_EQ(demo.form->gates.PresentationBusy, 0) << leave;
    EXPECT_EQ(demo.form->settings.GMode, 0) << leave;
    EXPECT_EQ(demo.Stored("RC_MODE"), 2) << leave << ": the defaults were not pressed";
    EXPECT_EQ(demo.form->ShownDialog(), nullptr) << leave;
    EXPECT_FALSE(demo.form->input.PopupMenuOpen) << leave << ": the right click opened no menu";
  }
}

// Keys that would open another screen, save or skip over the config screen do
// nothing while it is open; the pointer's stand-in keys still click it.
TEST(DemoConfigScreen, OnlyThePointerWorksWhileItIsOpen) {
  DemoStarts demo;
  demo.Play(6000, std::string(kOpen) +
                      "4500 char l\n4600 char q\n4700 wheel 120\n4800 key F5\n4900 key Left\n"
                      "5000 key Left Ctrl\n5100 move 266 106\n5200 char z\n");
  ASSERT_TRUE(demo.form->gates.ConfigScreenOpen) << demo.err;
  EXPECT_EQ(demo.form->ShownDialog(), nullptr);
  EXPECT_FALSE(demo.form->gates.BacklogOpen);
  EXPECT_EQ(demo.form->gates.GameMode, kModeStory);
  EXPECT_EQ(demo.form->interpreter.state.SkipState, 0);
  EXPECT_EQ(demo.form->settings.GMode, 1) << "Z clicked fast graphics";
}

// The screen as drawn on the window: at each element in force the highlight
// picture's pixels, at the others the base picture's, and the knobs over it.
TEST(DemoConfigScreen, TheWindowShowsTheHighlightPictureWhereSettingsAreInForce) {
  DemoStarts demo;
  demo.Store("RC_MODE", 4);
  demo.Store("SE1", 0);
  demo.Store("CV2", 0);
  demo.Play(5000, kOpen);
  ASSERT_TRUE(demo.form->gates.ConfigScreenOpen) << demo.err;
  Surface base, lit;
  const std::string pictures = std::string(TALLOW_SOURCE_DIR) + "/demo/pictures/";
  ASSERT_TRUE(ReadPng(pictures + "sys_cfg.png", base, nullptr));
  ASSERT_TRUE(ReadPng(pictures + "sys_cfg2.png", lit, nullptr));
  const Surface& window = demo.platform->window();
  const GameDefinition& def = demo.form->definition;
  auto shows = [&](const Surface& picture, const std::array<int32_t, 4>& r) {
    int differing = 0;
    for (int y = r[1]; y < r[3]; ++y) {
      for (int x = r[0]; x < r[2]; ++x) differing += PixelAt(window, x, y) != PixelAt(picture, x, y) ? 1 : 0;
    }
    return differing == 0 && r[2] > r[0];
  };
  const struct {
    int item;
    bool lit;
  } cases[] = {
      {kCfgWindow, true},        {kCfgFullScreen, false},          {kCfgGraphicsNormal, true},
      {kCfgGraphicsFast, false}, {kCfgTextByChar, true},           {kCfgTextAtOnce, false},
      {kCfgSkipStops, true},     {kCfgSkipGoesOn, false},          {kCfgWheelPages, true},
      {kCfgWheelLog, false},     {kCfgClose, false},               {kCfgDefaults, false},
      {kCfgRightClickFirst, false}, {kCfgRightClickFirst + 4, true}, {kCfgEffectFirst, true},
      {kCfgEffectFirst + 1, false}, {kCfgMusicSwitch, true},       {kCfgVoice2Switch, false},
      {kCfgPresetFirst, true},   {kCfgPresetFirst + 1, false},     {kCfgPresetLast, false},
  };
  for (const auto& c : cases) {
    std::array<int32_t, 4> r = ConfigItemRect(def, c.item);
    if (r[2] == 0) r = ConfigButtonRect(def, c.item);
    EXPECT_TRUE(shows(c.lit ? lit : base, r)) << "element " << c.item << (c.lit ? " lit" : " dark");
  }
  // The voice knob at the right end of its bar (Vol1 0): the bar's left end shows the base picture.
  EXPECT_TRUE(shows(base, {524, 96, 540, 120}));
  EXPECT_FALSE(shows(base, {748, 96, 764, 120}));
}

}  // namespace
}  // namespace tallow
