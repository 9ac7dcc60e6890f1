// The index of one .tlw archive (names, offsets and sizes read at start-up)
// and the reads of single entries through it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallow {

/// Fixed: the script archives (56-byte name fields). Variable: every other
/// archive (name field width stored in the header).
enum class IndexFormat { Fixed, Variable };

/// Width of the name field of the fixed index format (names up to 55 bytes).
inline constexpr int kFixedNameWidth = 56;
/// Size of one record of the fixed index format.
inline constexpr int kFixedRecordSize = 64;

/// The most entries an index may hold. An entry costs about 40 bytes of
/// memory besides its name however small its record, so a file of nine-byte
/// records (or a sparse one) could cost five times its size; real archives
/// hold tens of thousands (the voices of a long game), and a million keeps
/// a hostile count to some 40 MB and a fraction of a second.
inline constexpr uint32_t kMaxArchiveEntries = uint32_t{1} << 20;

struct ArchiveIndex {
  std::string FileName;            ///< path used for every read; empty when found nowhere
  std::vector<std::string> Names;  ///< upper-cased, index order
  std::vector<int32_t> Offsets;    ///< byte offset of each entry from the file start
  std::vector<int32_t> Sizes;      ///< byte size of each entry
  int32_t Count = 0;
  int32_t NameWidth = 0;           ///< variable format only

  /// Position of `name` (compared without regard to ASCII case), first match wins; -1 when absent.
  int FindEntry(std::string_view name) const;

  /// Opens FileName anew, seeks and reads entry `position` into `out`. False (out emptied) when the
  /// position is out of range, the file cannot be opened, or the entry reaches past the end of the file.
  bool ReadEntry(int position, std::vector<uint8_t>& out) const;

  /// Like ReadEntry, but reads the entry's Sizes[position] bytes into the start of `dest` with one
  /// read call. False when `dest` is smaller than the entry or on any failure of ReadEntry; the
  /// contents of `dest` are then unspecified.
  bool ReadEntryInto(int position, std::span<uint8_t> dest) const;
};

/// Reads the index of the archive at `path` (FileName is set to `path`). A missing file or empty path
/// gives Count 0 silently. A damaged index (a count or name width the file cannot hold, more than
/// kMaxArchiveEntries entries, an entry whose offset+size lies past the end of the file, a negative
/// value) gives an EMPTY index and one warning line
/// on stderr naming the file and the reason: no crash, no huge allocation, no read past the file.
/// Names are read up to their NUL (or the end of the field) and upper-cased (ASCII only).
ArchiveIndex ReadArchiveIndex(const std::string& path, IndexFormat format);

}  // namespace tallow
