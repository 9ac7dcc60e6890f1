// Where a command line's argument starts, and the number reading every
// command uses.
#pragma once

#include <cstdint>
#include <string_view>

namespace tallow {

/// The argument of a command line: after the first byte, the keyword of
/// `opcode` and one separator byte (the keyword's own trailing blank, or
/// whatever byte follows a keyword without one). Empty when the line ends
/// first.
std::string_view CommandArgument(std::string_view line, int opcode);

/// The standard leading-decimal conversion: optional blanks, an optional
/// sign, digits; anything after is ignored; no digits give 0. Values wrap
/// to 32 bits rather than overflow.
int32_t LeadingNumber(std::string_view text);

}  // namespace tallow
