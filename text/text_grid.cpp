// The page's character grid.
#include "text/text_grid.h"

#include <algorithm>
#include <cstring>

namespace tallow {

void TextGrid::Clear() {
  text.fill(0);
  colour.fill(0);
  NothingToDraw = true;
}

std::string_view TextGrid::RowText(int row) const {
  if (row < 0 || row >= kGridRows) return {};
  // The view spans the whole 100-byte row; the cut at its first NUL gives the text.
  const std::string_view whole(text.data() + Offset(row, 0), kGridColumns);
  return whole.substr(0, whole.find('\0'));
}

void TextGrid::SetName(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  size_t length = 0;
  while (length < name.size()) {
    // Any byte of 0x80 or more is taken as the first of two.
    const size_t step = static_cast<uint8_t>(name[length]) >= 0x80 ? 2 : 1;
    // Column 99 is never used: 98 one-byte characters followed by a two-byte one stop at 98 bytes,
    // and a lead byte with no second byte is dropped.
    if (length + step > static_cast<size_t>(kGridColumns - 1) || length + step > name.size()) break;
    length += step;
  }
  char* row = text.data() + Offset(0, 0);
  std::memset(row, 0, kGridColumns);
  std::memcpy(row, name.data(), length);
}

}  // namespace tallow
