#include "screens/save_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/screens/save_fixtures.h"
#include "tests/support/test_files.h"

namespace tallow {
namespace {

using save_fixtures::Encode;
using save_fixtures::FullSlot;
using save_fixtures::PokeWord;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(SaveFiles, PathsFollowTheFolder) {
  const SaveFiles files("/games/demo/");
  EXPECT_EQ(files.Folder(), "/games/demo");
  EXPECT_EQ(files.SlotPath(1), "/games/demo/save/save01.dat");
  EXPECT_EQ(files.SlotPath(99), "/games/demo/save/save99.dat");
  EXPECT_EQ(files.GlobalDataPath(), "/games/demo/save0.dat");
  EXPECT_EQ(files.RecollectionPath(), "/games/demo/kaiso.dat");
}

TEST(SaveFiles, SlotWriteReadHeaderThumbnailAndDelete) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  auto slot = FullSlot(3);
  slot->description = MakeSaveDescription({2025, 1, 2, 3, 4, 5}, "Title", false);
  slot->comment = MakeCommentField("note");
  const std::vector<uint8_t> image = Encode(*slot);

  EXPECT_FALSE(files.SlotExists(12));
  ASSERT_TRUE(files.WriteSlot(12, image));  // creates save/
  EXPECT_TRUE(files.SlotExists(12));
  std::vector<uint8_t> read;
  std::string error;
  ASSERT_TRUE(files.ReadSlot(12, read, error)) << error;
  EXPECT_EQ(read, image);

  SaveHeaderText header;
  ASSERT_TRUE(files.ReadSlotHeader(12, header));
  EXPECT_EQ(header.time, "2025/01/02 03:04:05");
  EXPECT_EQ(header.details, " Title");
  EXPECT_EQ(header.comment, "note");
  std::array<uint8_t, kThumbnailBytes> thumbnail{};
  ASSERT_TRUE(files.ReadSlotThumbnail(12, thumbnail));
  EXPECT_EQ(thumbnail, slot->thumbnail);

  EXPECT_TRUE(files.DeleteSlot(12));
  EXPECT_FALSE(files.SlotExists(12));
  EXPECT_TRUE(files.DeleteSlot(12)) << "a missing slot is already deleted";
  EXPECT_EQ(FilesIn(folder / "save"), std::vector<std::string>{});
}

TEST(SaveFiles, ReadSlotRefusesAnythingButAWholeRegularFile) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  const std::vector<uint8_t> image = Encode(*FullSlot());
  std::vector<uint8_t> shorter(image.begin(), image.end() - 1);
  std::vector<uint8_t> longer = image;
  longer.resize(image.size() * 4);
  WriteBytes(files.SlotPath(2), shorter);
  WriteBytes(files.SlotPath(3), longer);
  fs::create_directories(files.SlotPath(4));
  ASSERT_EQ(mkfifo(files.SlotPath(5).c_str(), 0600), 0);  // opening it for reading must not hang

  const struct {
    int slot;
    const char* reason;
  } cases[] = {
      {1, "does not exist"},  {2, "220737 bytes instead of 220738"}, {3, "882952 bytes"},
      {4, "not a regular file"}, {5, "not a regular file"},         {0, "no such slot"},
      {100, "no such slot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    std::vector<uint8_t> read = {1, 2, 3};
    std::string error;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(files.ReadSlot(c.slot, read, error));
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(read.empty()) << "no partial contents are handed back";
    EXPECT_EQ(warning.rfind("tallow: ", 0), 0u) << warning;
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    if (c.slot >= 1 && c.slot <= 99) {
      EXPECT_NE(warning.find(files.SlotPath(c.slot)), std::string::npos) << warning;
    }

    SaveHeaderText header;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(files.ReadSlotHeader(c.slot, header));
    ::testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(files.SlotExists(4)) << "a folder is not a save";
}

TEST(SaveFiles, ListReadsAreQuietForMissingSlotsOnly) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  std::array<uint8_t, kThumbnailBytes> thumbnail{};
  SaveHeaderText header;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.ReadSlotHeader(7, header));
  EXPECT_FALSE(files.ReadSlotThumbnail(7, thumbnail));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  WriteBytes(files.SlotPath(7), std::vector<uint8_t>(kSaveHeaderBytes, 'x'));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.ReadSlotHeader(7, header));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("save07.dat: the file holds 128 bytes"), std::string::npos);
}

