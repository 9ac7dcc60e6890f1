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

int32_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace tallow
