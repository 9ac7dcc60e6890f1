/*
 * Offers the opcode to each command group in a fixed order (presentation, flow, choice, effect)
 * and returns the first answer that is not negative. Only the presentation group gets a read-only
 * view; the flow group's `if` rewrites the span in place.
 */
#include "engine/commands.h"

#include <string_view>

#include "engine/choice_commands.h"
#include "engine/effect_commands.h"
#include "engine/flow_commands.h"
#include "engine/presentation_commands.h"
#include "script/command_keywords.h"

namespace tallow {

// Each group answers -1 for the opcodes that are not its own.
int ExecuteCommand(TForm1& form, int opcode, std::span<char> line) {
  if (opcode < 0 || opcode >= kCommandCount) return 0;
  if (int result = RunPresentationCommand(form, opcode, std::string_view(line.data())); result >= 0) return result;
  if (int result = RunFlowCommand(form, opcode, line); result >= 0) return result;
  if (int result = RunChoiceCommand(form, opcode, line); result >= 0) return result;
  if (int result = RunEffectCommand(form, opcode, line); result >= 0) return result;
  // An opcode that no group claims is passed over, and the next line runs.
  return 0;
}

}  // namespace tallow
