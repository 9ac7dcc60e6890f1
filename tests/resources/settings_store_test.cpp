/*
 * Checks SettingsStore, which keeps settings as INI text in one file, under a section named by the
 * two OpenSettings arguments joined with a backslash. OpenSettings loads the file into memory, and
 * reads come from that copy. A read falls back to the caller's default when the file, section or
 * key is missing or the value does not parse. Writes change only the affected lines, create the
 * file and its folder when needed, and update the open copy; when nothing is open, a write opens
 * and closes by itself. Whatever is not a small regular file reads as defaults, is never replaced,
 * and is reported once.
 */
#include "resources/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "tests/resources/resource_fixtures.h"
#include "tests/support/read_only_folder.h"

namespace tallow {
namespace {

using testing_fixtures::ReadText;
using testing_fixtures::TempFolder;
using testing_fixtures::WriteText;

namespace fs = std::filesystem;

// Counts newline characters, so one captured warning line gives 1.
size_t LinesIn(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(SettingsStore, MissingFileReadsDefaultsAndCreatesNothing) {
  TempFolder folder;
  const std::string path = folder / "cfg/registry.ini";
  SettingsStore store(path);
  store.OpenSettings("Software\\Maker", "Game");
  EXPECT_EQ(store.ReadSettingInt("BGM_ENA", 1), 1);
  EXPECT_EQ(store.ReadSettingText("CDDir", "NULL"), "NULL");
  store.CloseSettings();
  EXPECT_EQ(store.ReadSettingInt("BGM_ENA", 7), 7);  // also when not open
  // Reading never creates the folder or the file.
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
  // The new file gets the joined section header and plain \n endings; values keep the bytes given,
  // Shift-JIS included.
  EXPECT_EQ(ReadText(path), "[Software\\Maker\\Game]\nSMode=2\nPlayerName=\x89\xd4\x8e\x71 x\n");

  store.OpenSettings("Software\\Maker", "Game");
  // Keys match without regard to ASCII case, so smode reads SMode.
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
  // The header and keys match without regard to case; the value read is " 0", and the integer
  // parse allows spaces around it.
  EXPECT_EQ(store.ReadSettingInt("BGM_ENA", 1), 0);
  EXPECT_EQ(store.ReadSettingText("FONTNAME", ""), "MS Gothic ");  // the value's bytes, trailing space kept
  EXPECT_EQ(store.ReadSettingText("Empty", "def"), "");             // present but empty is not missing
  EXPECT_EQ(store.ReadSettingInt("Delay", 5), 1);                   // from the second block of the section
  // Opening another section replaces the loaded one; that section does not exist, so the default
  // comes back.
  store.OpenSettings("Software\\Other", "Game");
  EXPECT_EQ(store.ReadSettingInt("BGM_ENA", 1), 1);
}

TEST(SettingsStore, IntegerThatIsNotANumberGivesTheDefault) {
  struct Case {
    std::string stored;
    int32_t expected;
  };
  // Only a whole decimal int32, with an optional sign and surrounding spaces, is accepted. Empty
  // text, trailing text, hex, inner spaces, a lone sign and values past the int32 range give the
  // default. Both int32 ends pass.
  const Case cases[] = {{"42", 42},     {" 42 ", 42}, {"-5", -5},          {"+7", 7},
                        {"", 9},        {"abc", 9},   {"12x", 9},          {"0x10", 9},
                        {"1 2", 9},     {"-", 9},     {"99999999999", 9},  {"2147483647", 2147483647},
                        {"-2147483648", -2147483647 - 1}};
  TempFolder folder;
  for (const Case& c : cases) {
    // Each case gets a fresh file and a fresh store, so no earlier case's value is read.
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
  // seen matches Seen and replaces its value in place, keeping the file's spelling Seen and its
  // \r\n ending.
  ASSERT_TRUE(store.WriteSettingInt("seen", 1));
  // Vol2 is new, so it goes after the section's last non-blank line with a plain \n, ahead of the
  // blank line before [Other].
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
  // The clear count lives under its own fixed section, so it goes from 3 to 4 there while the open
  // section's Seen stays 1.
  EXPECT_EQ(store.IncrementClearCount(), 4);
  EXPECT_EQ(store.ReadSettingInt("Seen", 0), 1);
  EXPECT_NE(ReadText(path).find("[Software\\Fernhall\\lumo]\nClear=4\n"), std::string::npos);
}

// The config screen stores its twenty values at once: they replace the old ones in place, new ones
// go to the end of the section, the rest of the file stays, and a bad name writes none of them.
TEST(SettingsStore, ABatchWriteSetsEveryValueOrNone) {
  TempFolder folder;
  const std::string path = folder / "registry.ini";
  WriteText(path, "[Software\\Maker\\Game]\nSeen=0\nFontName=A\n\n[Other]\nSeen=5\n");
  SettingsStore store(path);
  store.OpenSettings("Software\\Maker", "Game");
  const std::pair<std::string_view, int32_t> values[] = {{"seen", 1}, {"Vol1", -3000}, {"RC_MODE", 4}};
  // seen is replaced in place, while Vol1 and RC_MODE are new and follow FontName in the order
  // given, ahead of the blank line.
  ASSERT_TRUE(store.WriteSettingInts(values));
  EXPECT_EQ(ReadText(path),
            "[Software\\Maker\\Game]\nSeen=1\nFontName=A\nVol1=-3000\nRC_MODE=4\n\n[Other]\nSeen=5\n");
  EXPECT_EQ(store.ReadSettingInt("Vol1", 0), -3000);  // the open copy follows

  // A key containing a newline is refused, and the whole batch is refused with it: the valid Vol2
  // before it reaches neither the file nor the open copy.
  const std::pair<std::string_view, int32_t> bad[] = {{"Vol2", -5}, {"A\nB", 1}};
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store.WriteSettingInts(bad));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.ReadSettingInt("Vol2", 7), 7);
  EXPECT_EQ(ReadText(path).find("Vol2"), std::string::npos);
}

TEST(SettingsStore, ClearCountUsesItsOwnFixedKey) {
  TempFolder folder;
  SettingsStore store(folder / "registry.ini");
  store.OpenSettings("Software\\Maker", "Game");
  ASSERT_TRUE(store.WriteSettingInt("Clear", 10));
  // The count's section is created after the game's section with a blank line before it, so the
  // game's own Clear key is a separate value and stays 10.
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
  // A value with \n or \r, an empty key, a key with = or a key shaped like a header would change
  // how the file parses, so each is refused with a warning on stderr.
  EXPECT_FALSE(store.WriteSettingText("PlayerName", "two\nlines"));
  EXPECT_FALSE(store.WriteSettingText("PlayerName", "cr\r"));
  EXPECT_FALSE(store.WriteSettingText("", "x"));
  EXPECT_FALSE(store.WriteSettingText("A=B", "x"));
  EXPECT_FALSE(store.WriteSettingText("[A]", "x"));
  // A section name with a newline is refused in the same way, and the file's bytes stay unchanged.
  store.OpenSettings("K\nX", "G");
  EXPECT_FALSE(store.WriteSettingInt("A", 2));
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadText(path), "[K\\G]\nA=1\n");
}

// Whatever sits where the settings file belongs, start-up reads defaults at once, says so once,
// and no write replaces it.
TEST(SettingsStore, WhatIsNotASmallRegularFileReadsAsDefaultsAndIsLeftAlone) {
  TempFolder folder;
  const struct {
    const char* name;
    void (*make)(const std::string& path);
    fs::file_type kind;
  } cases[] = {
      {"folder", [](const std::string& p) { fs::create_directory(p); }, fs::file_type::directory},
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
      {"endless", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, fs::file_type::character},
      {"sparse",
       [](const std::string& p) {
         WriteText(p, "[K\\G]\nDelay=1\n");
         fs::resize_file(p, kMaxSettingsFileBytes + 1);
       },
       fs::file_type::regular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / (std::string(c.name) + "/registry.ini");
    fs::create_directories(fs::path(path).parent_path());
    c.make(path);
    SettingsStore store(path);
    ::testing::internal::CaptureStderr();
    store.OpenSettings("K", "G");
    // Open must return defaults at once instead of blocking on the FIFO or reading without end.
    EXPECT_EQ(store.ReadSettingInt("Delay", 7), 7);
    store.CloseSettings();
    EXPECT_EQ(store.ReadSettingText("FontName", "def"), "def");
    EXPECT_FALSE(store.WriteSettingInt("Delay", 2));
    EXPECT_FALSE(store.WriteSettingInt("Delay", 3));
    // The count starts from a default of 0 and returns 1, though nothing is stored.
    EXPECT_EQ(store.IncrementClearCount(), 1);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    // Six calls produce a single warning line naming the path, so the store warns only the first
    // time.
    EXPECT_EQ(LinesIn(warnings), 1u) << warnings;
    EXPECT_NE(warnings.find(path), std::string::npos) << warnings;
    EXPECT_EQ(fs::status(path).type(), c.kind);
    const auto beside = fs::directory_iterator(fs::path(path).parent_path());
    EXPECT_EQ(std::distance(fs::begin(beside), fs::end(beside)), 1);  // no temporary file left
  }
  // The sparse file keeps its oversized length: refusing it never truncated or rewrote it.
  EXPECT_EQ(fs::file_size(folder / "sparse/registry.ini"), kMaxSettingsFileBytes + 1);
}

TEST(SettingsStore, AReadOnlyFolderKeepsTheSettingsReadAndWarnsOnce) {
  TempFolder folder;
  const std::string path = folder / "registry.ini";
  WriteText(path, "[K\\G]\nDelay=1\n");
  test_support::ReadOnlyFolder read_only(folder.path());
  if (!read_only.ok()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
  SettingsStore store(path);
  store.OpenSettings("K", "G");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(store.ReadSettingInt("Delay", 0), 1);
  // Writes fail here although the file itself still has its write permission.
  EXPECT_FALSE(store.WriteSettingInt("Delay", 0));
  EXPECT_FALSE(store.WriteSettingInt("GMode", 1));
  EXPECT_FALSE(store.WriteSettingText("PlayerName", "x"));
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  // Three refused writes give one warning line saying the settings are not saved; reads still come
  // from the loaded copy and the file is unchanged.
  EXPECT_EQ(LinesIn(warnings), 1u) << warnings;
  EXPECT_NE(warnings.find("not saved"), std::string::npos) << warnings;
  EXPECT_EQ(store.ReadSettingInt("Delay", 0), 1);
  EXPECT_EQ(ReadText(path), "[K\\G]\nDelay=1\n");
}

TEST(SettingsStore, ASymlinkedPrivateFileIsWrittenThroughAndStaysPrivate) {
  TempFolder folder;
  const std::string real = folder / "dotfiles/registry.ini";
  WriteText(real, "[K\\G]\nDelay=1\n");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(folder / "cfg");
  // A relative link into another folder: the write must go to the real file and leave the link a
  // link.
  fs::create_symlink("../dotfiles/registry.ini", folder / "cfg/registry.ini");
  SettingsStore store(folder / "cfg/registry.ini");
  store.OpenSettings("K", "G");
  EXPECT_EQ(store.ReadSettingInt("Delay", 0), 1);
  ASSERT_TRUE(store.WriteSettingInt("Delay", 0));
  EXPECT_TRUE(fs::is_symlink(folder / "cfg/registry.ini"));
  EXPECT_EQ(ReadText(real), "[K\\G]\nDelay=0\n");
  // The target keeps owner-only read and write permissions after the write.
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace tallow
