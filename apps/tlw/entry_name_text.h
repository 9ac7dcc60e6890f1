// Entry names and other outside text as messages show it: names stored as
// Shift-JIS bytes, shown and typed as UTF-8, with what cannot be shown safely
// or converted written out as escapes, and what is too long cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallow::tlw {

/// The most bytes of one name, path or line a message shows; longer ones are cut.
inline constexpr size_t kMaxShownTextBytes = 160;

/// Text from outside (a file's lines, file names; meant as UTF-8) as messages show it: control
/// characters (C0, DEL and C1) and bytes that are not UTF-8 as "\xNN" (two upper-case hex digits),
/// so that no text can send escape sequences to the terminal. Past kMaxShownTextBytes shown bytes it
/// is cut at a character and ends in "... (N bytes)", N the length of the whole text.
std::string TextForDisplay(std::string_view text);

/// Converts a stored name to UTF-8. Each byte that does not belong to a valid Shift-JIS character
/// is replaced by `escape(byte)` instead of a replacement character, so that two different names
/// never convert to the same text by losing bytes. Plain ASCII passes unchanged.
std::string EntryNameToUtf8(std::string_view stored, std::string (*escape)(unsigned char byte));

/// The name as listings and messages show it: converted to UTF-8, bytes that are not Shift-JIS
/// as "\xNN", then shown as TextForDisplay shows text.
std::string EntryNameForDisplay(std::string_view stored);

/// A name the user typed (UTF-8) as the archive stores it. Plain ASCII passes unchanged.
std::string EntryNameFromUser(std::string_view utf8);

}  // namespace tallow::tlw
