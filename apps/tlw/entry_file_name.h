// File names for extracted entries. Entry names come from archives we did
// not write, so a name must never lead outside the output folder.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace tallow::tlw {

/// True when `name` (UTF-8) can name a file inside the output folder. False,
/// with the reason in *reason when not null, for an empty name, one holding
/// "/", "\\", "..", ":" (a drive or a stream), or a control character.
bool IsSafeEntryFileName(std::string_view name, std::string* reason);

/// The file name (without extension) an entry is extracted under: its stored name converted from
/// Shift-JIS to UTF-8, each byte that is not part of a Shift-JIS character written as "%XX" (two
/// upper-case hex digits) rather than a replacement character that other names would share.
std::string EntryFileStem(std::string_view stored);

/// `stem + extension`, or, when an earlier entry of this extraction already took that name (two
/// names can still convert to one text: Shift-JIS codes some characters twice), the first of
/// `stem~2 + extension`, `stem~3 + extension`... that is free. The name returned is added to `taken`.
std::string UnusedFileName(const std::string& stem, const std::string& extension, std::set<std::string>& taken);

}  // namespace tallow::tlw
