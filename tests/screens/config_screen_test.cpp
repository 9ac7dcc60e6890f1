// The config screen with one-grey pictures and a recording host: the roll in
// and out, the settings in force drawn lit, every kind of click, knob drags,
// push-button lighting, the defaults, and what closing hands back.
#include "screens/config_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/screens/config_screen_fixture.h"
#include "tests/screens/screen_test_support.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::Grey3;
using test::KnobDrawn;
using test::PixelAt;

// A fake host that serves pictures from a map and copies to a FakeWindow. It logs each host call
// as a string, so tests can compare the exact order of calls the screen makes.
class RecordingConfigHost final : public ConfigScreenHost {
 public:
  // Keeps a reference to the settings so that the music restart can log BGM_ENA as it stands at
  // the moment of the call. ConfigRun declares its settings before its host, so they outlive it.
  explicit RecordingConfigHost(const Settings& settings) : settings_(settings) {}

  // An unknown name returns false and leaves out untouched, which is how the missing-pictures test
  // takes every picture away.
  bool LoadPicture(std::string_view name, Surface& out) override {
    const auto it = pictures.find(std::string(name));
    if (it == pictures.end()) return false;
    out = it->second;
    return true;
  }
  // Hands the screen the window's current contents, the old frame that the opening roll squeezes
  // away.
  void ReadWindow(Surface& out) override { out = window.picture; }
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override {
    window.Copy(picture, area, x, y);
    // Only copies of the whole 800 x 600 screen are counted, so partial redraws of knobs or
    // buttons do not add to full_frames.
    if (area.Width() == kScreenWidth && area.Height() == kScreenHeight) ++full_frames;
  }
  void StartPacing() override { Log("pace"); }
  // The screen must pace itself in 10 ms periods. periods is how many the fake claims have passed,
  // and a larger number makes each roll step longer, so fewer frames are drawn.
  int WaitPeriods(int period_ms) override {
    EXPECT_EQ(period_ms, 10);
    ++waits;
    return periods;
  }
  void SetScreenOpen(bool open) override { Log(open ? "gate on" : "gate off"); }
  // The master volume lives only in the host, starting at -500, because Settings holds no master
  // level.
  int32_t MasterVolume() const override { return master; }
  void SetMasterVolume(int32_t volume) override { master = volume; }
  void ApplyVolumes() override { ++volumes_applied; }
  void RestartMusic() override { Log("restart music BGM_ENA=" + std::to_string(settings_.BGM_ENA)); }
  void PlaySoundByName(std::string_view name) override { Log("play " + std::string(name)); }
  // A later value under the same name replaces an earlier one in stored.
  void StoreSettings(std::span<const std::pair<std::string_view, int32_t>> values) override {
    Log("store");
    for (const auto& [name, value] : values) stored[std::string(name)] = value;
  }
  void ApplyScreenMode() override { Log("screen mode"); }
  void ScreenClosed() override { Log("closed"); }
  void ResumeScript() override { Log("resume"); }
  void OpenSettingsDialog() override { Log("dialog"); }

  void Log(const std::string& what) { actions.push_back(what); }

  // Named as in ConfigDefinition. The base and highlight pictures are one grey each, so a lit
  // element is told apart by its pixel alone.
  std::map<std::string, Surface> pictures{{"cfg_base", test::OneGrey(800, 600, test::kConfigBaseGrey)},
                                          {"cfg_lit", test::OneGrey(800, 600, test::kConfigLitGrey)},
                                          {"cfg_knob", test::Knob(test::kVolumeKnobGrey)},
                                          {"cfg_aknob", test::Knob(test::kAutoKnobGrey)}};
  test::FakeWindow window;
  int periods = 1;
  int waits = 0;
  int full_frames = 0;
  int32_t master = -500;
  int volumes_applied = 0;
  std::map<std::string, int32_t> stored;
  std::vector<std::string> actions;

 private:
  const Settings& settings_;
};

// Two greys that tell the window's old frame apart from the game screen the config screen draws
// over and later restores.
constexpr uint8_t kOldFrameGrey = 0x05;
constexpr uint8_t kGameScreenGrey = 0x07;

