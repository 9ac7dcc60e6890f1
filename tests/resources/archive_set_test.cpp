/*
 * These tests cover how ArchiveSet decides, for each named archive, whether its index is read from
 * the game folder, from the CDDir folder, or from nowhere. The decision uses the per-kind TWD_
 * counts in ArchiveFolderRules and a callback that says whether CDDir is an optical drive. Each
 * archive written holds one entry named GAME or CD, so the index that comes back shows which
 * folder it was read from. A missing archive keeps the game-folder path when CDDir was not
 * allowed, and gets an empty name when it was allowed but found in neither folder. Script archives
 * are read only from the game folder, and FolderNames lets names match in any case.
 */
#include "resources/archive_set.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::Bytes;
using testing_fixtures::TempFolder;
using testing_fixtures::WriteVariableArchive;

// Single archives are reached through pointers to members. The array entries point into this
// particular set, so their map is rebuilt on each call; at() throws for a name not listed, which
// fails the test.
const ArchiveIndex& Archive(const ArchiveSet& set, const std::string& name) {
  static const std::map<std::string, const ArchiveIndex ArchiveSet::*> kSingles = {
      {"qz_gjp.tlw", &ArchiveSet::gjp}, {"qz_bgm.tlw", &ArchiveSet::bgm}};
  if (auto it = kSingles.find(name); it != kSingles.end()) return set.*(it->second);
  const std::map<std::string, const ArchiveIndex*> arrays = {
      {"qz_gra.tlw", &set.gra[0]},   {"qz_gra2.tlw", &set.gra[1]},   {"qz_gra3.tlw", &set.gra[2]},
      {"qz_wav1.tlw", &set.wav[0]},  {"qz_wav5.tlw", &set.wav[4]},   {"qz_se0.tlw", &set.se[0]},
      {"qz_se1.tlw", &set.se[1]},    {"qz_ogg1.tlw", &set.ogg[0]},   {"qz_ogg2.tlw", &set.ogg[1]},
      {"qz_ogg3.tlw", &set.ogg[2]},  {"qz_anim.tlw", &set.anim[0]},  {"qz_anim2.tlw", &set.anim[1]}};
  return *arrays.at(name);
}

// Game and Cd mean the archive was read from that folder. GameMissing means FileName is the game
// path but there are no entries. Nowhere means FileName is empty.
enum class Where { Game, Cd, GameMissing, Nowhere };

struct FolderCase {
  const char* label;
  std::vector<std::string> in_game, in_cd;
  ArchiveFolderRules rules;
  // When this is false, the literal string "NULL" is passed as the CD folder.
  bool cd_set;
  // This is the value the optical-drive callback returns.
  bool optical;
  std::vector<std::pair<std::string, Where>> expect;
  bool first_picture_found;
};

