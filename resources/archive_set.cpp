/*
 * Works out which folder each archive is read from and fills an ArchiveSet with the indexes.
 * Script archives are read only from the game folder, in the fixed format. Every other archive
 * goes through ResolveArchive, which falls back to the CDDir folder only when the family's TWD_
 * count allows it and the file is missing beside the game. A FolderNames resolver, the caller's or
 * one made for the call, finds names in any case.
 */
#include "resources/archive_set.h"

#include <filesystem>

namespace tallow {
namespace {

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// An empty CDDir or the literal "NULL" means there is no second folder.
bool HasSecondFolder(const std::string& cd_dir) { return !cd_dir.empty() && cd_dir != "NULL"; }

// Where the engine reads archive `name` from: the game folder, the CDDir
// folder when `may_use_cd` allows it and the file is missing beside the game,
// or nowhere (empty). Either folder may spell the name in any case.
std::string ResolveArchive(FolderNames& names, const std::string& game_dir, const std::string& cd_dir,
                           const std::string& name, bool may_use_cd) {
  std::string plain = names.Find(game_dir, name);
  // Without CDDir permission, the game-folder path is returned even when the file is missing
  // there, and ReadArchiveIndex then gives Count 0.
  if (!may_use_cd || FileExists(plain)) return plain;
  if (!HasSecondFolder(cd_dir)) return {};
  std::string second = names.Find(cd_dir, name);
  return FileExists(second) ? second : std::string{};
}

}  // namespace

void ArchiveSet::ReadScriptIndexes(const std::string& game_dir, FolderNames& names) {
  data = ReadArchiveIndex(names.Find(game_dir, "qz_data.tlw"), IndexFormat::Fixed);
  data2 = ReadArchiveIndex(names.Find(game_dir, "qz_data2.tlw"), IndexFormat::Fixed);
}

void ArchiveSet::ReadScriptIndexes(const std::string& game_dir) {
  FolderNames names;
  ReadScriptIndexes(game_dir, names);
}

void ArchiveSet::ReadDataIndexes(const std::string& game_dir, const std::string& cd_dir,
                                 const ArchiveFolderRules& rules,
                                 const std::function<bool(const std::string&)>& is_optical) {
  FolderNames names;
  ReadDataIndexes(game_dir, cd_dir, rules, is_optical, names);
}

void ArchiveSet::ReadDataIndexes(const std::string& game_dir, const std::string& cd_dir,
                                 const ArchiveFolderRules& rules,
                                 const std::function<bool(const std::string&)>& is_optical, FolderNames& names) {
  auto read = [&](const std::string& name, bool may_use_cd) {
    return ReadArchiveIndex(ResolveArchive(names, game_dir, cd_dir, name, may_use_cd), IndexFormat::Variable);
  };
  // The optical-drive test is asked once, and only when an Ogg archive could use it.
  int optical = -1;
  auto cd_is_optical = [&] {
    if (optical < 0) optical = (is_optical && HasSecondFolder(cd_dir) && is_optical(cd_dir)) ? 1 : 0;
    return optical == 1;
  };

  static constexpr const char* kGraNames[] = {"qz_gra.tlw", "qz_gra2.tlw", "qz_gra3.tlw"};
  // With twd_gra 2, qz_gra.tlw and qz_gra2.tlw may come from CDDir, but qz_gra3.tlw only from the
  // game folder.
  for (int k = 0; k < 3; ++k) gra[k] = read(kGraNames[k], k < rules.twd_gra);
  first_picture_found_ = FileExists(gra[0].FileName);
  gjp = read("qz_gjp.tlw", rules.twd_gjp != 0);
  for (int k = 0; k < 5; ++k) wav[k] = read("qz_wav" + std::to_string(k + 1) + ".tlw", k < rules.twd_wav);
  // The se archives are numbered from 0, unlike wav and ogg.
  for (int k = 0; k < 3; ++k) se[k] = read("qz_se" + std::to_string(k) + ".tlw", k < rules.twd_se);
  for (int k = 0; k < 3; ++k) {
    const std::string name = "qz_ogg" + std::to_string(k + 1) + ".tlw";
    // cd_is_optical() comes last, so the drive test runs only when the rule allows CDDir and the
    // file is missing beside the game.
    const bool may_use_cd = k < rules.twd_ogg && !FileExists(names.Find(game_dir, name)) && cd_is_optical();
    ogg[k] = read(name, may_use_cd);
  }
  // qz_bgm.tlw may always come from CDDir, with no TWD_ rule.
  bgm = read("qz_bgm.tlw", true);
  anim[0] = read("qz_anim.tlw", rules.twd_anim > 0);
  anim[1] = read("qz_anim2.tlw", rules.twd_anim > 1);
}

}  // namespace tallow
