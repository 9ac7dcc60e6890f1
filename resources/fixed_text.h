// Shift-JIS text in fixed NUL-terminated fields (save data, page records):
// reading a field up to its NUL and storing text cut to whole characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "resources/name_case.h"

namespace tallow {

/// The text of `field` up to its first NUL (all N bytes when there is none).
template <size_t N>
std::string_view FieldText(const std::array<char, N>& field) {
  return {field.data(), strnlen(field.data(), N)};
}

/// Stores `text` (up to a NUL) in `field`, cut to whole characters so that a
/// NUL always fits; the bytes after it are 0.
template <size_t N>
void PutFieldText(std::string_view text, std::array<char, N>& field) {
  text = WholeSjisCharacters(text.substr(0, text.find('\0')), N - 1);
  field.fill('\0');
  std::memcpy(field.data(), text.data(), text.size());
}

}  // namespace tallow
