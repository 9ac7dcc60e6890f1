/*
 * Checks how ReadSettings fills a Settings from a SettingsStore backed by an ini file. The file's
 * section is the definition's RegistryKey and GameId joined by a backslash. Values the file lacks
 * come from the GameDefinition, the LayoutParams or fixed defaults, and the window is centred from
 * the screen and window sizes passed in. Stored values are kept to their ranges, with one warning
 * each on stderr, and CDDir loses one trailing separator. PlayerChangedNames compares the stored
 * names with the definition's defaults, and the name helpers build the keys of indexed values.
 */
#include "resources/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::TempFolder;
using testing_fixtures::WriteText;

// The game's section is therefore "Software\Maker\Game", and the two default names are what
// PlayerChangedNames compares against.
GameDefinition Definition() {
  GameDefinition def;
  def.RegistryKey = "Software\\Maker";
  def.GameId = "Game";
  def.DefaultName1 = "Sato";
  def.DefaultName2 = "Hana";
  return def;
}

// Supplies the layout defaults: the font, size 24, four volumes and five text window colour
// values, which ReadSettings carries into TXBG_R through TXBG_A2.
LayoutParams Layout() {
  LayoutParams layout;
  layout.font_name = "IPAGothic";
  layout[FONT_SIZE] = 24;
  // i from 0 to 3 gives -100, -200, -300 and -400, the volumes expected when nothing is stored.
  for (int i = 0; i < 4; ++i) layout[VOLUME1 + i] = -100 * (i + 1);
  layout[TXW_COLOR_R] = 1;
  layout[TXW_COLOR_G] = 2;
  layout[TXW_COLOR_B] = 3;
  layout[TXW_ALPHA] = 4;
  layout[TXW_ALPHA2] = 5;
  return layout;
}

TEST(Settings, FirstStartUsesTheDefaultsAndWritesNothing) {
  TempFolder folder;
  // The file does not exist yet, and reading must neither create it nor leave the store open.
  SettingsStore store(folder / "registry.ini");
  const Settings s = ReadSettings(store, Definition(), Layout(), 1024, 768, 808, 627);
  EXPECT_FALSE(std::filesystem::exists(folder / "registry.ini"));
  EXPECT_FALSE(store.is_open());

  EXPECT_EQ(s.CDDir, "NULL");
  // Centred: (1024 - 808) / 2 = 108 and (768 - 627) / 2 = 70, with the .5 dropped.
  EXPECT_EQ(s.Left, 108);
  EXPECT_EQ(s.Top, 70);
  EXPECT_EQ(s.FontName, "IPAGothic");
  EXPECT_EQ(s.FONTSIZE, 24);
  EXPECT_EQ(s.Vol, (std::array<int32_t, 4>{-100, -200, -300, -400}));
  EXPECT_EQ(s.TXBG_R, 1);
  EXPECT_EQ(s.TXBG_A2, 5);
  EXPECT_EQ(s.PlayerName, "Sato");
  EXPECT_EQ(s.PlayerName2, "Hana");
  // The fixed defaults of the table.
  const int32_t ones[] = {s.BGM_ENA, s.SE_ENA, s.Seen, s.BreakonSelect, s.EFX_CUT, s.DatePanel, s.TXWStyle, s.CV1, s.CV2};
  for (int32_t v : ones) EXPECT_EQ(v, 1);
  const int32_t zeros[] = {s.Delay, s.GMode, s.SMode, s.Clear, s.SkipMode, s.MemorySaveMode, s.DirectSoundGlobal,
                           s.AnimQuality, s.RC_MODE, s.WHEEL_MODE, s.CS_SWAP, s.CONFIG_MODE, s.CV_THROUGH,
                           s.FONTAA, s.FONTBold, s.LastSaveSlot};
  for (int32_t v : zeros) EXPECT_EQ(v, 0);
  EXPECT_EQ(s.SE, (std::array<int32_t, 5>{1, 1, 1, 1, 1}));
  EXPECT_EQ(s.SE_LVL, (std::array<int32_t, 5>{}));
  EXPECT_EQ(s.GV, (std::array<int32_t, 10>{}));
  EXPECT_FALSE(PlayerChangedNames(s, Definition()));
}

