// The command keywords of script lines ("*" or "@" lines). A keyword's index
// in the table is its opcode.
#pragma once

#include <array>
#include <string_view>

namespace tallow {

inline constexpr int kCommandCount = 70;

/// The keywords in opcode order; a trailing blank is part of its keyword.
extern const std::array<std::string_view, kCommandCount> CommandKeywords;

/// Finds the opcode of the command whose keyword starts `text` (the bytes
/// after the line's "*" or "@"), compared without regard to ASCII case, the
/// first entry in table order winning. Returns -1 when none matches.
int LookupCommand(std::string_view text);

}  // namespace tallow
