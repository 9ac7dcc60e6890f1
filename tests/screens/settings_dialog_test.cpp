// The settings dialog's model against a fake engine: each control's stored
// value and engine copy, ranges and clamping, hidden controls, the font
// list's rules, the Default button and the changed-text mark.
#include "screens/settings_dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tallow {
namespace {

// The stored map stands in for the settings store, as text. ReadSettingInt parses a stored value
// with stoi and falls back to def when the name is absent. The counters record each apply, music
// restart, scaling change and sample voice.
class FakeHost final : public SettingsDialogHost {
 public:
  Settings& EngineSettings() override { return settings; }
  const LayoutParams& Layout() const override { return layout; }
  bool HasConfigPictures() const override { return config_pictures; }
  int32_t ReadSettingInt(std::string_view name, int32_t def) override {
    const auto at = stored.find(std::string(name));
    return at == stored.end() ? def : std::stoi(at->second);
  }
  std::string ReadSettingText(std::string_view name, std::string_view def) override {
    const auto at = stored.find(std::string(name));
    return at == stored.end() ? std::string(def) : at->second;
  }
  void WriteSettingInt(std::string_view name, int32_t value) override {
    stored[std::string(name)] = std::to_string(value);
  }
  void WriteSettingText(std::string_view name, std::string_view sjis) override {
    stored[std::string(name)] = std::string(sjis);
  }
  std::vector<std::string> FontNames() override { return fonts; }
  int32_t MasterVolume() const override { return master; }
  void SetMasterVolume(int32_t volume) override { master = volume; }
  void ApplyVolumes() override { ++volume_applies; }
  void RestartMusic() override { ++music_restarts; }
  void ApplyScaling() override { ++scaling_changes; }
  void PlaySampleVoice() override { ++sample_voices; }
  int32_t GlobalVariable(int index) const override { return g[index]; }
  // Preset k goes into two copies, global g[6 + k] and v[k], so presets 0 to 2 land in g[6] to
  // g[8].
  void SetScenePreset(int k, int32_t value) override {
    g[6 + k] = value;
    v[k] = value;
  }

  Settings settings;
  LayoutParams layout;
  bool config_pictures = true;
  std::map<std::string, std::string> stored;
  std::vector<std::string> fonts;
  // The master volume the dialog finds when it opens.
  int32_t master = -500;
  int volume_applies = 0;
  int music_restarts = 0;
  int scaling_changes = 0;
  int sample_voices = 0;
  std::array<int32_t, 10> g{};
  std::array<int32_t, 3> v{};  // V200..V202
};

// Shift-JIS names: "ＭＳ ゴシック"-like bytes, a vertical "@" face, and Latin ones.
const std::string kGothic = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";
const std::string kMincho = "IPA\x96\xbe\x92\xa9";
const std::string kVertical = "@" + kMincho;

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Engine copies before each test: font size 20, face kMincho. The font list mixes in a Latin
    // name, a vertical "@" face and a repeat of kMincho for the filter checks.
    host.settings.FONTSIZE = 20;
    host.settings.FontName = kMincho;
    host.fonts = {kMincho, "DejaVu Sans", kVertical, kGothic, kMincho};
  }
  FakeHost host;
  // Declared after host, so host is built first and destroyed last, outliving the dialog that
  // holds a reference to it.
  SettingsDialog dialog{host};
};

// A value the engine holds at `settings` after setting `control` to `value`.
struct StoreCase {
  // Enum value whose name, taken from SettingsControlAt, is passed to Set.
  SettingsControl control;
  int32_t value;
  // The key the value must be stored under in the host's map.
  const char* stored_name;
  // Reads the engine's copy back; the preset readers return -99 unless the global and the V copy
  // agree.
  int32_t (*engine)(const FakeHost&);
};