TEST(SaveFiles, WriteSlotRefusesWrongSizesAndSlots) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  const std::vector<uint8_t> image = Encode(*FullSlot());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.WriteSlot(1, std::span<const uint8_t>(image).first(kSlotFileBytes - 1)));
  EXPECT_FALSE(files.WriteSlot(0, image));
  EXPECT_FALSE(files.WriteSlot(100, image));
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("refusing to write 220737 bytes"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("slot 100 is outside 1..99"), std::string::npos) << warnings;
  EXPECT_FALSE(fs::exists(folder / "save/save01.dat"));
}

TEST(SaveFiles, CommentPatchesOnlyTheHeaderOfAGoodSlot) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  const std::vector<uint8_t> image = Encode(*FullSlot());
  ASSERT_TRUE(files.WriteSlot(8, image));
  std::string sixteen_wide;
  for (int i = 0; i < 16; ++i) sixteen_wide += "\x82\xa0";
  ASSERT_TRUE(files.WriteSlotComment(8, sixteen_wide));

  std::vector<uint8_t> expected = image;
  const auto field = MakeCommentField(sixteen_wide);
  std::copy(field.begin(), field.end(), expected.begin() + kSaveCommentOffset);
  EXPECT_EQ(ReadBytes(files.SlotPath(8)), expected);
  SaveHeaderText header;
  ASSERT_TRUE(files.ReadSlotHeader(8, header));
  EXPECT_EQ(header.comment, sixteen_wide.substr(0, 30));

  // A missing slot is not created; a damaged one is not touched.
  std::vector<uint8_t> damaged = image;
  PokeWord(damaged, snapshot_word::kCallDepth, 10);
  WriteBytes(files.SlotPath(9), damaged);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.WriteSlotComment(10, "x"));
  EXPECT_FALSE(files.WriteSlotComment(9, "x"));
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("call depth 10"), std::string::npos) << warnings;
  EXPECT_FALSE(fs::exists(files.SlotPath(10)));
  EXPECT_EQ(ReadBytes(files.SlotPath(9)), damaged);
}

TEST(SaveFiles, GlobalDataMissingDamagedAndKeptAside) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  auto data = std::make_unique<GlobalData>();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(files.ReadGlobalData(*data), SaveFileState::Missing);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a first start is not an error";

  data->read_marks[100] = 0x5A;
  SetSpriteShowCount(*data, 31);
  ASSERT_TRUE(files.WriteGlobalData(*data));
  auto read = std::make_unique<GlobalData>();
  ASSERT_EQ(files.ReadGlobalData(*read), SaveFileState::Ok);
  EXPECT_EQ(read->read_marks[100], 0x5A);
  EXPECT_EQ(SpriteShowCount(*read), 31);

  // A short file and a file whose contents no longer match their check.
  const std::vector<uint8_t> good = ReadBytes(files.GlobalDataPath());
  std::vector<uint8_t> flipped = good;
  flipped[2000] ^= 1;
  const std::vector<std::vector<uint8_t>> damaged = {std::vector<uint8_t>(good.begin(), good.begin() + 640), flipped};
  for (const auto& bytes : damaged) {
    WriteBytes(files.GlobalDataPath(), bytes);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(files.ReadGlobalData(*read), SaveFileState::Damaged);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("tallow: " + files.GlobalDataPath() + ": "), std::string::npos) << warning;
    // Kept aside whole, replacing the one kept before.
    ASSERT_TRUE(files.KeepDamagedGlobalData());
    EXPECT_FALSE(fs::exists(files.GlobalDataPath()));
    EXPECT_EQ(ReadBytes(files.GlobalDataPath() + ".bad"), bytes);
  }
  EXPECT_EQ(read->read_marks[100], 0x5A) << "a damaged file never reaches memory";
}