TEST(Settings, WindowIsCentredRoundingTowardsZero) {
  struct Case {
    int screen_w, screen_h, window_w, window_h, left, top;
  };
  // A window larger than the screen gives negative offsets: (800 - 808) / 2 = -4, and (600 - 627)
  // / 2 = -13.5 is kept as -13, not -14. A one-pixel margin gives 0.
  const Case cases[] = {{1024, 768, 808, 627, 108, 70}, {800, 600, 808, 627, -4, -13}, {809, 628, 808, 627, 0, 0}};
  TempFolder folder;
  for (const Case& c : cases) {
    // Nothing is ever written to the folder, so each case reads the defaults afresh.
    SettingsStore store(folder / "registry.ini");
    const Settings s = ReadSettings(store, Definition(), Layout(), c.screen_w, c.screen_h, c.window_w, c.window_h);
    EXPECT_EQ(s.Left, c.left) << c.screen_w;
    EXPECT_EQ(s.Top, c.top) << c.screen_h;
  }
}

TEST(Settings, ReadsStoredValuesOfTheGamesSection) {
  TempFolder folder;
  // FONTSIZE=bad cannot be parsed, and Delay=1 sits in another game's section, so both must leave
  // their defaults in place.
  WriteText(folder / "registry.ini",
            "[Software\\Maker\\Game]\n"
            "Left=5\nTop=6\nSMode=1\nClear=3\nFontName=MS Mincho\nSE2=0\nSE_LVL4=-50\nVol3=-900\n"
            "GV06=77\nGV09=-1\nPlayerName=Ito\nTXBG_A=128\nFONTSIZE=bad\n"
            "[Software\\Maker\\Other]\nDelay=1\n");
  SettingsStore store(folder / "registry.ini");
  const Settings s = ReadSettings(store, Definition(), Layout(), 1024, 768, 808, 627);
  EXPECT_EQ(s.Left, 5);
  EXPECT_EQ(s.Top, 6);
  EXPECT_EQ(s.SMode, 1);
  EXPECT_EQ(s.Clear, 3);
  EXPECT_EQ(s.FontName, "MS Mincho");
  // SE2=0 changes index 2 only, and the other categories keep their default of 1.
  EXPECT_EQ(s.SE, (std::array<int32_t, 5>{1, 1, 0, 1, 1}));
  EXPECT_EQ(s.SE_LVL[4], -50);
  EXPECT_EQ(s.Vol[2], -900);
  EXPECT_EQ(s.GV[6], 77);
  EXPECT_EQ(s.GV[9], -1);
  EXPECT_EQ(s.TXBG_A, 128);
  EXPECT_EQ(s.FONTSIZE, 24);  // not a number: the game definition's default
  EXPECT_EQ(s.Delay, 0);      // another game's section is not read
  EXPECT_TRUE(PlayerChangedNames(s, Definition()));
}

