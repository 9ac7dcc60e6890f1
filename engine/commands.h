// The command executor: runs one "*" or "@" line by its opcode, the index of
// its keyword in CommandKeywords, through a table of handlers.
#pragma once

#include <array>
#include <span>

#include "script/command_keywords.h"

namespace tallow {

class TForm1;

/// A command's handler: the engine and the whole line (first byte "*" or "@",
/// NUL-terminated within the span). Returns 0 go on with the next line, 1
/// end the step, 2 the line was rewritten and is dispatched again.
using CommandHandler = int (*)(TForm1& form, std::span<char> line);

/// The handlers by opcode; an empty entry is a command that does nothing yet.
extern const std::array<CommandHandler, kCommandCount> CommandTable;

/// Runs the command `opcode` on `line`. An opcode outside the table, or one
/// without a handler, does nothing and gives 0.
int ExecuteCommand(TForm1& form, int opcode, std::span<char> line);

}  // namespace tallow