TEST(SaveFiles, RecollectionMissingWrittenAndDamaged) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  auto data = std::make_unique<RecollectionData>();
  EXPECT_EQ(files.ReadRecollection(*data), SaveFileState::Missing);
  data->slots[2][3] = 17;
  ASSERT_TRUE(files.WriteRecollection(*data));
  EXPECT_EQ(fs::file_size(files.RecollectionPath()), kRecollectionBytes);
  auto read = std::make_unique<RecollectionData>();
  ASSERT_EQ(files.ReadRecollection(*read), SaveFileState::Ok);
  EXPECT_EQ(read->slots[2][3], 17);
  WriteBytes(files.RecollectionPath(), std::vector<uint8_t>(2000));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(files.ReadRecollection(*read), SaveFileState::Damaged);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("kaiso.dat: the file holds 2000 bytes"), std::string::npos);
}

TEST(SaveFolder, ChoosesOptionThenGameFolderThenDataHome) {
  TempFolder root;
  const std::string game = root / "game";
  fs::create_directories(game);
  const std::string xdg = root / "xdg";
  const std::string home = root / "home";
  // What the fake permission check refuses; the files must exist to count.
  std::set<std::string> denied;
  SaveFolderEnvironment env{xdg, home, [&](const std::string& path) { return denied.count(path) == 0; }};

  const struct {
    const char* name;
    std::string option;
    std::string xdg_data_home;
    std::string deny;
    std::string id;
    std::string expected;
  } cases[] = {
      {"option wins", root / "chosen/deep", xdg, "", "demo", root / "chosen/deep"},
      {"writable game folder", "", xdg, "", "demo", game},
      {"game folder read-only", "", xdg, game, "demo", xdg + "/tallow/demo"},
      {"save folder read-only", "", xdg, game + "/save", "demo", xdg + "/tallow/demo"},
      {"save0.dat read-only", "", xdg, game + "/save0.dat", "demo", xdg + "/tallow/demo"},
      {"kaiso.dat read-only", "", xdg, game + "/kaiso.dat", "demo", xdg + "/tallow/demo"},
      {"no XDG_DATA_HOME", "", "", game, "demo", home + "/.local/share/tallow/demo"},
      {"relative XDG_DATA_HOME", "", "rel/data", game, "demo", home + "/.local/share/tallow/demo"},
      {"game id made one name", "", xdg, game, "a/b", xdg + "/tallow/a_b"},
  };
  fs::create_directories(game + "/save");
  WriteBytes(game + "/save0.dat", {0});
  WriteBytes(game + "/kaiso.dat", {0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    denied = {c.deny};
    env.xdg_data_home = c.xdg_data_home;
    EXPECT_EQ(ChooseSaveFolder(c.option, game + "/", c.id, env), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected)) << "the chosen folder is created";
  }
  // Nowhere else to go: the game folder, with a warning.
  env.xdg_data_home.clear();
  env.home.clear();
  denied = {game};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ChooseSaveFolder("", game, "demo", env), game);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("not writable"), std::string::npos);
}

TEST(SaveFolder, RealPermissionCheckTakesAWritableGameFolder) {
  TempFolder root;
  const std::string game = root / "game";
  fs::create_directories(game);
  SaveFolderEnvironment env{root / "xdg", root / "home", {}};
  EXPECT_EQ(ChooseSaveFolder("", game, "demo", env), game);
  if (geteuid() == 0) GTEST_SKIP() << "root passes every access check";
  chmod(game.c_str(), 0555);
  const std::string chosen = ChooseSaveFolder("", game, "demo", env);
  chmod(game.c_str(), 0755);
  EXPECT_EQ(chosen, root / "xdg/tallow/demo");
}

}  // namespace
}  // namespace tallow
