// The settings dialog and name entry in headless runs: every control set
// through the `dialog` lines reaches registry.ini and the engine's copies
// (shown in the state dump) and is read back at the next start; a text
// setting renders the page again; `setname` waits for valid names.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/state_dump.h"
#include "resources/settings_store.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::kStoryGameId;
using testing_support::kStorySettingsKey;
using testing_support::StoryRun;

constexpr const char* kPage = "!S000=0\n夕方の岬に灯りがともる。\n\\\n二頁目\n\\\n";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each control's name, the value set, and the stored name it lands under.
struct ControlCase {
  const char* control;
  int value;
  const char* stored;
};

const std::vector<ControlCase> kEveryControl = {
    {"screen-mode", 1, "SMode"},     {"graphics", 1, "GMode"},         {"text-speed", 1, "Delay"},
    {"skip-unread", 0, "Seen"},      {"break-on-select", 0, "BreakonSelect"},
    {"memory-save", 1, "MemorySaveMode"}, {"right-click", 2, "RC_MODE"}, {"wheel", 1, "WHEEL_MODE"},
    {"ctrl-shift", 1, "CS_SWAP"},    {"effect-cut", 0, "EFX_CUT"},     {"music", 0, "BGM_ENA"},
    {"voice", 0, "CV1"},             {"effects", 0, "SE_ENA"},         {"effect0", 0, "SE0"},
    {"effect1", 0, "SE1"},           {"effect2", 0, "SE2"},            {"effect3", 0, "SE3"},
    {"effect4", 0, "SE4"},           {"voice-through", 1, "CV_THROUGH"}, {"voice-volume", -100, "Vol1"},
    {"effect-volume", -200, "Vol2"}, {"music-volume", -300, "Vol3"},   {"bold", 1, "FONTBold"},
    {"smoothing", 1, "FONTAA"},      {"font-size", 20, "FONTSIZE"},    {"bg-red", 10, "TXBG_R"},
    {"bg-green", 20, "TXBG_G"},      {"bg-blue", 30, "TXBG_B"},        {"bg-alpha", 40, "TXBG_A"},
    {"preset1", 1, "GV06"},          {"preset2", 2, "GV07"},           {"preset3", 1, "GV08"},
};

std::string SetEveryControl() {
  std::string input = "1000 char c\n";
  for (const ControlCase& c : kEveryControl) {
    input += "1100 dialog set " + std::string(c.control) + " " + std::to_string(c.value) + "\n";
  }
  input += "1100 dialog set master-volume -1000\n";
  input += "1100 dialog set font IPA明朝\n";
  input += "1500 dialog click close\n";
  return input;
}

TEST(SettingsDialogRun, EveryControlIsStoredAppliedAndReadBackAtTheNextStart) {
  StoryRun run(kPage);
  run.Start(2500, SetEveryControl());
  EXPECT_TRUE(run.platform->dialog_errors().empty()) << run.platform->dialog_errors().front();
  EXPECT_EQ(run.form->ShownDialog(), nullptr);

  SettingsStore store(run.options.config_dir + "/registry.ini");
  store.OpenSettings(kStorySettingsKey, kStoryGameId);
  const std::string dump = StateDumpJson(*run.form);
  for (const ControlCase& c : kEveryControl) {
    SCOPED_TRACE(c.control);
    EXPECT_EQ(store.ReadSettingInt(c.stored, -9999), c.value);
    if (std::string_view(c.stored).starts_with("GV")) continue;
    EXPECT_TRUE(Contains(dump, "\"" + std::string(c.stored) + "\":" + std::to_string(c.value))) << dump;
  }
  EXPECT_EQ(store.ReadSettingText("FontName", ""), Utf8ToSjis("IPA明朝"));
  EXPECT_TRUE(Contains(dump, "\"FontName\":\"IPA明朝\"")) << dump;
  // The master volume applies but is never stored.
  EXPECT_TRUE(Contains(dump, "\"MasterVolume\":-1000")) << dump;
  EXPECT_EQ(store.ReadSettingText("MasterVolume", "none"), "none");
  // The presets set the global variables and V200..V202 alike.
  EXPECT_TRUE(Contains(dump, "\"G\":{\"6\":1,\"7\":2,\"8\":1}")) << dump;
  EXPECT_TRUE(Contains(dump, "\"200\":1,\"201\":2,\"202\":1")) << dump;
  EXPECT_FALSE(run.form->CharByCharText()) << "Delay is read back on closing";

  // The next start reads everything back; the dialog shows it again.
  run.Start(1500, "1000 char c\n");
  ASSERT_EQ(run.form->ShownDialog(), &run.form->settings_dialog);
  const SettingsDialog& dialog = run.form->settings_dialog;
  for (int i = 0; i < kSettingsControlCount; ++i) {
    const auto control = static_cast<SettingsControl>(i);
    for (const ControlCase& c : kEveryControl) {
      if (SettingsControlAt(control).name != c.control) continue;
      EXPECT_EQ(dialog.Value(control), c.value) << c.control;
    }
  }
  EXPECT_EQ(SjisToUtf8(dialog.font_name()), "IPA明朝");
  EXPECT_EQ(run.form->settings.RC_MODE, 2);
  EXPECT_EQ(run.form->settings.Vol[2], -300);
  EXPECT_EQ(run.form->vars.G[7], 2);
  EXPECT_NE(run.form->sound.MasterVolume(), -1000) << "the master volume is lost at the next start";
}

