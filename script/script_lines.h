// Lines of a loaded script: each is NUL-terminated in the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tallow {

/// A position past any script: a jump there ends the script.
inline constexpr int32_t kNoScriptLine = 0xFFFFFF;

/// The line that starts at `pos`, up to its NUL or the end of the script;
/// empty when `pos` is past the end.
std::string_view ScriptLineAt(std::span<const uint8_t> script, size_t pos);

/// Offset of the first line at or after `position` (a line start; a negative
/// one counts as 0) whose first byte is `first`; kNoScriptLine when there is
/// none.
int32_t FindLineStartingWith(std::span<const uint8_t> script, int32_t position, char first);

}  // namespace tallow
