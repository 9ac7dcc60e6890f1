// The choice commands: a choice list, a click map and a silent switch.
#pragma once

#include <span>

namespace tallow {

class TForm1;

/// Runs the command `opcode` of `line` (the whole LineBuffer, its first byte
/// "*" or "@", NUL-terminated within the span). Returns the command's result
/// (0 go on, 1 end the step, 2 the line was rewritten), or -1 when `opcode`
/// is not one of these commands.
int RunChoiceCommand(TForm1& form, int opcode, std::span<char> line);

}  // namespace tallow
