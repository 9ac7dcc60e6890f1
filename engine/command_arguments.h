// Where a command line's argument starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tallow {

/// The argument of a command line: after the first byte, the keyword of
/// `opcode` and one separator byte (the keyword's own trailing blank, or
/// whatever byte follows a keyword without one). Empty when the line ends
/// first.
std::string_view CommandArgument(std::string_view line, int opcode);

/// Where the argument of `opcode` starts in its line (0 for an opcode
/// outside the keyword table).
size_t CommandArgumentOffset(int opcode);

}  // namespace tallow
