// The comma-separated fields of an effect command's argument.
#include "graphics/effect_fields.h"

#include "resources/decimal.h"

namespace tallow {

std::vector<std::string_view> SplitEffectFields(std::string_view argument) {
  std::vector<std::string_view> fields;
  if (argument.empty()) return fields;
  size_t start = 0;
  while (true) {
    const size_t comma = argument.find(',', start);
    // Fields are not trimmed, so "a, b," gives "a", " b" and "".
    fields.push_back(argument.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

int32_t EffectFieldNumber(std::string_view field, int32_t fallback) {
  int32_t value = fallback;
  // value starts at fallback and fallback is returned on failure, so nothing ParseDecimal wrote
  // before failing can reach the caller.
  return ParseDecimal(field, value) ? value : fallback;
}

}  // namespace tallow
