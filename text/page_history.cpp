/*
 * Keeps the last 50 pages in a ring indexed by page counter mod 50. AddVoice collects voice names
 * between records, and Record copies the grid's text, a "background,sprites" scene string, the
 * layout and 20 sprite values into the counter's slot, then moves the collected voices into it and
 * empties the list. Slot maps any page number, negative ones included, into 0..49, and both Page
 * overloads index through it. Record leaves the counter as it is.
 */
#include "text/page_history.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "resources/fixed_text.h"

namespace tallow {

std::string_view PageRecord::Scene() const { return FieldText(scene); }

std::string_view PageRecord::FirstVoice() const {
  const std::string_view list = FieldText(voices);
  // find gives npos when there is no blank, so the min caps the name at 127 bytes; "ann bo " gives
  // "ann".
  return list.substr(0, std::min<size_t>(list.find(' '), kPageSceneBytes - 1));
}

void PageHistory::Clear() {
  pages = {};
  counter = 0;
  voice_list.fill('\0');
}

bool PageHistory::AddVoice(std::string_view name) {
  // Cutting at an embedded NUL keeps strnlen on the list in step with what was appended.
  name = name.substr(0, name.find('\0'));
  const size_t used = strnlen(voice_list.data(), voice_list.size());
  // The name, its blank and the closing NUL must fit 256 bytes: used 250 with a 4-byte name ends
  // on the NUL at 255; a 5-byte name is refused.
  if (used + name.size() + 1 > kPageVoiceBytes - 1) return false;
  std::memcpy(voice_list.data() + used, name.data(), name.size());
  voice_list[used + name.size()] = ' ';
  voice_list[used + name.size() + 1] = '\0';
  return true;
}

void PageHistory::Record(const TextGrid& grid, std::string_view background, std::string_view sprites,
                         int32_t layout, std::span<const int32_t, 2 * kSpritePointCount> points) {
  PageRecord& page = Page(counter);
  page.grid = grid.text;
  std::string scene(background.substr(0, background.find('\0')));
  scene += ',';
  scene += sprites.substr(0, sprites.find('\0'));
  PutFieldText(scene, page.scene);
  page.layout = layout;
  std::copy_n(points.begin(), kSpritePointCount, page.x.begin());
  std::copy_n(points.begin() + kSpritePointCount, kSpritePointCount, page.y.begin());
  page.voices = voice_list;
  // Forces a terminator even if the list filled every byte.
  page.voices.back() = '\0';
  voice_list.fill('\0');
}

int PageHistory::Slot(int64_t n) {
  const int64_t slot = n % kPageHistorySize;
  // The % of a negative number is negative in C++, so -1 gives -1 and is moved to 49.
  return static_cast<int>(slot < 0 ? slot + kPageHistorySize : slot);
}

}  // namespace tallow