TEST_F(SettingsDialogTest, EveryControlStoresAndReachesTheEngine) {
  const std::vector<StoreCase> cases = {
      {SettingsControl::SkipUnread, 0, "Seen", [](const FakeHost& h) { return h.settings.Seen; }},
      {SettingsControl::BreakOnSelect, 0, "BreakonSelect", [](const FakeHost& h) { return h.settings.BreakonSelect; }},
      {SettingsControl::MemorySave, 1, "MemorySaveMode", [](const FakeHost& h) { return h.settings.MemorySaveMode; }},
      {SettingsControl::RightClick, 4, "RC_MODE", [](const FakeHost& h) { return h.settings.RC_MODE; }},
      {SettingsControl::Wheel, 1, "WHEEL_MODE", [](const FakeHost& h) { return h.settings.WHEEL_MODE; }},
      {SettingsControl::CtrlShift, 1, "CS_SWAP", [](const FakeHost& h) { return h.settings.CS_SWAP; }},
      {SettingsControl::EffectCut, 0, "EFX_CUT", [](const FakeHost& h) { return h.settings.EFX_CUT; }},
      {SettingsControl::UseDialog, 1, "CONFIG_MODE", [](const FakeHost& h) { return h.settings.CONFIG_MODE; }},
      {SettingsControl::Music, 0, "BGM_ENA", [](const FakeHost& h) { return h.settings.BGM_ENA; }},
      {SettingsControl::Scaling, 1, "ScaleFilter", [](const FakeHost& h) { return h.settings.ScaleFilter; }},
      {SettingsControl::Voice, 0, "CV1", [](const FakeHost& h) { return h.settings.CV1; }},
      {SettingsControl::Effects, 0, "SE_ENA", [](const FakeHost& h) { return h.settings.SE_ENA; }},
      {SettingsControl::Effect0, 0, "SE0", [](const FakeHost& h) { return h.settings.SE[0]; }},
      {SettingsControl::Effect4, 0, "SE4", [](const FakeHost& h) { return h.settings.SE[4]; }},
      {SettingsControl::VoiceThrough, 1, "CV_THROUGH", [](const FakeHost& h) { return h.settings.CV_THROUGH; }},
      {SettingsControl::VoiceVolume, -1200, "Vol1", [](const FakeHost& h) { return h.settings.Vol[0]; }},
      {SettingsControl::EffectVolume, -1300, "Vol2", [](const FakeHost& h) { return h.settings.Vol[1]; }},
      {SettingsControl::MusicVolume, -1400, "Vol3", [](const FakeHost& h) { return h.settings.Vol[2]; }},
      {SettingsControl::Bold, 1, "FONTBold", [](const FakeHost& h) { return h.settings.FONTBold; }},
      {SettingsControl::Smoothing, 1, "FONTAA", [](const FakeHost& h) { return h.settings.FONTAA; }},
      {SettingsControl::FontSize, 22, "FONTSIZE", [](const FakeHost& h) { return h.settings.FONTSIZE; }},
      {SettingsControl::BgRed, 200, "TXBG_R", [](const FakeHost& h) { return h.settings.TXBG_R; }},
      {SettingsControl::BgGreen, 100, "TXBG_G", [](const FakeHost& h) { return h.settings.TXBG_G; }},
      {SettingsControl::BgBlue, 50, "TXBG_B", [](const FakeHost& h) { return h.settings.TXBG_B; }},
      {SettingsControl::BgAlpha, 128, "TXBG_A", [](const FakeHost& h) { return h.settings.TXBG_A; }},
      {SettingsControl::Preset1, 2, "GV06", [](const FakeHost& h) { return h.g[6] == h.v[0] ? h.g[6] : -99; }},
      {SettingsControl::Preset3, 1, "GV08", [](const FakeHost& h) { return h.g[8] == h.v[2] ? h.g[8] : -99; }},
  };
  // Opened once; each Set below builds on the previous ones.
  dialog.Open();
  for (const StoreCase& c : cases) {
    const std::string name(SettingsControlAt(c.control).name);
    SCOPED_TRACE(name);
    ASSERT_TRUE(dialog.Set(name, std::to_string(c.value)));
    EXPECT_EQ(host.stored[c.stored_name], std::to_string(c.value));
    EXPECT_EQ(c.engine(host), c.value);
    EXPECT_EQ(dialog.Value(c.control), c.value);
  }
  // Exact counts over all cases: the Music control restarts music once, the three volume sliders
  // apply volumes once each, and Scaling changes scaling once.
  EXPECT_EQ(host.music_restarts, 1);
  EXPECT_EQ(host.volume_applies, 3);
  EXPECT_EQ(host.scaling_changes, 1);
}

