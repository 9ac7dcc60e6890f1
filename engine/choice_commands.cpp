#include "engine/choice_commands.h"

#include <string_view>

#include "engine/tform1.h"
#include "script/command_keywords.h"
#include "script/expression.h"

namespace tallow {

int RunChoiceCommand(TForm1& form, int opcode, std::span<char> line) {
  const std::string_view text(line.data());
  switch (opcode) {
    case kCmdSelect: {
      const std::string_view argument = CommandArgument(text, opcode);
      const int32_t n = argument.empty() ? 0 : EvaluateExpression(argument, form.expressions);
      // A choice the script takes itself leaves auto and skip mode (with
      // BreakonSelect) before it jumps.
      if (n != 0) form.input.LeaveAutoAndSkip(false);
      form.choices.SelectChoice(n);
      return 1;
    }
    case kCmdClickmap:
      form.choices.ClickMap(CommandArgument(text, opcode));
      return 1;
    case kCmdSwitch:
      form.choices.RunSwitch(CommandArgument(text, opcode));
      return 1;
    default:
      return -1;
  }
}

}  // namespace tallow