// Member order matters: the config screen is built from references to def, layout, settings, vars
// and screen, and the host from settings, so all of them must be constructed first.
struct ConfigRun {
  GameDefinition def = test::ConfigDefinition();
  LayoutParams layout;
  Settings settings;
  Variables vars;
  Surface screen = test::OneGrey(800, 600, kGameScreenGrey);
  RecordingConfigHost host{settings};
  ConfigScreen config{def, layout, settings, vars, screen, host};

  // The default volumes used by the volume-defaults button. The fourth volume gets no layout
  // value, and that button leaves it alone.
  ConfigRun() {
    layout[VOLUME1] = -100;
    layout[VOLUME2] = -200;
    layout[VOLUME3] = -300;
    // The window starts with the old-frame grey, so the roll's frames differ from the finished
    // screen.
    host.window.picture = test::OneGrey(800, 600, kOldFrameGrey);
  }
  // Opens, then clears everything the opening recorded, so each test sees only what its own clicks
  // cause.
  void Open() {
    config.Open();
    host.actions.clear();
    host.full_frames = 0;
    host.waits = 0;
  }
  // Moves first so the screen's element under the pointer matches the press, then presses and
  // releases.
  void Click(int x, int y) {
    config.MouseMove(x, y);
    config.MouseDown(x, y);
    config.MouseUp();
  }
  /// Whether element `item` is drawn lit on the screen (tested inside its top-left corner).
  bool Lit(int item) const {
    // A right value of 0 means the element has no rectangle, so the button rows give its place
    // instead. The pixel one step inside the corner lies within both the base and the lit picture.
    std::array<int32_t, 4> r = ConfigItemRect(def, item);
    if (r[2] == 0) r = ConfigButtonRect(def, item);
    return PixelAt(screen, r[0] + 1, r[1] + 1) == Grey3(test::kConfigLitGrey);
  }
  uint32_t Window(int x, int y) const { return PixelAt(host.window.picture, x, y); }
};

TEST(ConfigScreen, OpeningRollsInFromTheTopThenShowsTheScreen) {
  const struct {
    int periods, frames;
  } cases[] = {
      {1, 18},  // h = 32, 64, ..., 576
      {4, 5},   // a slow machine: h = 32, 160, 288, 416, 544
      {30, 1},
  };
  // Each case starts from a fresh run. The window must end equal to the screen after one more full
  // copy than the waits, and the only logged calls are the gate opening and the pacing.
  for (const auto& c : cases) {
    ConfigRun run;
    run.host.periods = c.periods;
    run.config.Open();
    EXPECT_EQ(run.config.phase(), ConfigScreenPhase::Open);
    EXPECT_EQ(run.host.waits, c.frames) << c.periods;
    EXPECT_EQ(run.host.full_frames, c.frames + 1) << "the rolled frames, then the screen";
    EXPECT_EQ(run.host.actions, (std::vector<std::string>{"gate on", "pace"}));
    EXPECT_EQ(test::DifferingPixels(run.host.window.picture, run.screen), 0);
  }
}

TEST(ConfigScreen, TheSettingsInForceAreLit) {
  ConfigRun run;
  Settings& s = run.settings;
  s.SMode = 2;  // borderless counts as full screen
  s.GMode = 0;
  s.Delay = 1;
  s.Seen = 0;
  s.WHEEL_MODE = 1;
  s.RC_MODE = 3;
  s.SE = {1, 0, 1, 0, 0};
  s.BGM_ENA = 1;
  s.CV1 = 0;
  s.SE_ENA = 1;
  s.CV2 = 0;
  run.vars.V[200] = 2;
  run.vars.V[201] = 0;
  run.vars.V[202] = 7;  // no such choice: none lit
  run.Open();
  const std::vector<int> lit{kCfgFullScreen,        kCfgGraphicsNormal,  kCfgTextAtOnce,        kCfgSkipGoesOn,
                             kCfgWheelLog,          kCfgRightClickFirst + 3, kCfgEffectFirst, kCfgEffectFirst + 2,
                             kCfgMusicSwitch,       kCfgEffectSwitch,    kCfgPresetFirst + 2,   kCfgPresetFirst + 3};
  // The volume bars and the auto bar draw knobs instead of lighting, so they are left out of the
  // lit check.
  for (int item = 1; item <= kCfgDefaults; ++item) {
    if (item >= kCfgVolumeFirst && item <= kCfgVolumeLast) continue;
    if (item == kCfgAuto) continue;
    const bool want = std::find(lit.begin(), lit.end(), item) != lit.end();
    EXPECT_EQ(run.Lit(item), want) << "element " << item;
  }
  // The knobs: master -500 and the three volumes at their defaults (0) on bars at x 400.
  EXPECT_EQ(PixelAt(run.screen, 400 + 190 * 2500 / 3000 + 2, 102), KnobDrawn(test::kVolumeKnobGrey));
  for (int bar = 1; bar < 4; ++bar) {
    // At volume 0 the knob sits at 400 + 190 = 590, so x 592 shows the knob and x 588, just left
    // of it, shows the base.
    EXPECT_EQ(PixelAt(run.screen, 592, 102 + 30 * bar), KnobDrawn(test::kVolumeKnobGrey)) << bar;
    EXPECT_EQ(PixelAt(run.screen, 588, 102 + 30 * bar), Grey3(test::kConfigBaseGrey)) << bar;
  }
  // The auto level 0 is raised to 1: the knob at the right, offset 9 x (190 / 9).
  EXPECT_EQ(run.vars.S[kConfigAutoLevelVar], 1);
  // 190 / 9 is 21 in integers, and 9 x 21 = 189.
  EXPECT_EQ(run.config.auto_offset(), 189);
  EXPECT_EQ(PixelAt(run.screen, 400 + 189 + 2, 402), KnobDrawn(test::kAutoKnobGrey));
}

