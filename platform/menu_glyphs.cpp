// UTF-8 decoding of captions and range building for the menu font.
#include "platform/menu_glyphs.h"

#include <algorithm>

namespace tallow {

namespace {

// Decodes one UTF-8 sequence at `pos`. Returns its length, or 0 when the
// bytes there are not a valid sequence.
size_t DecodeOne(std::string_view s, size_t pos, uint32_t& cp) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[pos + i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  uint32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() - pos < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

void AppendCodepoints(std::string_view utf8, std::vector<uint32_t>& out) {
  size_t pos = 0;
  while (pos < utf8.size()) {
    uint32_t cp = 0;
    const size_t length = DecodeOne(utf8, pos, cp);
    if (length == 0) {
      ++pos;
      continue;
    }
    out.push_back(cp);
    pos += length;
  }
}

void AppendMenuCodepoints(const std::vector<MenuItem>& items, std::vector<uint32_t>& out) {
  for (const MenuItem& item : items) {
    AppendCodepoints(item.caption, out);
    AppendMenuCodepoints(item.children, out);
  }
}

std::vector<uint32_t> GlyphRanges(std::vector<uint32_t> codepoints, uint32_t max_codepoint) {
  std::sort(codepoints.begin(), codepoints.end());
  codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
  std::vector<uint32_t> ranges;
  for (uint32_t cp : codepoints) {
    if (cp == 0 || cp > max_codepoint) continue;
    if (!ranges.empty() && ranges.back() + 1 == cp) {
      ranges.back() = cp;
      continue;
    }
    ranges.push_back(cp);
    ranges.push_back(cp);
  }
  ranges.push_back(0);
  return ranges;
}

}  // namespace tallow
