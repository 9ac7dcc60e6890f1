#include "engine/commands.h"

#include <string_view>

#include "engine/presentation_commands.h"

namespace tallow {

// Filled in as the commands arrive; the index is the opcode.
const std::array<CommandHandler, kCommandCount> CommandTable{};

int ExecuteCommand(TForm1& form, int opcode, std::span<char> line) {
  if (opcode < 0 || opcode >= kCommandCount) return 0;
  const std::string_view text(line.data());
  if (const int result = RunPresentationCommand(form, opcode, text); result >= 0) return result;
  const CommandHandler handler = CommandTable[static_cast<size_t>(opcode)];
  return handler != nullptr ? handler(form, line) : 0;
}

}  // namespace tallow
