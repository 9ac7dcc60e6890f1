// The inline tags of message text ("[col 3]", "[cv V001]", "[?V010]"...): the
// tag table and where a tag's argument starts.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tallow {

/// The tags in table order; the order decides which of two tags that begin
/// alike wins.
enum class InlineTag {
  Picture,         ///< "gra": the picture command
  NarrowAdvance,   ///< "1": WideAdvance off
  WideAdvance,     ///< "2": WideAdvance on
  Colour,          ///< "col": colour index
  Wait,            ///< "wait": a pause, then the step ends
  Voice,           ///< "cv ": play a voice
  RemoveSprites,   ///< "clrb": the sprite-clear command
  Delay,           ///< "delay": CharDelay
  Expression,      ///< "?": insert an expression's value
  StringVariable,  ///< "$": insert a string variable
  Sprite,          ///< "spr": the picture command, as "gra"
  Background,      ///< "bg": the background command
  Unknown,         ///< not in the table: ignored
};

inline constexpr size_t kInlineTagCount = 12;

/// The tag words in table order; a trailing blank is part of its word.
extern const std::array<std::string_view, kInlineTagCount> InlineTagWords;

/// A recognised tag and the text from its argument on.
struct InlineTagMatch {
  InlineTag tag = InlineTag::Unknown;
  std::string_view argument;  ///< from the argument to the end of `text` (empty for an unknown tag)
};

/// Matches `text`, the bytes after a "[" up to the end of the line (no NUL
/// inside), against the tag words: ASCII letters compared without regard to
/// case, the first word in table order that `text` begins with wins. The
/// argument starts right after the word and one separator byte for "gra",
/// "col", "wait", "clrb", "delay", "spr" and "bg", right after the word for
/// "cv ", "?" and "$" ("1" and "2" take none); a separator missing at the end
/// of the line is not skipped.
InlineTagMatch MatchInlineTag(std::string_view text);

/// The text of a tag's argument: `argument` up to its first "]" (all of it
/// when there is none).
std::string_view TagArgument(std::string_view argument);

/// The standard leading-number conversion: optional blanks, an optional sign
/// and decimal digits; anything after them ends the number. No digits give 0.
/// The value saturates at the int32 range instead of overflowing. `consumed`
/// (when given) receives the bytes taken, 0 when there were no digits.
int ParseLeadingInt(std::string_view text, size_t* consumed = nullptr);

}  // namespace tallow
