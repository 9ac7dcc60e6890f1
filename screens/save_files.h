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
#include "resources/folder_names.h"
#include "screens/global_data.h"
#include "screens/save_slot.h"

namespace tallow {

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
///
/// The folder may come from elsewhere (a game folder copied from another
/// machine), so nothing in it is trusted: the files are never opened through
/// a symbolic link, "save/" is written only when it is a folder of its own
/// (not a link), and a file that is not a good one of its kind is never
/// replaced before it has been kept aside (KeepAside, the newest kKeptCopies
/// of each name).
class SaveFiles {
 public:
  /// `folder` is the save folder (see ChooseSaveFolder). `write_options`
  /// apply to every file this object writes: benchmarks skip the flush,
  /// tests inject a fault; the engine keeps the defaults.
  explicit SaveFiles(std::string folder, AtomicWriteOptions write_options = {});

  const std::string& Folder() const { return folder_; }
  /// "<folder>/save/saveNN.dat", NN the slot with two digits; the folder and
  /// file as spelled on disk when they exist in another case ("SAVE/SAVE01.DAT").
  std::string SlotPath(int slot) const;
  /// "<folder>/save0.dat", spelled as on disk.
  std::string GlobalDataPath() const;
  /// "<folder>/kaiso.dat", spelled as on disk.
  std::string RecollectionPath() const;

  /// Removes the temporary files that saves of killed processes left in the
  /// folder and in "save/" (see RemoveStaleTemporaries). For the first use
  /// of the folder, before anything is written.
  void RemoveStaleTemporaries() const;

  /// Replaces slot `slot` (1..99) with `bytes`, which must be a whole slot
  /// image (220,738 bytes); creates "save/" when missing. On failure the old
  /// file is left as it was.
  bool WriteSlot(int slot, std::span<const uint8_t> bytes) const;
  /// Reads slot `slot` whole into `bytes`. Refuses (false, `error` saying
  /// why, `bytes` empty) a missing file, anything but a regular file and any size but
  /// 220,738 bytes, without reading more than that.
  bool ReadSlot(int slot, std::vector<uint8_t>& bytes, std::string& error) const;
  /// Reads the list dialog's texts from the header of slot `slot`: Ok, or
  /// Missing (silently), or Damaged (reported) for anything else at its place.
  SaveFileState ReadSlotHeader(int slot, SaveHeaderText& header) const;
  /// Reads the thumbnail of slot `slot` (B, G, R, top row first). False for a
  /// missing slot (silently) and for a damaged one.
  bool ReadSlotThumbnail(int slot, std::array<uint8_t, kThumbnailBytes>& thumbnail) const;
  /// Whether anything is at slot `slot`'s place: a save, or a damaged one
  /// (a link, a folder, a file of the wrong size) that a load must refuse.
  bool SlotExists(int slot) const;
  /// Deletes slot `slot`; true when it is gone afterwards (also when it was missing).
  bool DeleteSlot(int slot) const;
  /// Stores the comment `sjis` (Shift-JIS, cut as MakeCommentField cuts it)
  /// in the header of slot `slot`, rewriting the file atomically. A missing
  /// or damaged slot is left alone and false returned.
  bool WriteSlotComment(int slot, std::string_view sjis) const;

  /// Reads "save0.dat" into `data` (written only when Ok). Missing is quiet;
  /// Damaged is reported and leaves the file in place.
  SaveFileState ReadGlobalData(GlobalData& data) const;
  /// Reads "save0.dat" as an earlier installation's global data (see
  /// DecodeEarlierGlobalData): true, with `data` filled, when it is one.
  bool ReadEarlierGlobalData(GlobalData& data) const;
  /// Replaces "save0.dat" with `data` and its check value. A damaged file
  /// there is kept aside first, so that rewriting it from memory never
  /// destroys the read marks it may still hold.
  bool WriteGlobalData(const GlobalData& data) const;

  /// Reads "kaiso.dat" into `data` (written only when Ok), as ReadGlobalData.
  SaveFileState ReadRecollection(RecollectionData& data) const;
  /// Replaces "kaiso.dat" with `data`, keeping a damaged file aside first.
  bool WriteRecollection(const RecollectionData& data) const;

 private:
  /// Whether a file of `expected` bytes is a good one of its kind.
  using Decodes = bool (*)(std::span<const uint8_t> bytes, std::string& error);

  /// Replaces `path` with `bytes`. Whatever is there and is not a regular
  /// file of `expected` bytes that `decodes` accepts is kept aside first;
  /// when that fails nothing is written.
  bool Replace(const std::string& path, std::span<const uint8_t> bytes, size_t expected, Decodes decodes) const;
  /// Whether "save/" may be written: a folder of its own, created when
  /// missing; a link or anything else is reported and refused.
  bool SlotFolderUsable() const;
  /// True for a slot number 1..99; otherwise reports it and returns false.
  bool CheckSlot(int slot) const;
  /// Fills `into` from byte `offset` of a whole slot file: Ok, Missing
  /// (quietly) or Damaged (reported).
  SaveFileState ReadSlotPart(int slot, size_t offset, std::span<uint8_t> into) const;

  std::string folder_;
  AtomicWriteOptions write_options_;
  /// The names in the folder and in "save/" as spelled on disk. A file
  /// written replaces the spelling there; a new one is spelled in lower case.
  mutable FolderNames names_;
};

}  // namespace tallow
