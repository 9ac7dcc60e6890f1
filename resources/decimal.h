// Decimal integers as game definitions and stored settings write them, and
// the field splitting of definition lines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tallow {

/// Parses `text` as a signed 32-bit decimal integer: optional spaces or tabs (and a trailing CR)
/// around an optional sign and at least one digit. False (value untouched) for anything else,
/// including values outside -2147483648..2147483647.
bool ParseDecimal(std::string_view text, int32_t& value);

/// Whether `text` is one or more ASCII digits and nothing else (no sign, no blanks).
bool AllDigits(std::string_view text);

/// Splits `value` into fields at every "," and every ":". "" gives one empty field.
std::vector<std::string_view> SplitFields(std::string_view value);

}  // namespace tallow
