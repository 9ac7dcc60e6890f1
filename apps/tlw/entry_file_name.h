// File names for extracted entries. Entry names come from archives we did
// not write, so a name must never lead outside the output folder.
#pragma once

#include <string>
#include <string_view>

namespace tallow::tlw {

/// True when `name` (UTF-8) can name a file inside the output folder. False,
/// with the reason in *reason when not null, for an empty name, one holding
/// "/", "\\", "..", ":" (a drive or a stream), or a control character.
bool IsSafeEntryFileName(std::string_view name, std::string* reason);

}  // namespace tallow::tlw