// The cases run in order on one screen, so each starts from the state the last one left. Effect
// category 2 is clicked twice, which shows that it toggles.
TEST(ConfigScreen, EachClickSetsItsValue) {
  using Check = std::function<int32_t(const ConfigRun&)>;
  const struct {
    const char* what;
    int x, y;
    Check value;
    int32_t want;
  } cases[] = {
      {"full screen", 170, 105, [](const ConfigRun& r) { return r.settings.SMode; }, 1},
      {"window", 105, 105, [](const ConfigRun& r) { return r.settings.SMode; }, 0},
      {"fast graphics", 170, 135, [](const ConfigRun& r) { return r.settings.GMode; }, 1},
      {"text at once", 170, 165, [](const ConfigRun& r) { return r.settings.Delay; }, 1},
      {"text by character", 105, 165, [](const ConfigRun& r) { return r.settings.Delay; }, 0},
      {"skip goes on", 170, 195, [](const ConfigRun& r) { return r.settings.Seen; }, 0},
      {"skip stops", 105, 195, [](const ConfigRun& r) { return r.settings.Seen; }, 1},
      {"wheel opens the log", 170, 225, [](const ConfigRun& r) { return r.settings.WHEEL_MODE; }, 1},
      {"right-click 4", 305, 305, [](const ConfigRun& r) { return r.settings.RC_MODE; }, 4},
      {"right-click 1", 155, 305, [](const ConfigRun& r) { return r.settings.RC_MODE; }, 1},
      {"effect category 2 off", 205, 335, [](const ConfigRun& r) { return r.settings.SE[2]; }, 0},
      {"voice off", 155, 365, [](const ConfigRun& r) { return r.settings.CV1; }, 0},
      {"effects off", 205, 365, [](const ConfigRun& r) { return r.settings.SE_ENA; }, 0},
      {"second voice off", 255, 365, [](const ConfigRun& r) { return r.settings.CV2; }, 0},
      {"V200 := 2", 185, 455, [](const ConfigRun& r) { return r.vars.V[200]; }, 2},
      {"V201 := 1", 145, 485, [](const ConfigRun& r) { return r.vars.V[201]; }, 1},
      {"V202 := 2", 185, 515, [](const ConfigRun& r) { return r.vars.V[202]; }, 2},
      {"effect category 2 on again", 205, 335, [](const ConfigRun& r) { return r.settings.SE[2]; }, 1},
  };
  ConfigRun run;
  run.Open();
  for (const auto& c : cases) {
    run.Click(c.x, c.y);
    EXPECT_EQ(c.value(run), c.want) << c.what;
    // After each click the window must equal the screen, so the screen is redrawn and copied out
    // in full.
    EXPECT_EQ(test::DifferingPixels(run.host.window.picture, run.screen), 0) << c.what << ": redrawn and shown";
  }
  EXPECT_TRUE(run.Lit(kCfgPresetFirst + 2));
  EXPECT_FALSE(run.Lit(kCfgPresetFirst));
  EXPECT_EQ(run.config.phase(), ConfigScreenPhase::Open);
  // None of these clicks touches music, sound or a push button, so the host must log nothing.
  EXPECT_TRUE(run.host.actions.empty()) << run.host.actions.front();
}

