// Every archive of a game with the rules that let some of them come from the
// second data folder (the CDDir setting) when they are missing beside the game.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "resources/archive_index.h"
#include "resources/folder_names.h"

namespace tallow {

/// How many archives of each family may come from the CDDir folder (the game
/// definition's TWD_ values; 0 = none).
struct ArchiveFolderRules {
  int32_t twd_gra = 0, twd_gjp = 0, twd_wav = 0, twd_ogg = 0, twd_se = 0, twd_anim = 0;
};

class ArchiveSet {
 public:
  ArchiveIndex data, data2;              ///< qz_data.tlw, qz_data2.tlw (fixed format, never from CDDir)
  std::array<ArchiveIndex, 3> gra;       ///< qz_gra.tlw, qz_gra2.tlw, qz_gra3.tlw
  ArchiveIndex gjp;                      ///< qz_gjp.tlw
  std::array<ArchiveIndex, 5> wav;       ///< qz_wav1..5
  std::array<ArchiveIndex, 3> se;        ///< qz_se0..2
  std::array<ArchiveIndex, 3> ogg;       ///< qz_ogg1..3
  ArchiveIndex bgm;                      ///< qz_bgm.tlw
  std::array<ArchiveIndex, 2> anim;      ///< qz_anim.tlw, qz_anim2.tlw

  /// Reads qz_data.tlw and qz_data2.tlw from `game_dir` (empty = the current folder), their names
  /// found in any case through `names` (a resolver of its own when not given).
  void ReadScriptIndexes(const std::string& game_dir, FolderNames& names);
  void ReadScriptIndexes(const std::string& game_dir);

  /// Resolves and reads every other archive in table order. `cd_dir` is the CDDir setting with its
  /// trailing separator removed ("NULL" or empty = no second folder). `is_optical(path)` tells whether
  /// a folder lies on an optical drive (for the Ogg rule; an empty function counts as "no").
  /// An archive that may come from `cd_dir` and is found in neither folder gets an empty FileName.
  /// Names are found in any case through `names` (a resolver of its own when not given).
  void ReadDataIndexes(const std::string& game_dir, const std::string& cd_dir, const ArchiveFolderRules& rules,
                       const std::function<bool(const std::string&)>& is_optical, FolderNames& names);
  void ReadDataIndexes(const std::string& game_dir, const std::string& cd_dir, const ArchiveFolderRules& rules,
                       const std::function<bool(const std::string&)>& is_optical);

  /// True when qz_gra.tlw was found in the game folder or the CDDir folder.
  bool FirstPictureArchiveFound() const { return first_picture_found_; }

 private:
  bool first_picture_found_ = false;
};

}  // namespace tallow