// Taken together, the cases show that a count of N allows the first N archives of a kind from
// CDDir. A file beside the game wins. An allowed archive found in neither folder is Nowhere, while
// one not allowed stays GameMissing. Music comes from CDDir regardless of the counts, and Ogg
// archives need an optical CDDir as well as their count.
const FolderCase kCases[] = {
    {"TWD_GRA 2 takes the first two picture archives from CDDir, not the third",
     {}, {"qz_gra.tlw", "qz_gra2.tlw", "qz_gra3.tlw"}, {.twd_gra = 2}, true, false,
     {{"qz_gra.tlw", Where::Cd}, {"qz_gra2.tlw", Where::Cd}, {"qz_gra3.tlw", Where::GameMissing}}, true},
    {"an archive beside the game wins over CDDir",
     {"qz_gra.tlw"}, {"qz_gra.tlw"}, {.twd_gra = 3}, true, false, {{"qz_gra.tlw", Where::Game}}, true},
    {"allowed but in neither folder: found nowhere",
     {}, {}, {.twd_gra = 1}, true, false, {{"qz_gra.tlw", Where::Nowhere}}, false},
    {"not allowed and missing: the plain name stays",
     {}, {"qz_gra.tlw", "qz_gjp.tlw"}, {}, true, false,
     {{"qz_gra.tlw", Where::GameMissing}, {"qz_gjp.tlw", Where::GameMissing}}, false},
    {"music is taken from CDDir whatever the TWD_ values",
     {}, {"qz_bgm.tlw"}, {}, true, false, {{"qz_bgm.tlw", Where::Cd}}, false},
    {"music missing everywhere", {"qz_gra.tlw"}, {}, {}, true, false, {{"qz_bgm.tlw", Where::Nowhere}}, true},
    {"CDDir NULL: an allowed archive missing beside the game is found nowhere",
     {}, {"qz_gra.tlw", "qz_bgm.tlw"}, {.twd_gra = 1}, false, false,
     {{"qz_gra.tlw", Where::Nowhere}, {"qz_bgm.tlw", Where::Nowhere}}, false},
    {"Ogg archives come from CDDir only when it is an optical drive",
     {}, {"qz_ogg1.tlw", "qz_ogg2.tlw"}, {.twd_ogg = 3}, true, false,
     {{"qz_ogg1.tlw", Where::GameMissing}, {"qz_ogg2.tlw", Where::GameMissing}}, false},
    {"Ogg archives from an optical CDDir, up to TWD_OGG",
     {}, {"qz_ogg1.tlw", "qz_ogg2.tlw"}, {.twd_ogg = 1}, true, true,
     {{"qz_ogg1.tlw", Where::Cd}, {"qz_ogg2.tlw", Where::GameMissing}}, false},
    {"optical, allowed, in neither folder", {}, {}, {.twd_ogg = 3}, true, true,
     {{"qz_ogg3.tlw", Where::Nowhere}}, false},
    {"sounds, effects, JPEG pictures and animations follow their counts",
     {}, {"qz_wav1.tlw", "qz_wav5.tlw", "qz_se0.tlw", "qz_se1.tlw", "qz_gjp.tlw", "qz_anim.tlw", "qz_anim2.tlw"},
     {.twd_gjp = 1, .twd_wav = 5, .twd_se = 1, .twd_anim = 1}, true, false,
     {{"qz_wav1.tlw", Where::Cd}, {"qz_wav5.tlw", Where::Cd}, {"qz_se0.tlw", Where::Cd},
      {"qz_se1.tlw", Where::GameMissing}, {"qz_gjp.tlw", Where::Cd}, {"qz_anim.tlw", Where::Cd},
      {"qz_anim2.tlw", Where::GameMissing}},
     false},
    {"TWD_ANIM 2 allows both animation archives",
     {}, {"qz_anim.tlw", "qz_anim2.tlw"}, {.twd_anim = 2}, true, false,
     {{"qz_anim.tlw", Where::Cd}, {"qz_anim2.tlw", Where::Cd}}, false},
};

