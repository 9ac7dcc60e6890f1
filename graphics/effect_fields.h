// The comma-separated fields of an effect command's argument.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tallow {

/// Splits `argument` at every ","; "" gives no field, a trailing "," an empty last field.
std::vector<std::string_view> SplitEffectFields(std::string_view argument);

/// A field as a decimal integer (spaces around it allowed); `fallback` for anything else.
int32_t EffectFieldNumber(std::string_view field, int32_t fallback = 0);

}  // namespace tallow