// A click without a move first (a touch, a scripted click) acts on what is under it.
TEST(ConfigScreen, APressWithoutAMoveActsOnThePointsElement) {
  ConfigRun run;
  run.Open();
  // (170, 135) is the fast-graphics rectangle, pressed with no move before it.
  run.config.MouseDown(170, 135);
  EXPECT_EQ(run.settings.GMode, 1);
  run.config.MouseDown(5, 5);
  EXPECT_EQ(run.config.item(), kCfgNone);
}

TEST(ConfigScreen, TheMusicSwitchRestartsTheMusic) {
  ConfigRun run;
  run.Open();
  // The music switch toggles BGM_ENA before restarting the music, as the logged values 0 and then
  // 1 show.
  run.Click(105, 365);
  run.Click(105, 365);
  EXPECT_EQ(run.host.actions, (std::vector<std::string>{"restart music BGM_ENA=0", "restart music BGM_ENA=1"}));
}

TEST(ConfigScreen, DraggingAVolumeKnobEndToEnd) {
  ConfigRun run;
  run.Open();
  // Row 1 is the voice bar, because row 0 is the master, and it sets Vol[0]. d = 100 gives -1500.
  run.config.MouseMove(500, 135);
  run.config.MouseDown(500, 135);  // the voice bar, (95 x 3000) / 190 - 3000
  EXPECT_EQ(run.settings.Vol[0], -1500);
  // drag() is nonzero while a knob is held and returns to 0 on release.
  EXPECT_EQ(run.config.drag(), 2);
  EXPECT_EQ(run.host.volumes_applied, 1);
  // Past the left end the value clamps to -3000, and the knob is drawn at the bar's start on the
  // window straight away.
  run.config.MouseMove(380, 300);  // off the bar to the left: the drag holds
  EXPECT_EQ(run.settings.Vol[0], -3000);
  EXPECT_EQ(PixelAt(run.host.window.picture, 402, 132), KnobDrawn(test::kVolumeKnobGrey)) << "shown at once";
  const int applied = run.host.volumes_applied;
  // Still left of the bar, the volume stays -3000, so ApplyVolumes is not called again.
  run.config.MouseMove(390, 0);
  EXPECT_EQ(run.host.volumes_applied, applied) << "no change, nothing applied";
  run.config.MouseMove(760, 135);
  EXPECT_EQ(run.settings.Vol[0], 0);
  EXPECT_EQ(run.host.volumes_applied, applied + 1);
  run.config.MouseUp();
  EXPECT_EQ(run.config.drag(), 0);
  run.config.MouseMove(400, 135);
  EXPECT_EQ(run.settings.Vol[0], 0) << "the drag has ended";

  // The master bar changes the master volume, which the settings do not hold.
  run.Click(400, 105);
  EXPECT_EQ(run.host.master, -3000);
  const struct {
    int x;
    int32_t effects, music;
  } bars[] = {{599, 0, 0}, {405, -3000, -3000}};
  for (const auto& b : bars) {
    run.Click(b.x, 165);
    run.Click(b.x, 195);
    EXPECT_EQ(run.settings.Vol[1], b.effects);
    EXPECT_EQ(run.settings.Vol[2], b.music);
  }
  EXPECT_EQ(run.settings.Vol[3], 0) << "the fourth volume is not on the screen";
}

