// Where jumps land: the script and label of `chain` and `call`, and the case
// of a "{" construct that `cjmp` selects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tallow {

class Interpreter;

/// A script name and an optional label, views into the command line.
struct ScriptTarget {
  std::string_view name;
  std::string_view label;  ///< empty when there is none
};

/// The last line byte a `chain` name may use, and the same for `call`.
inline constexpr size_t kChainNameLimit = 128;
inline constexpr size_t kCallNameLimit = 100;
/// How far into its line an `if` looks for its target.
inline constexpr size_t kIfTargetBytes = 200;

/// Splits the argument of `chain` or `call` that starts at `offset` of
/// `line`: the name runs from its first byte to a blank or a ":" found from
/// its second byte on, looking no further than line byte `limit`; after a
/// ":" the label runs to the end of the line. A line shorter than `offset`
/// gives an empty name.
ScriptTarget ParseScriptTarget(std::string_view line, size_t offset, size_t limit);

/// Where the target of the `if` line `line` starts: the first byte that is
/// not a blank after the first ")" from the argument on, within the line's
/// first kIfTargetBytes bytes; npos when there is none.
size_t IfTargetStart(std::string_view line);

/// The read position at which case `v` (0-based) of the construct that
/// follows `read_pos` begins: for each case a "{" line, then its lines, and
/// one "}" line at the end. Too few cases give the line after the "}" line;
/// a negative `v` leaves `read_pos` (the "{" line then skips the construct).
/// A construct without its "}" line gives Interpreter::kNoLine, the end of
/// the script.
int32_t CaseStart(const Interpreter& interpreter, int32_t read_pos, int32_t v);

}  // namespace tallow
