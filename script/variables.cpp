// String-variable helpers of the script variables.
#include "script/variables.h"

#include "resources/name_case.h"

namespace tallow {

std::string_view Variables::String(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= kStringCount) return {};
  const auto& slot = StringVars[static_cast<size_t>(i)];
  size_t length = 0;
  while (length < slot.size() && slot[length] != '\0') ++length;
  return {slot.data(), length};
}

void Variables::SetString(int i, std::string_view text) {
  if (i < 0 || static_cast<size_t>(i) >= kStringCount) return;
  text = text.substr(0, text.find('\0'));
  // Keep whole characters only: a lead byte without its trail byte would
  // swallow the next character wherever the string is printed.
  const size_t length = WholeSjisCharacters(text, kStringBytes - 1).size();
  auto& slot = StringVars[static_cast<size_t>(i)];
  slot.fill('\0');
  text.copy(slot.data(), length);
}

}  // namespace tallow
