// The save location on disk: which folder it is, and reading and writing the
// slot files, "save0.dat" and "kaiso.dat" in it safely.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/atomic_file.h"
#include "screens/global_data.h"
#include "screens/save_slot.h"

namespace tallow {

/// What reading "save0.dat" or "kaiso.dat" found. Damaged covers a file
/// that exists but cannot be used: wrong size, failed check, not a regular
/// file, unreadable.
enum class SaveFileState { Ok, Missing, Damaged };

/// The parts of the process environment that decide the default save folder.
struct SaveFolderEnvironment {
  std::string xdg_data_home;  ///< $XDG_DATA_HOME; "" when unset
  std::string home;           ///< $HOME; "" when unset
  /// Whether the program may write `path` (for a folder: create and replace
  /// files in it). Empty means access(path, W_OK); tests stand in for it,
  /// since a process running as root passes every access check.
  std::function<bool(const std::string& path)> writable;
};

/// The environment of this process.
SaveFolderEnvironment SaveFolderEnvironmentFromProcess();

/// The folder that holds "save/", "save0.dat" and "kaiso.dat":
/// `save_dir_option` (--save-dir) when given, created when missing; else
/// `game_dir` when the program may write there (the folder itself and, when
/// they exist, "save/", "save0.dat" and "kaiso.dat"); else
/// "$XDG_DATA_HOME/tallow/<game_id>" ($HOME/.local/share when unset or not
/// absolute), created when missing. `game_id` is a file-name-safe name of
/// the game; a "/" in it becomes "_". A folder that cannot be created is
/// reported on stderr and still returned: the writes into it then fail and
/// say so.
std::string ChooseSaveFolder(std::string_view save_dir_option, std::string_view game_dir, std::string_view game_id,
                             const SaveFolderEnvironment& env);

/// The save files of one save folder. Every failure writes one line on
/// stderr ("tallow: <file>: <reason>"); a missing slot is not a failure for
/// the readers of headers and thumbnails, which the list dialog asks about
/// every slot.
class SaveFiles {
 public:
  /// `folder` is the save folder (see ChooseSaveFolder). `write_options`
  /// apply to every file this object writes: benchmarks skip the flush,
  /// tests inject a fault; the engine keeps the defaults.
  explicit SaveFiles(std::string folder, AtomicWriteOptions write_options = {});

  const std::string& Folder() const { return folder_; }
  /// "<folder>/save/saveNN.dat", NN the slot with two digits.
  std::string SlotPath(int slot) const;
  /// "<folder>/save0.dat".
  std::string GlobalDataPath() const;
  /// "<folder>/kaiso.dat".
  std::string RecollectionPath() const;

  /// Replaces slot `slot` (1..99) with `bytes`, which must be a whole slot
  /// image (220,738 bytes); creates "save/" when missing. On failure the old
  /// file is left as it was.
  bool WriteSlot(int slot, std::span<const uint8_t> bytes) const;
  /// Reads slot `slot` whole into `bytes`. Refuses (false, `error` saying
  /// why, `bytes` empty) a missing file, anything but a regular file and any size but
  /// 220,738 bytes, without reading more than that.
  bool ReadSlot(int slot, std::vector<uint8_t>& bytes, std::string& error) const;
  /// Reads the list dialog's texts from the header of slot `slot`. False for
  /// a missing slot (silently) and for a damaged one.
  bool ReadSlotHeader(int slot, SaveHeaderText& header) const;
  /// Reads the thumbnail of slot `slot` (B, G, R, top row first). False for a
  /// missing slot (silently) and for a damaged one.
  bool ReadSlotThumbnail(int slot, std::array<uint8_t, kThumbnailBytes>& thumbnail) const;
  /// Whether slot `slot` is a regular file.
  bool SlotExists(int slot) const;
  /// Deletes slot `slot`; true when it is gone afterwards (also when it was missing).
  bool DeleteSlot(int slot) const;
  /// Stores the comment `sjis` (Shift-JIS, cut as MakeCommentField cuts it)
  /// in the header of slot `slot`, rewriting the file atomically. A missing
  /// or damaged slot is left alone and false returned.
  bool WriteSlotComment(int slot, std::string_view sjis) const;

  /// Reads "save0.dat" into `data` (written only when Ok). Missing is quiet;
  /// Damaged is reported and leaves the file in place for KeepDamagedGlobalData.
  SaveFileState ReadGlobalData(GlobalData& data) const;
  /// Replaces "save0.dat" with `data` and its check value.
  bool WriteGlobalData(const GlobalData& data) const;
  /// Moves a damaged "save0.dat" aside to "save0.dat.bad" (replacing an
  /// older one), so that rewriting the file from memory never destroys the
  /// read marks it may still hold.
  bool KeepDamagedGlobalData() const;

  /// Reads "kaiso.dat" into `data` (written only when Ok), as ReadGlobalData.
  SaveFileState ReadRecollection(RecollectionData& data) const;
  /// Replaces "kaiso.dat" with `data`.
  bool WriteRecollection(const RecollectionData& data) const;

 private:
  /// True for a slot number 1..99; otherwise reports it and returns false.
  bool CheckSlot(int slot) const;
  /// Fills `into` from byte `offset` of a whole slot file; false for a missing
  /// slot (quietly) or a damaged one (reported).
  bool ReadSlotPart(int slot, size_t offset, std::span<uint8_t> into) const;

  std::string folder_;
  AtomicWriteOptions write_options_;
};

}  // namespace tallow
