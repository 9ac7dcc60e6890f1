// The backlog's line buffer: the last 200 committed lines of message text
// (voice lines start with "@"), oldest first, and the line being written.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tallow {

inline constexpr int kBacklogLines = 200;
inline constexpr int kBacklogLineBytes = 70;  ///< 69 bytes of text and a NUL
/// The first byte of a voice line; the voice's name follows it.
inline constexpr char kVoiceLineMark = '@';

struct BacklogBuffer {
  /// Slots 0..count-1 are committed lines, oldest first; slot count is the
  /// line being written. Every slot is NUL-terminated within its 70 bytes.
  std::array<std::array<char, kBacklogLineBytes>, kBacklogLines + 1> slots{};
  int32_t count = 0;         ///< committed lines, 0..200
  int32_t write_offset = 0;  ///< bytes in the line being written, 0..69

  /// Empties the buffer.
  void Clear();
  /// Appends Shift-JIS text to the line being written, character by
  /// character (a lead byte takes the next byte with it); a character that
  /// no longer fits in 69 bytes is dropped, with the rest of the text.
  /// Returns false when something was dropped.
  bool Append(std::string_view sjis);
  /// Ends the line being written: at 200 lines the oldest is dropped and the
  /// rest move down one slot, otherwise the count grows; the next line starts
  /// empty. (The engine also clears S038.)
  void Commit();
  /// Committed line `i` (0 the oldest); empty outside 0..count-1.
  std::string_view Line(int i) const;
  /// The line being written.
  std::string_view Current() const;
};

/// Whether a backlog line marks a voice; its name is the rest of the line.
inline bool IsVoiceLine(std::string_view line) { return !line.empty() && line[0] == kVoiceLineMark; }

}  // namespace tallow