TEST(ConfigScreen, DraggingTheAutoKnob) {
  ConfigRun run;
  // Level 5 puts the knob at 5 x 21 = 105 when the screen opens.
  run.vars.S[kConfigAutoLevelVar] = 5;
  run.Open();
  EXPECT_EQ(run.config.auto_offset(), 105);
  run.config.MouseMove(500, 405);
  // x 500 is offset 100 on the 190-wide bar, and a level takes 19 pixels of drag: 10 - 100 / 19 =
  // 5.
  run.config.MouseDown(500, 405);
  EXPECT_EQ(run.config.drag(), 5);
  EXPECT_EQ(run.vars.S[kConfigAutoLevelVar], 10 - 100 / 19);
  // Far left clamps to offset 0, the slowest level 10, with the knob at the bar's start.
  run.config.MouseMove(10, 0);
  EXPECT_EQ(run.vars.S[kConfigAutoLevelVar], 10) << "the left end is the slowest level";
  EXPECT_EQ(PixelAt(run.host.window.picture, 402, 402), KnobDrawn(test::kAutoKnobGrey));
  // Far right gives offset 190 and level 0, which the screen stores and draws as 1.
  run.config.MouseMove(790, 0);
  EXPECT_EQ(run.vars.S[kConfigAutoLevelVar], 1) << "the right end gives 0, drawn as 1";
  EXPECT_EQ(PixelAt(run.host.window.picture, 400 + 190 + 2, 402), KnobDrawn(test::kAutoKnobGrey));
  run.config.MouseUp();
  EXPECT_EQ(run.config.drag(), 0);
}

TEST(ConfigScreen, PushButtonsLightUnderThePointerAndDarkenWhilePressed) {
  ConfigRun run;
  run.Open();
  // Hover lighting is drawn on the window only, and the screen picture keeps the base grey.
  run.config.MouseMove(710, 560);
  EXPECT_EQ(run.Window(710, 560), Grey3(test::kConfigLitGrey)) << "close lit";
  EXPECT_EQ(PixelAt(run.screen, 710, 560), Grey3(test::kConfigBaseGrey)) << "on the window only";
  run.config.MouseMove(310, 560);
  EXPECT_EQ(run.Window(710, 560), Grey3(test::kConfigBaseGrey)) << "close dark again";
  EXPECT_EQ(run.Window(310, 560), Grey3(test::kConfigLitGrey)) << "voice test lit";
  // The press plays the sample voice at once and draws the button dark until release.
  run.config.MouseDown(310, 560);
  EXPECT_EQ(run.host.actions, std::vector<std::string>{"play SAMPLECV"});
  EXPECT_EQ(run.Window(310, 560), Grey3(test::kConfigBaseGrey)) << "pressed";
  run.config.MouseUp();
  EXPECT_EQ(run.Window(310, 560), Grey3(test::kConfigLitGrey)) << "released under the pointer";
  run.config.MouseMove(170, 105);
  EXPECT_EQ(run.Window(310, 560), Grey3(test::kConfigBaseGrey));
}

TEST(ConfigScreen, TheDefaultButtons) {
  ConfigRun run;
  Settings& s = run.settings;
  // Starts from the plain Settings defaults, then moves every value the default button resets away
  // from its default.
  s = Settings{};
  s.Vol = {-2000, -2100, -2200, -2300};
  s.BGM_ENA = 0;
  s.SE_ENA = 0;
  s.Delay = 1;
  s.GMode = 1;
  s.SMode = 1;
  s.Seen = 0;
  s.SkipMode = 1;
  s.BreakonSelect = 0;
  s.RC_MODE = 2;
  s.WHEEL_MODE = 1;
  s.CS_SWAP = 1;
  s.EFX_CUT = 0;
  s.CV1 = 0;
  s.CV2 = 0;
  s.SE = {0, 0, 0, 0, 0};
  run.vars.V[200] = 1;
  run.vars.V[201] = 2;
  run.vars.V[202] = 1;
  run.vars.S[kConfigAutoLevelVar] = 9;
  run.Open();

  // Only the first three volumes take the layout defaults. Vol4 and the host's master level stay
  // as they were.
  run.Click(410, 560);  // the volumes only
  EXPECT_EQ(s.Vol, (std::array<int32_t, 4>{-100, -200, -300, -2300}));
  EXPECT_EQ(run.host.master, -500) << "the master volume keeps its level";
  EXPECT_EQ(s.BGM_ENA, 0);

  // Vol[0] is moved again to show that the full defaults reset the volumes too.
  s.Vol[0] = -2500;
  run.Click(510, 560);  // everything
  EXPECT_EQ(s.Vol, (std::array<int32_t, 4>{-100, -200, -300, -2300}));
  // Music was off, so the defaults switch it on and restart it, and that is the only host call.
  EXPECT_EQ(run.host.actions, std::vector<std::string>{"restart music BGM_ENA=1"}) << "music back on";
  const Settings d;
  EXPECT_EQ(s.BGM_ENA, 1);
  EXPECT_EQ(s.SE_ENA, d.SE_ENA);
  EXPECT_EQ(s.Delay, 0);
  EXPECT_EQ(s.GMode, 0);
  EXPECT_EQ(s.SMode, 0);
  EXPECT_EQ(s.Seen, 1);
  EXPECT_EQ(s.SkipMode, 0);
  EXPECT_EQ(s.BreakonSelect, 1);
  EXPECT_EQ(s.RC_MODE, 0);
  EXPECT_EQ(s.WHEEL_MODE, 0);
  EXPECT_EQ(s.CS_SWAP, 0);
  EXPECT_EQ(s.EFX_CUT, 1);
  EXPECT_EQ(s.CV1, 1);
  EXPECT_EQ(s.CV2, 1);
  EXPECT_EQ(s.SE, d.SE);
  EXPECT_EQ(run.vars.V[200] + run.vars.V[201] + run.vars.V[202], 0);
  // The auto level goes back to 5, and the knob is redrawn at 5 x 21 = 105.
  EXPECT_EQ(run.vars.S[kConfigAutoLevelVar], 5);
  EXPECT_EQ(run.config.auto_offset(), 105) << "the knob moves with the level";
  EXPECT_EQ(PixelAt(run.screen, 400 + 105 + 2, 402), KnobDrawn(test::kAutoKnobGrey));

  run.host.actions.clear();
  // A second press finds the music already on, so nothing is restarted.
  run.Click(510, 560);
  EXPECT_TRUE(run.host.actions.empty()) << "music already on: no restart";
}

