#include "engine/command_arguments.h"

#include "script/command_keywords.h"

namespace tallow {

std::string_view CommandArgument(std::string_view line, int opcode) {
  if (opcode < 0 || opcode >= kCommandCount) return {};
  const std::string_view keyword = CommandKeywords[opcode];
  const size_t start = 1 + keyword.size() + (keyword.back() == ' ' ? 0 : 1);
  if (start >= line.size()) return {};
  return line.substr(start);
}

}  // namespace tallow
