// Converting entry names between the archive's Shift-JIS and the user's UTF-8.
#include "apps/tlw/entry_name_text.h"

#include <cstdio>

#include "platform/text_codec.h"
#include "resources/name_case.h"

namespace tallow::tlw {

namespace {

// What the codec puts where Shift-JIS bytes do not convert; no Shift-JIS
// character maps to it, so finding it means a byte was lost.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

std::string HexEscape(unsigned char byte) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

}  // namespace

std::string EntryNameToUtf8(std::string_view stored, std::string (*escape)(unsigned char byte)) {
  if (IsAscii(stored)) return std::string(stored);
  std::string whole = SjisToUtf8(stored);
  if (whole.find(kReplacement) == std::string::npos) return whole;
  // Some bytes do not convert: one character at a time, so that only those are escaped.
  std::string out;
  for (size_t i = 0; i < stored.size();) {
    const auto byte = static_cast<unsigned char>(stored[i]);
    const size_t length = IsSjisLeadByte(byte) && i + 1 < stored.size() ? 2 : 1;
    const std::string converted = SjisToUtf8(stored.substr(i, length));
    if (converted.find(kReplacement) == std::string::npos) {
      out += converted;
      i += length;
      continue;
    }
    // A bad lead byte alone: the byte after it may be a character of its own.
    out += escape(byte);
    ++i;
  }
  return out;
}

std::string EntryNameForDisplay(std::string_view stored) {
  const std::string utf8 = EntryNameToUtf8(stored, HexEscape);
  std::string shown;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // UTF-8 puts no byte below 0x80 inside a multi-byte character, so each one checked here is a
    // character of its own.
    if (IsControl(byte)) {
      shown += HexEscape(byte);
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string EntryNameFromUser(std::string_view utf8) {
  return IsAscii(utf8) ? std::string(utf8) : Utf8ToSjis(utf8);
}

}  // namespace tallow::tlw
