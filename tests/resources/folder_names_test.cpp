#include "resources/folder_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "resources/game_file_path.h"
#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::TempFolder;
using testing_fixtures::WriteText;

namespace fs = std::filesystem;

// A game folder as a Windows disc leaves it: upper and mixed case, one clash.
void WriteWindowsFolder(const TempFolder& game) {
  for (const char* name : {"QZ_DATA.TLW", "SAVE/SAVE01.DAT", "Panic.bmp", "Movie/OP.AVI", "a.tlw", "A.TLW",
                           "b.TLW", "B.tlw", "映像/Op.Avi"}) {
    WriteText(game / name, "x");
  }
}

TEST(FolderNames, FindsEachComponentInAnyCase) {
  TempFolder game;
  WriteWindowsFolder(game);
  const struct {
    const char* asked;
    const char* found;
  } cases[] = {
      {"qz_data.tlw", "QZ_DATA.TLW"},
      {"save/save01.dat", "SAVE/SAVE01.DAT"},
      {"save/save02.dat", "SAVE/save02.dat"},  // missing: the folder as on disk, the file as asked
      {"panic.bmp", "Panic.bmp"},
      {"movie/op.avi", "Movie/OP.AVI"},
      {"映像/OP.AVI", "映像/Op.Avi"},
      {"a.tlw", "a.tlw"},  // the exact spelling wins over its variant
      {"A.TLW", "A.TLW"},
      {"b.tlw", "B.tlw"},  // no exact spelling: the first in byte order, every time
      {"missing/qz_gra.tlw", "missing/qz_gra.tlw"},
      {"save/./save01.dat", "SAVE/./SAVE01.DAT"},
  };
  FolderNames names;
  for (const auto& c : cases) EXPECT_EQ(names.Find(game.path(), c.asked), game / c.found) << c.asked;
}

TEST(FolderNames, ReportsEachClashOnceAndReadsAFolderOnce) {
  TempFolder game;
  WriteWindowsFolder(game);
  FolderNames names;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    names.Find(game.path(), "a.tlw");
    names.Find(game.path(), "A.TLW");
  }
  names.Find(game.path(), "qz_data.tlw");
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(warnings, "tallow: " + game.path() + ": \"A.TLW\" \"a.tlw\" differ only in case; \"a.tlw\" is used\n");

  // The listing is kept: a file that appears later is seen by a fresh look-up only.
  WriteText(game / "QZ_GRA.TLW", "x");
  EXPECT_EQ(names.Find(game.path(), "qz_gra.tlw"), game / "qz_gra.tlw");
  EXPECT_EQ(names.FindFresh(game.path(), "qz_gra.tlw"), game / "QZ_GRA.TLW");
  EXPECT_EQ(names.Find(game.path(), "qz_gra.tlw"), game / "QZ_GRA.TLW");
}

TEST(FolderNames, TheCurrentFolderWhenNoneIsGiven) {
  TempFolder game;
  WriteWindowsFolder(game);
  const fs::path before = fs::current_path();
  fs::current_path(game.path());
  FolderNames names;
  EXPECT_EQ(names.Find("", "save/save01.dat"), "SAVE/SAVE01.DAT");
  fs::current_path(before);
}

TEST(FolderNames, GameFilesInAnyCaseStayInsideTheFolder) {
  TempFolder root;
  const std::string game = root / "game";
  WriteText(root / "outside.avi", "x");
  WriteText(game + "/MOVIES/OP.AVI", "x");
  fs::create_symlink(root.path(), game + "/Up");
  FolderNames names;
  std::string error;
  EXPECT_EQ(ResolveGameFile(game, "movies\\op.avi", names, error).value_or(error), game + "/MOVIES/OP.AVI");
  EXPECT_FALSE(ResolveGameFile(game, "up\\outside.avi", names, error));
  EXPECT_FALSE(ResolveGameFile(game, "UP\\..\\..\\outside.avi", names, error));
}

}  // namespace
}  // namespace tallow
