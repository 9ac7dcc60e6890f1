// Entry names between the archive's Shift-JIS and the user's UTF-8, and outside text made safe to show.
#include "apps/tlw/entry_name_text.h"

#include <cstdint>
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

// C0 controls, DEL and the C1 controls, which some terminals obey as well.
bool IsControl(uint32_t codepoint) { return codepoint < 0x20 || (codepoint >= 0x7F && codepoint <= 0x9F); }

std::string HexEscape(unsigned char byte) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

// The shown form of the character (or the lone byte that is none) at `text[pos]`; `length`
// receives how many bytes of `text` it takes.
std::string ShownCharacter(std::string_view text, size_t pos, size_t& length) {
  uint32_t codepoint = 0;
  length = DecodeUtf8(text, pos, codepoint);
  if (length == 0) {
    length = 1;
    return HexEscape(static_cast<unsigned char>(text[pos]));
  }
  if (!IsControl(codepoint)) return std::string(text.substr(pos, length));
  std::string escaped;
  for (size_t i = 0; i < length; ++i) escaped += HexEscape(static_cast<unsigned char>(text[pos + i]));
  return escaped;
}

}  // namespace

std::string TextForDisplay(std::string_view text) {
  std::string shown;
  for (size_t pos = 0; pos < text.size();) {
    size_t length = 0;
    const std::string character = ShownCharacter(text, pos, length);
    if (shown.size() + character.size() > kMaxShownTextBytes) {
      return shown + "... (" + std::to_string(text.size()) + " bytes)";
    }
    shown += character;
    pos += length;
  }
  return shown;
}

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
  return TextForDisplay(EntryNameToUtf8(stored, HexEscape));
}

std::string EntryNameFromUser(std::string_view utf8) {
  return IsAscii(utf8) ? std::string(utf8) : Utf8ToSjis(utf8);
}

}  // namespace tallow::tlw
