/*
 * Finds where a command's argument starts from the length of its keyword in CommandKeywords, and
 * cuts that tail from a line.
 */
#include "engine/command_arguments.h"

#include "script/command_keywords.h"

namespace tallow {

size_t CommandArgumentOffset(int opcode) {
  if (opcode < 0 || opcode >= kCommandCount) return 0;
  const std::string_view keyword = CommandKeywords[opcode];
  // One for the leading byte, plus the keyword, plus a separator unless the keyword ends in a
  // blank: a 5-byte keyword without one gives 7.
  return 1 + keyword.size() + (keyword.back() == ' ' ? 0 : 1);
}

std::string_view CommandArgument(std::string_view line, int opcode) {
  if (opcode < 0 || opcode >= kCommandCount) return {};
  const size_t start = CommandArgumentOffset(opcode);
  if (start >= line.size()) return {};
  return line.substr(start);
}

}  // namespace tallow