TEST(ConfigScreen, CloseRollsOutRestoresTheGameAndHandsBack) {
  ConfigRun run;
  run.Open();
  // Sets fast graphics, then presses close.
  run.Click(170, 135);
  run.Click(710, 560);
  EXPECT_EQ(run.config.phase(), ConfigScreenPhase::Closed);
  // Closing resumes the script first, rolls out with pacing, shuts the gate, stores the values,
  // applies the screen mode and reports the close.
  EXPECT_EQ(run.host.actions,
            (std::vector<std::string>{"resume", "pace", "gate off", "store", "screen mode", "closed"}));
  // With one period per frame the roll-out, like the roll-in, takes 18 steps of 32.
  EXPECT_EQ(run.host.waits, 18) << "h = 568, 536, ..., 24";
  EXPECT_EQ(PixelAt(run.screen, 170, 135), Grey3(kGameScreenGrey)) << "the game's screen is back";
  EXPECT_EQ(run.host.stored.at("GMode"), 1);
  EXPECT_EQ(run.host.stored.at("Seen"), 1);
  // The fourth volume is not among the stored values.
  EXPECT_EQ(run.host.stored.count("Vol4"), 0u);
  EXPECT_TRUE(run.config.pictures().base.pixels.empty()) << "the pictures are freed";

  // Closed, the pointer does nothing; opened again, it works again.
  run.config.MouseDown(105, 135);
  EXPECT_EQ(run.settings.GMode, 1);
  run.Open();
  run.Click(105, 135);
  EXPECT_EQ(run.settings.GMode, 0);
}

// Detail runs the same close without the leading resume, then opens the dialog, and resumes only
// after that.
TEST(ConfigScreen, TheDetailButtonClosesThenOpensTheDialog) {
  ConfigRun run;
  run.Open();
  run.Click(610, 560);
  EXPECT_EQ(run.host.actions, (std::vector<std::string>{"pace", "gate off", "store", "screen mode", "closed",
                                                        "dialog", "resume"}));
}

TEST(ConfigScreen, MissingPicturesStillOpenAndWork) {
  ConfigRun run;
  // With every picture gone, each LoadPicture fails.
  run.host.pictures.clear();
  run.Open();
  EXPECT_EQ(run.config.phase(), ConfigScreenPhase::Open);
  EXPECT_EQ(PixelAt(run.screen, 170, 105), Grey3(kGameScreenGrey)) << "nothing to draw with";
  run.Click(500, 135);
  // Without a knob q is 0, so d = 100 on the 200-long bar gives -1500.
  EXPECT_EQ(run.settings.Vol[0], -1500) << "no knob: the whole bar counts";
  run.Click(710, 560);
  EXPECT_EQ(run.config.phase(), ConfigScreenPhase::Closed);
}

}  // namespace
}  // namespace tallow
