#include "resources/name_case.h"

namespace tallow {
namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string_view WholeSjisCharacters(std::string_view text, size_t max_bytes) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t width = IsSjisLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > max_bytes || end + width > text.size()) break;
    end += width;
  }
  return text.substr(0, end);
}

void UpperCaseNameInPlace(std::span<char> name) {
  char* text = name.data();
  const size_t length = name.size();
  unsigned char high_bits = 0;
  for (size_t i = 0; i < length; ++i) high_bits |= static_cast<unsigned char>(text[i]);
  if (high_bits < 0x80) {
    // Plain ASCII, the usual case: no trail bytes to step over.
    for (size_t i = 0; i < length; ++i) {
      const unsigned char byte = static_cast<unsigned char>(text[i]);
      text[i] = static_cast<char>(byte - (static_cast<unsigned>(byte - 'a') < 26u ? 'a' - 'A' : 0));
    }
    return;
  }
  for (size_t i = 0; i < length; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (IsSjisLeadByte(byte)) {
      ++i;  // the trail byte may look like an ASCII letter; it is not one
      continue;
    }
    if (static_cast<unsigned>(byte - 'a') < 26u) text[i] = static_cast<char>(byte - ('a' - 'A'));
  }
}

void UpperCaseNameInPlace(std::string& name) { UpperCaseNameInPlace(std::span<char>(name)); }

std::string UpperCaseName(std::string_view name) {
  std::string upper(name);
  UpperCaseNameInPlace(upper);
  return upper;
}

bool NamesEqualIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsSjisLeadByte(static_cast<unsigned char>(a[i]))) {
      // A two-byte character matches only itself, byte for byte.
      if (a[i] != b[i]) return false;
      ++i;
      if (i < a.size() && a[i] != b[i]) return false;
      continue;
    }
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

}  // namespace tallow
