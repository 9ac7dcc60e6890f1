// The inline tag table, the leading-number conversion and the command
// keywords' first-match rule.
#include "script/inline_tags.h"

#include <gtest/gtest.h>

#include <limits>

#include "script/command_keywords.h"

namespace tallow {
namespace {

// Each case gives the text after the tag opener, the tag expected and what is left after the
// matched keyword and one separator byte of any kind; "colour]" matches "col" as a prefix, drops
// the "o" as its separator and leaves "ur]", while "cv" without its blank matches nothing.
TEST(InlineTags, TagsMatchInTableOrderWithTheirArguments) {
  struct Case {
    const char* text;
    InlineTag tag;
    const char* argument;
  };
  const Case cases[] = {
      {"gra B01 1]", InlineTag::Picture, "B01 1]"},
      {"GRA", InlineTag::Picture, ""},  // no separator left to skip
      {"1]", InlineTag::NarrowAdvance, "]"},
      {"2]", InlineTag::WideAdvance, "]"},
      {"col 3]x", InlineTag::Colour, "3]x"},
      {"Col,5]", InlineTag::Colour, "5]"},  // the separator is any byte
      {"colour]", InlineTag::Colour, "ur]"},
      {"wait 10]", InlineTag::Wait, "10]"},
      {"cv T0001]", InlineTag::Voice, "T0001]"},
      {"cvT0001]", InlineTag::Unknown, ""},  // "cv " needs its blank
      {"clrb 1L]", InlineTag::RemoveSprites, "1L]"},
      {"delay 2]", InlineTag::Delay, "2]"},
      {"?V001+1]", InlineTag::Expression, "V001+1]"},
      {"$3]", InlineTag::StringVariable, "3]"},
      {"spr A,B]", InlineTag::Sprite, "A,B]"},
      {"bg B02 1]", InlineTag::Background, "B02 1]"},
      {"zz]", InlineTag::Unknown, ""},
      {"", InlineTag::Unknown, ""},
  };
  for (const Case& c : cases) {
    const InlineTagMatch m = MatchInlineTag(c.text);
    EXPECT_EQ(m.tag, c.tag) << c.text;
    EXPECT_EQ(m.argument, c.argument) << c.text;
  }
  // TagArgument stops before the first "]" and returns the whole text when there is none.
  EXPECT_EQ(TagArgument("T0001]rest"), "T0001");
  EXPECT_EQ(TagArgument("T0001"), "T0001");
}

TEST(InlineTags, LeadingNumbers) {
  struct Case {
    const char* text;
    int value;
    size_t consumed;
  };
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  constexpr int kMin = std::numeric_limits<int32_t>::min();
  // A blank before the sign is skipped and one sign is taken; values past the 32-bit range clamp
  // to kMax or kMin, yet every digit still counts in consumed, so "-99999999999" gives kMin with
  // 12 bytes consumed, and text without digits, even a lone "-", consumes nothing.
  const Case cases[] = {
      {"12x", 12, 2},     {" -5]", -5, 3},    {"+7", 7, 2},  {"", 0, 0},           {"abc", 0, 0},
      {"-", 0, 0},        {"0", 0, 1},        {"99999999999", kMax, 11},          {"-99999999999", kMin, 12},
      {"2147483648", kMax, 10},               {"-2147483648", kMin, 11},
  };
  for (const Case& c : cases) {
    // Starting from 99 makes a call that leaves consumed unset fail instead of passing on a zero.
    size_t consumed = 99;
    EXPECT_EQ(ParseLeadingInt(c.text, &consumed), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
}

// Case is ignored and only the keyword's own length is compared, so "endless" hits the keyword at
// 15 first and "EXITGAME" finds 49 before "exit" at 52; a keyword with a trailing blank, such as
// "go ", needs that blank in the text.
TEST(CommandKeywords, FirstMatchInTableOrderWithoutRegardToCase) {
  EXPECT_EQ(LookupCommand("EXITGAME"), 49);
  EXPECT_EQ(LookupCommand("exitgame"), 49);
  EXPECT_EQ(LookupCommand("exit"), 52);
  EXPECT_EQ(LookupCommand("endless"), 15) << "a keyword without a blank matches longer words";
  EXPECT_EQ(LookupCommand("go"), -1) << "\"go \" needs its blank";
  EXPECT_EQ(LookupCommand("nosuch"), -1);
}

}  // namespace
}  // namespace tallow