// The screen mode is carried out when the dialog closes, and only when the
// player chose one: a mode given on the command line is not dropped (nor
// stored) by closing the dialog over another setting.
TEST(SettingsDialogRun, ScreenModeIsCarriedOutOnlyWhenChosen) {
  struct Case {
    std::optional<int32_t> command_line;
    const char* line;  // the dialog's one change
    bool full_screen;
    int32_t stored;    // -1: nothing stored
  };
  const Case cases[] = {
      {std::nullopt, "screen-mode 1", true, 1},
      {1, "screen-mode 0", false, 0},
      {1, "wheel 1", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    StoryRun run(kPage);
    run.options.screen_mode = c.command_line;
    run.FirstPass();
    run.form->OpenSettingsDialog();
    const std::string line = c.line;
    const size_t space = line.find(' ');
    ASSERT_TRUE(run.form->settings_dialog.Set(line.substr(0, space), line.substr(space + 1)));
    ASSERT_TRUE(run.form->settings_dialog.Click("close"));
    run.form->AppIdle();
    EXPECT_EQ(run.form->ShownDialog(), nullptr);
    EXPECT_EQ(run.form->screen_mode.FullScreenActive, c.full_screen);
    SettingsStore store(run.options.config_dir + "/registry.ini");
    store.OpenSettings(kStorySettingsKey, kStoryGameId);
    EXPECT_EQ(store.ReadSettingInt("SMode", -1), c.stored);
  }
}

// The message window's area of the window's picture, as bytes.
std::vector<uint8_t> TextArea(const StoryRun& run) {
  const Surface& window = run.platform->window();
  std::vector<uint8_t> bytes;
  for (int y = 440; y < 600; ++y) bytes.insert(bytes.end(), window.Row(y), window.Row(y) + 800 * 3);
  return bytes;
}

std::vector<uint8_t> TextAreaAfter(const std::string& dialog_lines) {
  StoryRun run(kPage);
  run.Start(2500, "1000 char c\n" + dialog_lines + "1500 dialog click close\n");
  EXPECT_TRUE(run.platform->dialog_errors().empty());
  EXPECT_EQ(run.form->ShownDialog(), nullptr);
  return TextArea(run);
}

TEST(SettingsDialogRun, ATextSettingRendersThePageAgain) {
  const std::vector<uint8_t> untouched = TextAreaAfter("");
  EXPECT_EQ(TextAreaAfter("1100 dialog set music 0\n"), untouched) << "a sound setting leaves the text as it was";
  EXPECT_NE(TextAreaAfter("1100 dialog set bold 1\n"), untouched);
  EXPECT_NE(TextAreaAfter("1100 dialog set font-size 18\n"), untouched) << "a size that fits the cells";
  EXPECT_NE(TextAreaAfter("1100 dialog set font IPA明朝\n"), untouched) << "another face";
}

std::string ConfigWithDefaultNames() {
  std::string config = testing_support::kStoryConfig;
  config.replace(config.find("END\n"), 4, "DEFAULT_NAME:海野\nDEFAULT_NAME2:湊\nEND\n");
  return config;
}

constexpr const char* kNamesPage = "!S000=0\n*setname\n＄０さんと＄１。\n\\\n";

TEST(NameEntryRun, SetnameWaitsForValidNamesAndTheyLastAcrossStarts) {
  StoryRun run(kNamesPage, {{"_config", ConfigWithDefaultNames()}});
  run.Start(3000,
            "1000 dialog type name1 Sakura\n"
            "1000 dialog click ok\n"
            "1200 dialog type name1 さくら\n"
            "1200 dialog type name2 ハル\n"
            "1300 dialog click ok\n");
  EXPECT_TRUE(run.platform->dialog_errors().empty()) << run.platform->dialog_errors().front();
  EXPECT_EQ(run.form->ShownDialog(), nullptr);
  EXPECT_TRUE(Contains(run.Row(1), "さくらさんとハル。")) << run.Row(1);
  EXPECT_EQ(run.form->vars.S[6], 1);
  EXPECT_EQ(run.form->gates.PresentationBusy, 0);

  // Restarted: the stored names are in use; the dialog shows them, and the
  // default button with OK puts the defaults back and S006 to 0.
  run.Start(3000, "1000 dialog click default\n1100 dialog click ok\n");
  EXPECT_TRUE(run.platform->dialog_errors().empty()) << run.platform->dialog_errors().front();
  EXPECT_TRUE(Contains(run.Row(1), "海野さんと湊。")) << run.Row(1);
  EXPECT_EQ(run.form->vars.S[6], 0);
  SettingsStore store(run.options.config_dir + "/registry.ini");
  store.OpenSettings(kStorySettingsKey, kStoryGameId);
  EXPECT_EQ(SjisToUtf8(store.ReadSettingText("PlayerName", "")), "海野");
  EXPECT_EQ(SjisToUtf8(store.ReadSettingText("PlayerName2", "")), "湊");
}

TEST(NameEntryRun, TheStoryWaitsWhileTheDialogIsShown) {
  StoryRun run(kNamesPage);
  run.Start(3000, "1000 dialog type name1 x\n1100 dialog click ok\n2000 click 400 300\n");
  ASSERT_EQ(run.form->ShownDialog(), &run.form->name_entry_dialog);
  const std::string dump = StateDumpJson(*run.form);
  EXPECT_TRUE(Contains(dump, "\"Dialog\":{\"name\":\"names\",\"controls\":{\"name1\":\"\"")) << dump;
  EXPECT_EQ(run.Row(1), "") << "no text before the names are given";
  EXPECT_EQ(run.form->gates.PresentationBusy, 1);
}

}  // namespace
}  // namespace tallow
