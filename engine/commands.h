// The command executor: runs one "*" or "@" line by its opcode, the index of
// its keyword in CommandKeywords, through the command groups.
#pragma once

#include <span>

namespace tallow {

class TForm1;

/// Runs the command `opcode` on `line` (first byte "*" or "@",
/// NUL-terminated within the span). Returns 0 go on with the next line, 1
/// end the step, 2 the line was rewritten and is dispatched again. An opcode
/// outside the keyword table does nothing and gives 0.
int ExecuteCommand(TForm1& form, int opcode, std::span<char> line);

}  // namespace tallow
