/*
 * Tests for SaveFiles and ChooseSaveFolder, all run against a TempFolder. Slot images come from
 * the save_fixtures Encode and FullSlot helpers, and the files are then checked byte for byte with
 * ReadBytes and WriteBytes. Many tests capture stderr to check that a warning names the path,
 * gives its reason and takes one line, or that a quiet case prints nothing. The tests cover path
 * layout, slot and header reads, comment patching, and the global and recollection files. They
 * also cover damaged files being kept aside, symbolic links never being written through, cleanup
 * of ended writers' temporaries, and the choice of folder.
 */
#include "screens/save_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "resources/kept_copy.h"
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

// Left unsorted: every use below compares with an empty or one-name list or only counts the names,
// so order never matters.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// The trailing slash is dropped. Slots get two-digit names under save/, while the global and
// recollection files sit at the top of the folder.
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
  // The date parts {2025, 1, 2, 3, 4, 5} are expected back as "2025/01/02 03:04:05", and the title
  // as " Title" with a leading blank.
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
  ASSERT_EQ(files.ReadSlotHeader(12, header), SaveFileState::Ok);
  EXPECT_EQ(header.time, "2025/01/02 03:04:05");
  EXPECT_EQ(header.details, " Title");
  EXPECT_EQ(header.comment, "note");
  std::array<uint8_t, kThumbnailBytes> thumbnail{};
  ASSERT_TRUE(files.ReadSlotThumbnail(12, thumbnail));
  EXPECT_EQ(thumbnail, slot->thumbnail);

  EXPECT_TRUE(files.DeleteSlot(12));
  EXPECT_FALSE(files.SlotExists(12));
  // DeleteSlot reports success when the file is already gone, so deleting twice is not an error.
  EXPECT_TRUE(files.DeleteSlot(12)) << "a missing slot is already deleted";
  EXPECT_EQ(FilesIn(folder / "save"), std::vector<std::string>{});
}

TEST(SaveFiles, ReadSlotRefusesAnythingButAWholeRegularFile) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  const std::vector<uint8_t> image = Encode(*FullSlot());
  // The image length is kSlotFileBytes, 220738 by the expected reasons; one byte less or four
  // times as many (882952) must both count as damaged.
  std::vector<uint8_t> shorter(image.begin(), image.end() - 1);
  std::vector<uint8_t> longer = image;
  longer.resize(image.size() * 4);
  WriteBytes(files.SlotPath(2), shorter);
  WriteBytes(files.SlotPath(3), longer);
  fs::create_directories(files.SlotPath(4));
  // A FIFO in the slot's place would block a plain open for reading until a writer appeared, so
  // ReadSlot must refuse it without waiting.
  ASSERT_EQ(mkfifo(files.SlotPath(5).c_str(), 0600), 0);  // opening it for reading must not hang
  WriteBytes(folder / "elsewhere.dat", image);
  fs::create_symlink(folder / "elsewhere.dat", files.SlotPath(6));  // a good save, but not followed

  const struct {
    int slot;
    const char* reason;
    SaveFileState state;
  } cases[] = {
      {1, "does not exist", SaveFileState::Missing},
      {2, "220737 bytes instead of 220738", SaveFileState::Damaged},
      {3, "882952 bytes", SaveFileState::Damaged},
      {4, "not a regular file", SaveFileState::Damaged},
      {5, "not a regular file", SaveFileState::Damaged},
      {6, "a symbolic link", SaveFileState::Damaged},
      {0, "no such slot", SaveFileState::Missing},
      {100, "no such slot", SaveFileState::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // Prefilled so the check below proves that a failed read empties the output rather than
    // leaving old bytes.
    std::vector<uint8_t> read = {1, 2, 3};
    std::string error;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(files.ReadSlot(c.slot, read, error));
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(read.empty()) << "no partial contents are handed back";
    // Each failure gives exactly one warning line starting with "tallow: ". Only real slot numbers
    // 1..99 have a path to name in it.
    EXPECT_EQ(warning.rfind("tallow: ", 0), 0u) << warning;
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    if (c.slot >= 1 && c.slot <= 99) {
      EXPECT_NE(warning.find(files.SlotPath(c.slot)), std::string::npos) << warning;
    }

    SaveHeaderText header;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(files.ReadSlotHeader(c.slot, header), c.state) << "the list shows a damaged slot as damaged";
    ::testing::internal::GetCapturedStderr();
    // Anything in a slot's place is there for a load, which then refuses it.
    EXPECT_EQ(files.SlotExists(c.slot), c.state == SaveFileState::Damaged);
  }
}

