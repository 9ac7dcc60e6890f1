// Parsing of sprite-set texts.
#include "graphics/sprite_set.h"

#include "resources/name_case.h"

namespace tallow {

// Resets every position's name, empties the text and marks each slot as holding nothing.
void SpriteSet::Clear() {
  count = 0;
  for (std::string& name : names) name.clear();
  slots.fill(-1);
  text.clear();
}

void SpriteSet::RecordText() {
  text.clear();
  for (int i = 0; i < count && i < kSpritePositions; ++i) {
    if (i > 0) text += ',';
    text += names[static_cast<size_t>(i)];
  }
}

int SpriteEffectNumber(std::string_view text) {
  int value = 0;
  // At most 9 digits are read, so the value stays below 10^9 and fits an int.
  for (size_t i = 0; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

int ApplySpriteSetText(SpriteSet& set, std::string_view text) {
  const std::string upper = UpperCaseName(text);
  std::string_view rest = upper;
  // When fewer than five fields are present, rest is empty for the remaining positions, so they
  // get "".
  for (size_t i = 0; i < kSpritePositions; ++i) {
    const size_t comma = rest.find(',');
    const std::string_view field = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (field != "-") set.names[i] = std::string(field);
  }

  int last = -1;
  // Scans downward from position 4 for the highest non-empty name.
  for (int i = kSpritePositions - 1; i >= 0 && last < 0; --i) {
    if (!set.names[static_cast<size_t>(i)].empty()) last = i;
  }
  if (upper.empty() || last < 0) {
    set.count = 0;
    set.RecordText();
    return 0;
  }

  int effect = 1;
  const std::string& tail = set.names[static_cast<size_t>(last)];
  // tail is non-empty because the scan chose it. "A,B,3" keeps "3" in names but gives count 2 and
  // effect 3.
  if (tail[0] >= '0' && tail[0] <= '9') {
    effect = SpriteEffectNumber(tail);
    set.count = last;
  } else {
    set.count = last + 1;
  }
  // "A,B," gives count 3, with position 2 empty.
  if (upper.back() == ',') ++set.count;
  // ",5" leaves count 1 over an empty position 0, so the layout draws nothing and only effect 5
  // remains.
  if (set.count == 1 && set.names[0].empty()) set.count = 0;
  set.RecordText();
  return effect;
}

}  // namespace tallow

