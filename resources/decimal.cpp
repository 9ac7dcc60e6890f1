/*
 * Parses decimal integers and splits definition values into fields.
 */
#include "resources/decimal.h"

#include <algorithm>
#include <charconv>

namespace tallow {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool ParseDecimal(std::string_view text, int32_t& value) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars takes '-' but not '+', so a '+' is removed here, and "+-5" is refused.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
  // Trailing text such as "12a" fails because end must reach the end of the text.
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string_view> SplitFields(std::string_view value) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  // Going on to i == size emits the last field; "a,,b" gives "a", "", "b".
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i == value.size() || value[i] == ',' || value[i] == ':') {
      fields.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

}  // namespace tallow