// Screen mode, graphics and text speed are stored at once but reach the
// engine only when the dialog has closed.
TEST_F(SettingsDialogTest, ModeSettingsWaitForTheClose) {
  dialog.Open();
  ASSERT_TRUE(dialog.Set("screen-mode", "1"));
  ASSERT_TRUE(dialog.Set("graphics", "1"));
  ASSERT_TRUE(dialog.Set("text-speed", "1"));
  EXPECT_EQ(host.stored["SMode"], "1");
  EXPECT_EQ(host.stored["GMode"], "1");
  EXPECT_EQ(host.stored["Delay"], "1");
  // The engine copies are still 0 while the dialog is open.
  EXPECT_EQ(host.settings.SMode, 0);
  EXPECT_EQ(host.settings.GMode, 0);
  EXPECT_EQ(host.settings.Delay, 0);
}

TEST_F(SettingsDialogTest, MasterVolumeIsAppliedButNeverStored) {
  dialog.Open();
  // Read at Open from the host's MasterVolume, -500.
  EXPECT_EQ(dialog.Value(SettingsControl::MasterVolume), -500);
  ASSERT_TRUE(dialog.Set("master-volume", "-2500"));
  EXPECT_EQ(host.master, -2500);
  EXPECT_TRUE(host.stored.empty());
}

// Values the control cannot show: check boxes and radio groups refuse them,
// sliders and the size box clamp them; words are refused.
TEST_F(SettingsDialogTest, RangesClampOrRefuse) {
  struct Case {
    const char* control;
    const char* value;
    bool taken;
    const char* stored;  // nullptr: nothing stored
  };
  // Ranges seen here: font size 18 to 23 with the default layout, volumes -3000 to 0, colours 0 to
  // 255, speech rate up to 100, speech volume down to -100. Check boxes take only 0 or 1, and
  // right-click takes up to 4.
  const std::vector<Case> cases = {
      {"font-size", "17", true, "18"},     {"font-size", "40", true, "23"},
      {"font-size", "21", true, "21"},     {"voice-volume", "-5000", true, "-3000"},
      {"voice-volume", "10", true, "0"},   {"bg-red", "300", true, "255"},
      {"bg-alpha", "-1", true, "0"},       {"skip-unread", "2", false, nullptr},
      {"right-click", "5", false, nullptr}, {"preset2", "-1", false, nullptr},
      {"wheel", "one", false, nullptr},    {"bold", "", false, nullptr},
      {"no-such-control", "1", false, nullptr},
      {"speech-rate", "150", true, "100"}, {"speech-volume", "-101", true, "-100"},
      {"high-contrast", "2", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + c.value);
    // Cleared and reopened for each case, so only that case's write is counted.
    host.stored.clear();
    dialog.Open();
    EXPECT_EQ(dialog.Set(c.control, c.value), c.taken);
    if (!c.stored) {
      EXPECT_TRUE(host.stored.empty());
      continue;
    }
    ASSERT_EQ(host.stored.size(), 1u);
    // The single stored value, as text, after any clamping.
    EXPECT_EQ(host.stored.begin()->second, c.stored);
  }
}

