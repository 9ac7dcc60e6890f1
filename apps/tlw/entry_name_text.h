// Entry names as text: stored as Shift-JIS bytes, shown and typed as UTF-8,
// with what cannot be shown safely or converted written out as escapes.
#pragma once

#include <string>
#include <string_view>

namespace tallow::tlw {

/// Converts a stored name to UTF-8. Each byte that does not belong to a valid Shift-JIS character
/// is replaced by `escape(byte)` instead of a replacement character, so that two different names
/// never convert to the same text by losing bytes. Plain ASCII passes unchanged.
std::string EntryNameToUtf8(std::string_view stored, std::string (*escape)(unsigned char byte));

/// The name as listings and messages show it: converted to UTF-8; control bytes, DEL and bytes
/// that are not Shift-JIS as "\xNN" (two upper-case hex digits), so that no name can send escape
/// sequences to the terminal.
std::string EntryNameForDisplay(std::string_view stored);

/// A name the user typed (UTF-8) as the archive stores it. Plain ASCII passes unchanged.
std::string EntryNameFromUser(std::string_view utf8);

}  // namespace tallow::tlw