// Only a missing slot is read quietly. A file of kSaveHeaderBytes (128) bytes holds a whole header
// but not a whole slot, so it is damaged and the warning gives its size.
TEST(SaveFiles, ListReadsAreQuietForMissingSlotsOnly) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  std::array<uint8_t, kThumbnailBytes> thumbnail{};
  SaveHeaderText header;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(files.ReadSlotHeader(7, header), SaveFileState::Missing);
  EXPECT_FALSE(files.ReadSlotThumbnail(7, thumbnail));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  WriteBytes(files.SlotPath(7), std::vector<uint8_t>(kSaveHeaderBytes, 'x'));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(files.ReadSlotHeader(7, header), SaveFileState::Damaged);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("save07.dat: the file holds 128 bytes"), std::string::npos);
}

TEST(SaveFiles, WriteSlotRefusesWrongSizesAndSlots) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  const std::vector<uint8_t> image = Encode(*FullSlot());
  ::testing::internal::CaptureStderr();
  // One byte short is refused before anything is written, as are slots 0 and 100; the last check
  // shows no save01.dat was created.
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
  // Sixteen two-byte characters make 32 bytes. The header read back below keeps only the first 30,
  // so the comment field is cut at 30 bytes.
  for (int i = 0; i < 16; ++i) sixteen_wide += "\x82\xa0";
  ASSERT_TRUE(files.WriteSlotComment(8, sixteen_wide));

  std::vector<uint8_t> expected = image;
  const auto field = MakeCommentField(sixteen_wide);
  std::copy(field.begin(), field.end(), expected.begin() + kSaveCommentOffset);
  // The whole file must equal the original image with only the comment field replaced at
  // kSaveCommentOffset.
  EXPECT_EQ(ReadBytes(files.SlotPath(8)), expected);
  SaveHeaderText header;
  ASSERT_EQ(files.ReadSlotHeader(8, header), SaveFileState::Ok);
  EXPECT_EQ(header.comment, sixteen_wide.substr(0, 30));

  // A missing slot is not created; a damaged one is not touched.
  std::vector<uint8_t> damaged = image;
  // A call depth of 10 makes an image of the right size that still fails its checks; the warning
  // is expected to name that depth.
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
  // With no file yet, Missing is returned with no warning.
  EXPECT_EQ(files.ReadGlobalData(*data), SaveFileState::Missing);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a first start is not an error";

  data->read_marks[100] = 0x5A;
  SetSpriteShowCount(*data, 31);
  ASSERT_TRUE(files.WriteGlobalData(*data));
  auto read = std::make_unique<GlobalData>();
  ASSERT_EQ(files.ReadGlobalData(*read), SaveFileState::Ok);
  EXPECT_EQ(read->read_marks[100], 0x5A);
  EXPECT_EQ(SpriteShowCount(*read), 31);
  // Overwriting a file that read as Ok keeps no copy of it.
  EXPECT_TRUE(KeptCopyNames(folder.path(), "save0.dat").empty()) << "a good file is replaced without a copy";

  // A short file and a file whose contents no longer match their check.
  const std::vector<uint8_t> good = ReadBytes(files.GlobalDataPath());
  std::vector<uint8_t> flipped = good;
  // One bit flipped in byte 2000 keeps the size but breaks the check. The 640-byte prefix below is
  // the short case.
  flipped[2000] ^= 1;
  const std::vector<std::vector<uint8_t>> damaged = {std::vector<uint8_t>(good.begin(), good.begin() + 640), flipped};
  for (size_t i = 0; i < damaged.size(); ++i) {
    WriteBytes(files.GlobalDataPath(), damaged[i]);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(files.ReadGlobalData(*read), SaveFileState::Damaged);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("tallow: " + files.GlobalDataPath() + ": "), std::string::npos) << warning;
    // Rewriting it keeps the damaged file aside whole, beside the copies kept before.
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(files.WriteGlobalData(*data));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("kept as"), std::string::npos);
    const std::vector<std::string> kept = KeptCopyNames(folder.path(), "save0.dat");
    // Each rewrite adds one kept copy beside the earlier ones, holding the damaged bytes
    // unchanged. The new file equals the first good file because data has not changed.
    ASSERT_EQ(kept.size(), i + 1);
    EXPECT_EQ(ReadBytes(folder / kept.back()), damaged[i]);
    EXPECT_EQ(ReadBytes(files.GlobalDataPath()), good);
  }
  // The damaged reads must not have changed read, which still holds the values from the good read.
  EXPECT_EQ(read->read_marks[100], 0x5A) << "a damaged file never reaches memory";
}