// Each value is kept to its range as the settings dialog and the config
// screen show it; the game's own default always lies inside. Values neither
// screen shows are read as stored.
TEST(Settings, StoredValuesAreKeptToTheirRangesWithOneWarningEach) {
  using Get = int32_t (*)(const Settings&);
  // Each case stores one line and gives a getter for the field that line sets, the value expected
  // after reading, and whether a warning must appear.
  const struct {
    const char* line;
    Get get;
    int32_t read;
    bool warned;
  } cases[] = {
      {"FONTSIZE=0", [](const Settings& s) { return s.FONTSIZE; }, 18, true},
      {"FONTSIZE=100000", [](const Settings& s) { return s.FONTSIZE; }, 24, true},  // the game's 24 widens 18..23
      {"FONTSIZE=24", [](const Settings& s) { return s.FONTSIZE; }, 24, false},
      {"FONTSIZE=20", [](const Settings& s) { return s.FONTSIZE; }, 20, false},
      {"ScaleFilter=99", [](const Settings& s) { return s.ScaleFilter; }, 1, true},
      {"SMode=7", [](const Settings& s) { return s.SMode; }, 2, true},
      {"SMode=-1", [](const Settings& s) { return s.SMode; }, 0, true},
      {"SMode=2", [](const Settings& s) { return s.SMode; }, 2, false},
      {"TXBG_R=999", [](const Settings& s) { return s.TXBG_R; }, 255, true},
      {"TXBG_A2=-5", [](const Settings& s) { return s.TXBG_A2; }, 0, true},
      {"RC_MODE=99", [](const Settings& s) { return s.RC_MODE; }, 4, true},
      {"RC_MODE=3", [](const Settings& s) { return s.RC_MODE; }, 3, false},
      {"Vol1=500", [](const Settings& s) { return s.Vol[0]; }, 0, true},
      {"Vol3=-99999", [](const Settings& s) { return s.Vol[2]; }, -3000, true},
      // On/off values: any nonzero value is on, so it stays on.
      {"BGM_ENA=7", [](const Settings& s) { return s.BGM_ENA; }, 1, true},
      {"CS_SWAP=-1", [](const Settings& s) { return s.CS_SWAP; }, 1, true},
      {"Delay=2", [](const Settings& s) { return s.Delay; }, 1, true},
      {"SE3=0", [](const Settings& s) { return s.SE[3]; }, 0, false},
      // Shown by neither screen.
      {"Vol4=500", [](const Settings& s) { return s.Vol[3]; }, 500, false},
      {"GV06=77", [](const Settings& s) { return s.GV[6]; }, 77, false},
      {"Left=-5000", [](const Settings& s) { return s.Left; }, -5000, false},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The file is rewritten for each case, so each store holds only the one value under test.
    WriteText(folder / "registry.ini", std::string("[Software\\Maker\\Game]\n") + c.line + "\n");
    SettingsStore store(folder / "registry.ini");
    testing::internal::CaptureStderr();
    const Settings s = ReadSettings(store, Definition(), Layout(), 1024, 768, 808, 627);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.get(s), c.read);
    if (!c.warned) {
      EXPECT_EQ(err, "");
      continue;
    }
    // The key is the text before '=', used to read the value again directly.
    const std::string name(c.line, std::string_view(c.line).find('='));
    EXPECT_NE(err.find(std::string(c.line) + " lies outside"), std::string::npos) << err;
    EXPECT_NE(err.find("read as " + std::to_string(c.read) + "\n"), std::string::npos) << err;
    // Read again (as the settings dialog's closing does): the same value, without a second warning.
    testing::internal::CaptureStderr();
    // The clamped value goes in as the default and must come back unchanged. The file still holds
    // the out-of-range value, so the silence shows this store does not warn twice.
    EXPECT_EQ(ReadSettingValue(store, name, c.read), c.read);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

TEST(Settings, CdDirLosesOneTrailingSeparator) {
  // Only one separator goes, of either kind, so "a//" keeps one slash. A path without one is
  // unchanged, and "NULL" and the empty string pass through.
  const std::pair<std::string, std::string> cases[] = {
      {"Q:\\", "Q:"}, {"/media/cdrom/", "/media/cdrom"}, {"/media/cdrom", "/media/cdrom"},
      {"a//", "a/"},  {"NULL", "NULL"},                  {"", ""}};
  TempFolder folder;
  for (const auto& [stored, expected] : cases) {
    WriteText(folder / "registry.ini", "[Software\\Maker\\Game]\nCDDir=" + stored + "\n");
    SettingsStore store(folder / "registry.ini");
    EXPECT_EQ(ReadSettings(store, Definition(), Layout(), 1024, 768, 808, 627).CDDir, expected) << stored;
  }
}

TEST(Settings, PlayerChangedNamesComparesBothNames) {
  const GameDefinition def = Definition();
  struct Case {
    std::string first, second;
    bool changed;
  };
  // The last case shows the name comparison is case-sensitive.
  const Case cases[] = {{"Sato", "Hana", false}, {"Ito", "Hana", true}, {"Sato", "Mio", true}, {"sato", "Hana", true}};
  for (const Case& c : cases) {
    Settings s;
    s.PlayerName = c.first;
    s.PlayerName2 = c.second;
    EXPECT_EQ(PlayerChangedNames(s, def), c.changed) << c.first << " " << c.second;
  }
}

TEST(Settings, IndexedValueNames) {
  // GV numbers are padded to two digits, Vol names count from 1, and SE and SE_LVL names count
  // from 0.
  EXPECT_EQ(GlobalVariableSettingName(6), "GV06");
  EXPECT_EQ(VolumeSettingName(0), "Vol1");
  EXPECT_EQ(SoundEffectSettingName(4), "SE4");
  EXPECT_EQ(SoundEffectLevelSettingName(0), "SE_LVL0");
}

}  // namespace
}  // namespace tallow
