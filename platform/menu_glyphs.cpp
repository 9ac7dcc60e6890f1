// UTF-8 decoding of captions and range building for the menu font.
#include "platform/menu_glyphs.h"

#include <algorithm>

#include "platform/text_codec.h"

namespace tallow {

void AppendCodepoints(std::string_view utf8, std::vector<uint32_t>& out) {
  size_t pos = 0;
  while (pos < utf8.size()) {
    uint32_t cp = 0;
    const size_t length = DecodeUtf8(utf8, pos, cp);
    // A zero length marks an invalid byte; stepping one byte lets the following byte start a new
    // sequence.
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
  // Sorted and unique order is what lets the loop below merge neighbours into runs.
  codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
  std::vector<uint32_t> ranges;
  for (uint32_t cp : codepoints) {
    // 0 would clash with the list's terminator.
    if (cp == 0 || cp > max_codepoint) continue;
    // Extends the last pair while code points run on. For {65, 66, 67, 70}, the result is 65, 67,
    // 70, 70, 0.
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
