/*
 * Matches the inline tags of message text against a fixed word table and reads their numbers.
 * MatchInlineTag walks InlineTagWords in order and returns the first tag whose word starts the
 * text, along with where its argument begins. TagArgument then cuts that argument at "]", and
 * ParseLeadingInt turns it into an int clamped to the int32 range.
 */
#include "script/inline_tags.h"

#include <cstdint>
#include <limits>

namespace tallow {

const std::array<std::string_view, kInlineTagCount> InlineTagWords = {
    "gra", "1", "2", "col", "wait", "cv ", "clrb", "delay", "?", "$", "spr", "bg",
};

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    // Only the text is lowered, so table words must be lower-case to ever match.
    if (LowerAscii(text[i]) != word[i]) return false;
  }
  return true;
}

// Tags whose argument follows the word directly, without a separator byte
// (and the two that take none).
bool ArgumentFollowsWord(InlineTag tag) {
  return tag == InlineTag::Voice || tag == InlineTag::Expression || tag == InlineTag::StringVariable ||
         tag == InlineTag::NarrowAdvance || tag == InlineTag::WideAdvance;
}

}  // namespace

InlineTagMatch MatchInlineTag(std::string_view text) {
  for (size_t i = 0; i < kInlineTagCount; ++i) {
    const std::string_view word = InlineTagWords[i];
    if (!StartsWithNoCase(text, word)) continue;
    // The table index becomes the enum value, so InlineTagWords must stay in InlineTag's order.
    const auto tag = static_cast<InlineTag>(i);
    size_t at = word.size();
    // For "col 3]", `at` goes from 3 to 4 and the argument is "3]"; a bare "col" at the line's end
    // skips nothing.
    if (!ArgumentFollowsWord(tag) && at < text.size()) ++at;
    return {tag, text.substr(at)};
  }
  return {};
}

std::string_view TagArgument(std::string_view argument) {
  return argument.substr(0, argument.find(']'));
}

int ParseLeadingInt(std::string_view text, size_t* consumed) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t digits_start = i;
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Accumulation stops once the value reaches 2^31, but later digits are still consumed.
    // "-2147483648" reaches exactly kLimit and negates to INT32_MIN without clamping.
    if (value < kLimit) value = value * 10 + (text[i] - '0');
    ++i;
  }
  // A lone sign or blanks with no digits reports 0 consumed, even though bytes were skipped.
  if (i == digits_start) {
    if (consumed) *consumed = 0;
    return 0;
  }
  if (consumed) *consumed = i;
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int>(value);
}

}  // namespace tallow