TEST(SaveFiles, RecollectionMissingWrittenDamagedAndKeptAside) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  auto data = std::make_unique<RecollectionData>();
  EXPECT_EQ(files.ReadRecollection(*data), SaveFileState::Missing);
  data->slots[2][3] = 17;
  ASSERT_TRUE(files.WriteRecollection(*data));
  // The file is exactly kRecollectionBytes, which is 2640 by the 2641 expected in the warning
  // below.
  EXPECT_EQ(fs::file_size(files.RecollectionPath()), kRecollectionBytes);
  auto read = std::make_unique<RecollectionData>();
  ASSERT_EQ(files.ReadRecollection(*read), SaveFileState::Ok);
  EXPECT_EQ(read->slots[2][3], 17);
  // One byte too many: the records are all still in it, so it is kept.
  std::vector<uint8_t> longer = ReadBytes(files.RecollectionPath());
  longer.push_back(0);
  WriteBytes(files.RecollectionPath(), longer);
  ::testing::internal::CaptureStderr();
  // Even one extra byte makes the file Damaged.
  EXPECT_EQ(files.ReadRecollection(*read), SaveFileState::Damaged);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("kaiso.dat: the file holds 2641 bytes"), std::string::npos);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(files.WriteRecollection(RecollectionData{}));
  ::testing::internal::GetCapturedStderr();
  const std::vector<std::string> kept = KeptCopyNames(folder.path(), "kaiso.dat");
  ASSERT_EQ(kept.size(), 1u);
  // The next write keeps that 2641-byte file aside whole.
  EXPECT_EQ(ReadBytes(folder / kept[0]), longer);
}

// Links planted in a save folder that came from elsewhere: no save, start or
// comment writes through them, and the files they lead to stay byte for byte.
TEST(SaveFiles, PlantedLinksAreKeptAsideNeverWrittenThrough) {
  TempFolder folder;
  const std::string game = folder / "game";
  const SaveFiles files(game);
  const std::vector<uint8_t> bashrc(300, 'b');
  WriteBytes(folder / "bashrc", bashrc);
  fs::create_directories(game + "/save");
  // All three save files start as links to one outside file, which the writes below must not
  // change.
  fs::create_symlink(folder / "bashrc", files.SlotPath(1));
  fs::create_symlink(folder / "bashrc", files.GlobalDataPath());
  fs::create_symlink(folder / "bashrc", files.RecollectionPath());

  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(files.WriteSlot(1, Encode(*FullSlot())));
  ASSERT_TRUE(files.WriteGlobalData(GlobalData{}));
  ASSERT_TRUE(files.WriteRecollection(RecollectionData{}));
  EXPECT_TRUE(files.WriteSlotComment(1, "note"));
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("a symbolic link"), std::string::npos) << warnings;
  EXPECT_EQ(ReadBytes(folder / "bashrc"), bashrc);
  for (const std::string& path : {files.SlotPath(1), files.GlobalDataPath(), files.RecollectionPath()}) {
    SCOPED_TRACE(path);
    // symlink_status does not follow links, so this checks that a regular file now stands at the
    // path itself.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    const fs::path file(path);
    const std::vector<std::string> kept = KeptCopyNames(file.parent_path().string(), file.filename().string());
    ASSERT_EQ(kept.size(), 1u);
    // The kept copy is the link itself, still pointing at the outside file, not a copy of that
    // file's contents.
    EXPECT_EQ(fs::read_symlink(file.parent_path() / kept[0]), folder / "bashrc") << "the link itself is kept";
  }

  // "save/" itself a link to another folder: no slot is written or deleted through it.
  const SaveFiles other(folder / "other");
  fs::create_directories(folder / "other");
  WriteBytes(folder / "elsewhere/save02.dat", bashrc);
  // Here save/ is itself a link to another folder. A slot write and a delete must both fail, and
  // the folder behind it keeps its one file unchanged.
  fs::create_symlink(folder / "elsewhere", folder / "other/save");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(other.WriteSlot(1, Encode(*FullSlot())));
  EXPECT_FALSE(other.DeleteSlot(2));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("other/save: a symbolic link"), std::string::npos);
  EXPECT_EQ(FilesIn(folder / "elsewhere"), std::vector<std::string>{"save02.dat"});
  EXPECT_EQ(ReadBytes(folder / "elsewhere/save02.dat"), bashrc);
}

