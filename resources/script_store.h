// The two script buffers (the story script the interpreter runs and the
// definition script the readers take lines from) and loading scripts into them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "resources/archive_set.h"
#include "resources/zero_pages.h"

namespace tallow {

/// Size of each script buffer in bytes; a larger script entry is not loaded.
inline constexpr int32_t kScriptBufferSize = 0x40000;

/// Load modes of ScriptStore::Load.
inline constexpr int kStoryScript = 1;
inline constexpr int kDefinitionScript = 2;

class ScriptStore {
 public:
  ScriptStore();  ///< allocates the buffers once (kScriptBufferSize each)

  /// Finds `name` (upper-cased for the lookup) in archives.data2 then archives.data, reads it with one
  /// read, removes the mask with `key`. mode 1: story buffer (story_size, ReadPos = 0, NeedLine = true,
  /// LoadedScriptName = name as passed, truncated to 29 bytes). mode 2: definition buffer
  /// (definition_size, definition_pos = 0). Returns false and changes nothing when the name is in neither
  /// archive, the entry is larger than kScriptBufferSize, it cannot be read, or the mode is not 1 or 2.
  bool Load(const ArchiveSet& archives, std::string_view name, int mode, std::string_view key);

  /// The byte size `name` would load with (mode 1 or 2), looked up as Load looks it up, without
  /// loading it; -1 when Load would refuse it (missing, or larger than kScriptBufferSize).
  static int32_t ScriptSize(const ArchiveSet& archives, std::string_view name);

  /// The line that starts at `position` in the definition buffer (up to its NUL or the loaded end);
  /// advances `position` past the line and its NUL. A position outside 0..definition_size-1 gives an
  /// empty line and sets `position` to definition_size.
  std::string_view NextDefinitionLine(int32_t& position) const;
  /// Every line of the definition buffer as loaded, from its start (views into the buffer: valid until
  /// the next load of a definition script).
  std::vector<std::string_view> DefinitionLines() const;

  /// The offset of the line after the first ":" in the story buffer whose rest of line (up to its NUL
  /// or the loaded end) equals `name` without regard to ASCII case (two-byte characters must match
  /// byte for byte); -1 when there is none. Every ":" byte counts, not only one that starts a line.
  /// The first call after a story load indexes the buffer's ":" bytes once; later calls look the name
  /// up in that index.
  int32_t FindLabel(std::string_view name) const;

  /// The loaded story bytes (story_size of them); the interpreter asks for them every line.
  std::span<const uint8_t> story() const { return std::span(story_).first(static_cast<size_t>(story_size)); }
  std::span<const uint8_t> definition() const;  ///< the loaded definition bytes

  int32_t story_size = 0;
  int32_t ReadPos = 0;
  bool NeedLine = false;
  std::array<char, 30> LoadedScriptName{};  ///< NUL-terminated, at most 29 bytes
  int32_t definition_size = 0;
  int32_t definition_pos = 0;

 private:
  /// Zero pages: a buffer costs memory only as far as the scripts it has
  /// held reached, not its whole size.
  using Buffer = std::vector<uint8_t, ZeroPageAllocator<uint8_t>>;
  Buffer story_, definition_;
  Buffer incoming_;  ///< a load lands here first, so a failed read changes nothing

  /// One ":" of the story buffer, keyed by its rest of line: the length and a hash of the first
  /// bytes, upper-cased. `colon` -1 marks an empty slot.
  struct LabelEntry {
    uint32_t length = 0;
    uint32_t hash = 0;
    int32_t colon = -1;
  };
  void IndexLabels() const;
  /// Open addressing with linear probing, a power of two at least twice the ":" count; only the
  /// first ":" of each name (in buffer order) is entered.
  mutable std::vector<LabelEntry> labels_;
  mutable std::vector<LabelEntry> colons_;  ///< the ":" bytes in buffer order, while indexing
  mutable bool labels_indexed_ = false;
  mutable int32_t labels_size_ = 0;  ///< story_size when the index was built
};

}  // namespace tallow