TEST_F(SettingsDialogTest, HiddenControlsAreRefusedAndNotDescribed) {
  // Without config pictures these controls are hidden: Set refuses them and Describe leaves them
  // out. The "game" tab is refused as well.
  host.config_pictures = false;
  dialog.Open();
  for (const char* name : {"voice2", "bg-alpha2", "use-dialog"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(dialog.Set(name, "0"));
    for (const DialogControl& c : dialog.Describe()) EXPECT_NE(c.name, name);
  }
  EXPECT_FALSE(dialog.Set("tab", "game"));
  EXPECT_TRUE(host.stored.empty());
  // CV2's engine copy keeps its value of 1.
  EXPECT_EQ(host.settings.CV2, 1);

  // With config pictures the dialog-mode check box is there.
  host.config_pictures = true;
  dialog.Open();
  EXPECT_TRUE(dialog.Set("use-dialog", "1"));
}

// Opening reads the stored value with the engine's copy as the default, and
// shows what the control can show; nothing is written while opening.
TEST_F(SettingsDialogTest, OpenReadsStoredValuesOverEngineCopies) {
  host.settings.RC_MODE = 3;            // not stored: the engine's value shows
  host.stored["WHEEL_MODE"] = "1";      // stored wins over the engine's 0
  host.stored["SE2"] = "7";             // any non-zero ticks the box
  host.stored["SMode"] = "2";           // borderless: neither radio item
  host.stored["FONTSIZE"] = "16";       // below the box's range
  host.settings.Vol[2] = -700;
  host.g[7] = 2;
  dialog.Open();
  const auto before = host.stored;
  EXPECT_EQ(dialog.Value(SettingsControl::RightClick), 3);
  EXPECT_EQ(dialog.Value(SettingsControl::Wheel), 1);
  EXPECT_EQ(dialog.Value(SettingsControl::Effect2), 1);
  EXPECT_EQ(dialog.Value(SettingsControl::ScreenMode), -1);
  EXPECT_EQ(dialog.Value(SettingsControl::FontSize), 18);
  EXPECT_EQ(dialog.Value(SettingsControl::MusicVolume), -700);
  // Preset2 shows global g[7], which is g[6 + 1].
  EXPECT_EQ(dialog.Value(SettingsControl::Preset2), 2);
  // Opening wrote nothing to the store.
  EXPECT_EQ(host.stored, before);
  EXPECT_FALSE(dialog.text_changed());
}

// A game whose cells hold only small characters offers only the sizes that
// fit them: a stored larger size shows as the largest, and a typed one is
// taken as that.
TEST_F(SettingsDialogTest, FontSizeStaysWithinWhatTheGamesCellsHold) {
  // FONT_SIZE 16 becomes the lower end of the size range.
  host.layout[FONT_SIZE] = 16;
  host.layout[TX_PITCH_X] = 12;  // 24-pixel columns: 18 and 19 points fit
  host.layout[TX_PITCH_Y] = 30;
  host.stored["FONTSIZE"] = "22";
  dialog.Open();
  EXPECT_EQ(dialog.Range(SettingsControl::FontSize).min, 16);
  EXPECT_EQ(dialog.Range(SettingsControl::FontSize).max, 19);
  // The stored 22 is above the maximum of 19, so it shows as 19.
  EXPECT_EQ(dialog.Value(SettingsControl::FontSize), 19);
  ASSERT_TRUE(dialog.Set("font-size", "23"));
  // A typed 23 is stored and applied as 19.
  EXPECT_EQ(host.stored["FONTSIZE"], "19");
  EXPECT_EQ(host.settings.FONTSIZE, 19);
  ASSERT_TRUE(dialog.Set("font-size", "16"));
  EXPECT_EQ(host.settings.FONTSIZE, 16);
}

TEST_F(SettingsDialogTest, FontListKeepsJapaneseNamesAndSelectsTheCurrentFace) {
  dialog.Open();
  // The Latin name, the "@" face and the repeat are left out; order kept.
  EXPECT_EQ(dialog.fonts(), (std::vector<std::string>{kMincho, kGothic}));
  // Row 0, since the current face kMincho is first in the filtered list.
  EXPECT_EQ(dialog.font_row(), 0);
  EXPECT_FALSE(dialog.Set("font", "DejaVu Sans"));
  // Row 2 is past the end of the two-entry list.
  EXPECT_FALSE(dialog.Select("font", 2));
  EXPECT_FALSE(dialog.text_changed());

  // Selecting row 1 stores and applies kGothic and marks the text as changed.
  ASSERT_TRUE(dialog.Select("font", 1));
  EXPECT_EQ(host.stored["FontName"], kGothic);
  EXPECT_EQ(host.settings.FontName, kGothic);
  EXPECT_TRUE(dialog.text_changed());
}

TEST_F(SettingsDialogTest, CurrentFaceOutsideTheListSelectsNoRow) {
  host.stored["FontName"] = "MS Gothic";
  dialog.Open();
  // A face not in the list still shows by name, with row -1.
  EXPECT_EQ(dialog.font_row(), -1);
  EXPECT_EQ(dialog.font_name(), "MS Gothic");
}

TEST_F(SettingsDialogTest, DefaultPutsTheGamesTintBackAndMarksTheText) {
  // The game's own tint comes from TXW_COLOR_R/G/B and TXW_ALPHA in the layout.
  host.layout[TXW_COLOR_R] = 16;
  host.layout[TXW_COLOR_G] = 32;
  host.layout[TXW_COLOR_B] = 64;
  host.layout[TXW_ALPHA] = 160;
  host.stored["TXBG_R"] = "255";
  host.stored["TXBG_A2"] = "99";
  dialog.Open();
  ASSERT_TRUE(dialog.Click("default-colour"));
  EXPECT_EQ(host.stored["TXBG_R"], "16");
  EXPECT_EQ(host.stored["TXBG_G"], "32");
  EXPECT_EQ(host.stored["TXBG_B"], "64");
  EXPECT_EQ(host.stored["TXBG_A"], "160");
  // The second alpha key is left as it was stored.
  EXPECT_EQ(host.stored["TXBG_A2"], "99");
  EXPECT_EQ(host.settings.TXBG_R, 16);
  EXPECT_EQ(dialog.Value(SettingsControl::BgAlpha), 160);
  EXPECT_TRUE(dialog.text_changed());
}

// Only font, glyph and tint changes ask for the text to be drawn again.
TEST_F(SettingsDialogTest, TextMarkFollowsOnlyTextSettings) {
  dialog.Open();
  // Music, voice volume and graphics changes leave the text mark clear, a tint change sets it, and
  // reopening clears it.
  dialog.Set("music", "0");
  dialog.Set("voice-volume", "-100");
  dialog.Set("graphics", "1");
  EXPECT_FALSE(dialog.text_changed());
  dialog.Set("bg-blue", "3");
  EXPECT_TRUE(dialog.text_changed());
  dialog.Open();
  EXPECT_FALSE(dialog.text_changed());
}

TEST_F(SettingsDialogTest, ButtonsTabsAndClosing) {
  dialog.Open();
  // voice-test plays one sample voice.
  EXPECT_TRUE(dialog.Click("voice-test"));
  EXPECT_EQ(host.sample_voices, 1);
  EXPECT_TRUE(dialog.Set("tab", "credits"));
  EXPECT_EQ(dialog.page(), SettingsPage::Credits);
  EXPECT_FALSE(dialog.Set("tab", "nowhere"));
  // Return is not handled and leaves the dialog open; Escape closes it.
  EXPECT_FALSE(dialog.Key(DialogKey::Return));
  EXPECT_TRUE(dialog.Key(DialogKey::Escape));
  EXPECT_FALSE(dialog.IsOpen());
  // A closed dialog takes nothing more.
  EXPECT_FALSE(dialog.Set("bold", "1"));
  EXPECT_FALSE(dialog.Click("voice-test"));
  // Nothing was stored anywhere in the test: the voice test, tab changes and closing write no
  // setting.
  EXPECT_TRUE(host.stored.empty());
  dialog.Open();
  // Reopening starts on the System page again, whatever tab was last shown.
  EXPECT_EQ(dialog.page(), SettingsPage::System);
}

TEST(LibraryCreditsTest, NamesEveryLinkedLibraryWithItsLicence) {
  const std::string_view text = LibraryCredits();
  for (const char* name : {"SDL2", "zlib", "Dear ImGui", "MIT", "FreeType", "FTL", "GPL version 2", "Fontconfig",
                           "libvorbis", "BSD", "libjpeg-turbo", "IJG", "libpng", "FFmpeg",
                           "Lesser General Public License version 2.1 or later"}) {
    // Each library name and licence must appear somewhere in the credits text, matched as a
    // substring.
    EXPECT_NE(text.find(name), std::string_view::npos) << name;
  }
}

}  // namespace
}  // namespace tallow