TEST(ArchiveSet, ResolvesEachArchiveByItsCdDirRule) {
  for (const FolderCase& c : kCases) {
    TempFolder root;
    const std::string game = root / "game";
    const std::string cd = root / "cd";
    // Each file holds one entry named after its folder, so the test can tell where it was read from.
    for (const std::string& name : c.in_game) WriteVariableArchive(game + "/" + name, {{"GAME", Bytes("g")}});
    for (const std::string& name : c.in_cd) WriteVariableArchive(cd + "/" + name, {{"CD", Bytes("c")}});
    // The game folder exists in every case, even when no archive is written there; the cd folder
    // exists only if something was written into it.
    std::filesystem::create_directories(game);

    int optical_queries = 0;
    ArchiveSet set;
    // The callback must be asked only about the CD folder, and the case's optical flag is its
    // answer.
    set.ReadDataIndexes(game, c.cd_set ? cd : "NULL", c.rules, [&](const std::string& folder) {
      ++optical_queries;
      EXPECT_EQ(folder, cd);
      return c.optical;
    });

    // However many Ogg archives are resolved, the optical question is asked at most once.
    EXPECT_LE(optical_queries, 1) << c.label;
    EXPECT_EQ(set.FirstPictureArchiveFound(), c.first_picture_found) << c.label;
    for (const auto& [name, where] : c.expect) {
      const ArchiveIndex& index = Archive(set, name);
      switch (where) {
        case Where::Game:
          EXPECT_EQ(index.FileName, game + "/" + name) << c.label << " " << name;
          EXPECT_EQ(index.FindEntry("GAME"), 0) << c.label << " " << name;
          break;
        case Where::Cd:
          EXPECT_EQ(index.FileName, cd + "/" + name) << c.label << " " << name;
          EXPECT_EQ(index.FindEntry("CD"), 0) << c.label << " " << name;
          break;
        case Where::GameMissing:
          EXPECT_EQ(index.FileName, game + "/" + name) << c.label << " " << name;
          EXPECT_EQ(index.Count, 0) << c.label << " " << name;
          break;
        case Where::Nowhere:
          // An empty FileName is what tells an allowed-but-absent archive apart from GameMissing.
          EXPECT_EQ(index.FileName, "") << c.label << " " << name;
          EXPECT_EQ(index.Count, 0) << c.label << " " << name;
          break;
      }
    }
  }
}

TEST(ArchiveSet, ScriptArchivesComeOnlyFromTheGameFolder) {
  TempFolder root;
  testing_fixtures::WriteFixedArchive(root / "qz_data.tlw", {{"main", Bytes("x")}});
  ArchiveSet set;
  set.ReadScriptIndexes(root.path());
  // qz_data.tlw, written in the fixed format, is read as script data.
  EXPECT_EQ(set.data.Count, 1);
  EXPECT_EQ(set.data.FileName, root / "qz_data.tlw");
  // data2 is read from the same folder; its absence leaves an empty index.
  EXPECT_EQ(set.data2.Count, 0);  // optional: missing is fine
}

TEST(ArchiveSet, ArchivesOfAWindowsFolderAreFoundInAnyCase) {
  TempFolder root;
  const std::string game = root / "game";
  const std::string cd = root / "cd";
  testing_fixtures::WriteFixedArchive(game + "/QZ_DATA.TLW", {{"main", Bytes("x")}});
  WriteVariableArchive(game + "/QZ_GRA.TLW", {{"GAME", Bytes("g")}});
  WriteVariableArchive(game + "/Qz_Bgm.Tlw", {{"GAME", Bytes("g")}});
  WriteVariableArchive(cd + "/QZ_GRA2.TLW", {{"CD", Bytes("c")}});
  FolderNames names;
  ArchiveSet set;
  set.ReadScriptIndexes(game, names);
  // FolderNames is passed to both reads so that upper-case and mixed-case files are matched; the
  // optical callback here is an empty function.
  set.ReadDataIndexes(game, cd, {.twd_gra = 2}, {}, names);
  EXPECT_EQ(set.data.FileName, game + "/QZ_DATA.TLW");
  EXPECT_EQ(set.data.Count, 1);
  EXPECT_TRUE(set.FirstPictureArchiveFound());
  EXPECT_EQ(set.gra[0].FindEntry("GAME"), 0);
  EXPECT_EQ(set.gra[1].FileName, cd + "/QZ_GRA2.TLW");
  EXPECT_EQ(set.gra[1].FindEntry("CD"), 0);
  EXPECT_EQ(set.bgm.FileName, game + "/Qz_Bgm.Tlw");
  // The missing third picture archive keeps its lower-case name under the game folder.
  EXPECT_EQ(set.gra[2].FileName, game + "/qz_gra3.tlw");  // missing: the name as written today
}

}  // namespace
}  // namespace tallow
