// Case folding for names of entries, scripts, keys and settings: ASCII
// letters only, never the trail byte of a two-byte Shift-JIS character.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tallow {

/// True for a Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC): the next byte is
/// its trail byte and belongs to the same character.
constexpr bool IsSjisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

/// The longest prefix of `text` of at most `max_bytes` bytes that holds whole
/// characters only: a lead byte is never kept without its trail byte, so a
/// cut text can never swallow what is printed after it.
std::string_view WholeSjisCharacters(std::string_view text, size_t max_bytes);

/// Upper-cases ASCII a-z in place, skipping each trail byte of a two-byte
/// character (a lead byte at the very end is left alone).
void UpperCaseNameInPlace(std::string& name);
void UpperCaseNameInPlace(std::span<char> name);

/// Copy of `name` upper-cased as UpperCaseNameInPlace does.
std::string UpperCaseName(std::string_view name);

/// Whether `a` and `b` are the same name when both are upper-cased as above.
bool NamesEqualIgnoreCase(std::string_view a, std::string_view b);

}  // namespace tallow
