#include "resources/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::ReadText;
using testing_fixtures::TempFolder;
using testing_fixtures::WriteText;

TEST(SettingsStore, MissingFileReadsDefaultsAndCreatesNothing) {
  TempFolder folder;
  const std::string path = folder / "cfg/registry.ini";
  SettingsStore store(path);
  store.OpenSettings("Software\\Maker", "Game");
  EXPECT_EQ(store.ReadSettingInt("BGM_ENA", 1), 1);
  EXPECT_EQ(store.ReadSettingText("CDDir", "NULL"), "NULL");
  store.CloseSettings();
  EXPECT_EQ(store.ReadSettingInt("BGM_ENA", 7), 7);  // also when not open
  EXPECT_FALSE(std::filesystem::exists(folder / "cfg"));
}

TEST(SettingsStore, WritesCreateTheFileAndReadBack) {
  TempFolder folder;
  const std::string path = folder / "cfg/registry.ini";  // the folder does not exist yet
  SettingsStore store(path);
  store.OpenSettings("Software\\Maker", "Game");
  store.CloseSettings();
  ASSERT_TRUE(store.WriteSettingInt("SMode", 2));  // not open: opens and closes by itself
  ASSERT_TRUE(store.WriteSettingText("PlayerName", "\x89\xd4\x8e\x71 x"));
  EXPECT_EQ(ReadText(path), "[Software\\Maker\\Game]\nSMode=2\nPlayerName=\x89\xd4\x8e\x71 x\n");

  store.OpenSettings("Software\\Maker", "Game");
  EXPECT_EQ(store.ReadSettingInt("smode", 0), 2);
  ASSERT_TRUE(store.WriteSettingInt("SMODE", -1));  // open: the loaded copy follows the write
  EXPECT_EQ(store.ReadSettingInt("SMode", 0), -1);
  EXPECT_EQ(store.ReadSettingText("PlayerName", ""), "\x89\xd4\x8e\x71 x");
}

TEST(SettingsStore, ReadsFilesWrittenByOthersWhateverTheCase) {
  TempFolder folder;
  const std::string path = folder / "registry.ini";
  WriteText(path,
            "; written by an installer\r\n"
            "[software\\MAKER\\game]\r\n"
            "bgm_ena = 0\r\n"
            "FontName=MS Gothic \r\n"
            "Empty=\r\n"
            "[Software\\Maker\\Game]\r\n"
            "Delay=1\r\n");
  SettingsStore store(path);
  store.OpenSettings("Software\\Maker", "Game");
  EXPECT_EQ(store.ReadSettingInt("BGM_ENA", 1), 0);
  EXPECT_EQ(store.ReadSettingText("FONTNAME", ""), "MS Gothic ");  // the value's bytes, trailing space kept
  EXPECT_EQ(store.ReadSettingText("Empty", "def"), "");             // present but empty is not missing
  EXPECT_EQ(store.ReadSettingInt("Delay", 5), 1);                   // from the second block of the section
  store.OpenSettings("Software\\Other", "Game");
  EXPECT_EQ(store.ReadSettingInt("BGM_ENA", 1), 1);
}

TEST(SettingsStore, IntegerThatIsNotANumberGivesTheDefault) {
  struct Case {
    std::string stored;
    int32_t expected;
  };
  const Case cases[] = {{"42", 42},     {" 42 ", 42}, {"-5", -5},          {"+7", 7},
                        {"", 9},        {"abc", 9},   {"12x", 9},          {"0x10", 9},
                        {"1 2", 9},     {"-", 9},     {"99999999999", 9},  {"2147483647", 2147483647},
                        {"-2147483648", -2147483647 - 1}};
  TempFolder folder;
  for (const Case& c : cases) {
    WriteText(folder / "registry.ini", "[K\\G]\nV=" + c.stored + "\n");
    SettingsStore store(folder / "registry.ini");
    store.OpenSettings("K", "G");
    EXPECT_EQ(store.ReadSettingInt("V", 9), c.expected) << "'" << c.stored << "'";
  }
}

TEST(SettingsStore, WriteKeepsEveryOtherLineAsItWas) {
  TempFolder folder;
  const std::string path = folder / "registry.ini";
  WriteText(path,
            "; comment\n"
            "[Software\\Fernhall\\lumo]\n"
            "Clear=3\n"
            "\n"
            "[Software\\Maker\\Game]\r\n"
            "Vol1=-100\r\n"
            "Seen=0\r\n"
            "\n"
            "[Other]\n"
            "Seen=1\n");
  SettingsStore store(path);
  store.OpenSettings("Software\\Maker", "Game");
  ASSERT_TRUE(store.WriteSettingInt("seen", 1));
  ASSERT_TRUE(store.WriteSettingInt("Vol2", -200));
  EXPECT_EQ(ReadText(path),
            "; comment\n"
            "[Software\\Fernhall\\lumo]\n"
            "Clear=3\n"
            "\n"
            "[Software\\Maker\\Game]\r\n"
            "Vol1=-100\r\n"
            "Seen=1\r\n"
            "Vol2=-200\n"
            "\n"
            "[Other]\n"
            "Seen=1\n");
  EXPECT_EQ(store.IncrementClearCount(), 4);
  EXPECT_EQ(store.ReadSettingInt("Seen", 0), 1);
  EXPECT_NE(ReadText(path).find("[Software\\Fernhall\\lumo]\nClear=4\n"), std::string::npos);
}

TEST(SettingsStore, ClearCountUsesItsOwnFixedKey) {
  TempFolder folder;
  SettingsStore store(folder / "registry.ini");
  store.OpenSettings("Software\\Maker", "Game");
  ASSERT_TRUE(store.WriteSettingInt("Clear", 10));
  EXPECT_EQ(store.IncrementClearCount(), 1);
  EXPECT_EQ(store.IncrementClearCount(), 2);
  EXPECT_EQ(store.ReadSettingInt("Clear", 0), 10);
  EXPECT_EQ(ReadText(folder / "registry.ini"),
            "[Software\\Maker\\Game]\nClear=10\n\n[Software\\Fernhall\\lumo]\nClear=2\n");
}

TEST(SettingsStore, RefusesWhatWouldBreakTheFile) {
  TempFolder folder;
  const std::string path = folder / "registry.ini";
  WriteText(path, "[K\\G]\nA=1\n");
  SettingsStore store(path);
  store.OpenSettings("K", "G");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store.WriteSettingText("PlayerName", "two\nlines"));
  EXPECT_FALSE(store.WriteSettingText("PlayerName", "cr\r"));
  EXPECT_FALSE(store.WriteSettingText("", "x"));
  EXPECT_FALSE(store.WriteSettingText("A=B", "x"));
  EXPECT_FALSE(store.WriteSettingText("[A]", "x"));
  store.OpenSettings("K\nX", "G");
  EXPECT_FALSE(store.WriteSettingInt("A", 2));
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadText(path), "[K\\G]\nA=1\n");
}

}  // namespace
}  // namespace tallow