// A save over a slot whose file does not load keeps that file first.
TEST(SaveFiles, SavingOverADamagedSlotKeepsItAside) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  const std::vector<uint8_t> good = Encode(*FullSlot(1));
  std::vector<uint8_t> bad_depth = good;
  PokeWord(bad_depth, snapshot_word::kCallDepth, 10);
  // The first damaged image is one byte short; the second has the right size but a call depth of
  // 10.
  const std::vector<std::vector<uint8_t>> damaged = {std::vector<uint8_t>(good.begin(), good.end() - 1), bad_depth};
  for (const auto& bytes : damaged) {
    WriteBytes(files.SlotPath(4), bytes);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(files.WriteSlot(4, good));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(files.SlotPath(4)), good);
  }
  const std::vector<std::string> kept = KeptCopyNames(folder / "save", "save04.dat");
  ASSERT_EQ(kept.size(), 2u);
  // The test expects KeptCopyNames to list the copies in the order they were kept.
  EXPECT_EQ(ReadBytes(folder / "save/" + kept[0]), damaged[0]);
  EXPECT_EQ(ReadBytes(folder / "save/" + kept[1]), damaged[1]);
  ASSERT_TRUE(files.WriteSlot(4, Encode(*FullSlot(2))));
  // Saving over a slot that reads as good adds no copy, so the count stays 2.
  EXPECT_EQ(KeptCopyNames(folder / "save", "save04.dat").size(), 2u) << "a good save is replaced without a copy";
}

TEST(SaveFiles, TemporariesOfEndedSavesAreRemovedAndNothingElse) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  // The child exits at once and is reaped, so its pid names a process that has ended, and
  // temporaries carrying it count as stale.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  // Temporaries are named as the target path plus ".tmp-", the writer's pid, "-" and a counter.
  const std::string ended = ".tmp-" + std::to_string(child) + "-0";
  for (const char* name : {"save0.dat", "kaiso.dat", "save/save07.dat", "save/save99.dat"}) {
    WriteBytes(folder / (name + ended), std::vector<uint8_t>(100));
  }
  // These temporaries belong to names that are not save files: an unrelated file, save7.dat with
  // one digit, and a kept copy. They must all survive.
  for (const char* name : {"qz_data.tlw", "save/notes.txt", "save/save7.dat", "save0.dat.bad-20250101-000000"}) {
    WriteBytes(folder / (name + ended), std::vector<uint8_t>(100));
  }
  files.RemoveStaleTemporaries();
  // At the top remain save/ and two temporaries; in save/ remain those of notes.txt and save7.dat.
  EXPECT_EQ(FilesIn(folder.path()).size(), 3u);  // "save", and the temporaries of qz_data.tlw and the kept copy
  EXPECT_EQ(FilesIn(folder / "save").size(), 2u);
  EXPECT_FALSE(fs::exists(folder / ("save0.dat" + ended)));
  EXPECT_FALSE(fs::exists(folder / ("save/save07.dat" + ended)));
}

TEST(SaveFolder, ChoosesOptionThenGameFolderThenDataHome) {
  TempFolder root;
  const std::string game = root / "game";
  fs::create_directories(game);
  const std::string xdg = root / "xdg";
  const std::string home = root / "home";
  // What the fake permission check refuses; the files must exist to count.
  std::set<std::string> denied;
  // A path counts as writable only if it is absent from denied. The game folder's save folder and
  // files are created below so a denial of them has something to apply to.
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
    // The game folder is passed with a trailing slash, but each expected result has none.
    EXPECT_EQ(ChooseSaveFolder(c.option, game + "/", c.id, env), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected)) << "the chosen folder is created";
  }
  // Nowhere else to go: the game folder, with a warning.
  env.xdg_data_home.clear();
  env.home.clear();
  denied = {game};
  ::testing::internal::CaptureStderr();
  // With no usable XDG_DATA_HOME or home, the denied game folder is still chosen, and the warning
  // says it is not writable.
  EXPECT_EQ(ChooseSaveFolder("", game, "demo", env), game);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("not writable"), std::string::npos);
}

TEST(SaveFolder, RealPermissionCheckTakesAWritableGameFolder) {
  TempFolder root;
  const std::string game = root / "game";
  fs::create_directories(game);
  // An empty permission function makes ChooseSaveFolder use the real access check.
  SaveFolderEnvironment env{root / "xdg", root / "home", {}};
  // This first call runs before the root skip, so it is checked under every user.
  EXPECT_EQ(ChooseSaveFolder("", game, "demo", env), game);
  if (geteuid() == 0) GTEST_SKIP() << "root passes every access check";
  // Mode 0555 makes the folder read-only, so the choice moves to XDG_DATA_HOME. The mode is
  // restored straight after the call so the folder is writable again whatever the result.
  chmod(game.c_str(), 0555);
  const std::string chosen = ChooseSaveFolder("", game, "demo", env);
  chmod(game.c_str(), 0755);
  EXPECT_EQ(chosen, root / "xdg/tallow/demo");
}

}  // namespace
}  // namespace tallow
