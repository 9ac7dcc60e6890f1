// The pure parsers of the scene: sprite-set texts, picture command
// arguments, solid colours, export names and the definition readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/scene_definitions.h"
#include "graphics/sprite_set.h"

namespace tallow {
namespace {

// Each case applies before to a fresh set and then applies text. The result is the trailing digit
// field, 1 when no digits are given, and 0 for an empty text. Commas set the number of positions,
// and fields past the fifth are dropped.
TEST(SpriteSetText, FieldsDashesDigitsAndTrailingCommas) {
  const struct {
    const char* before;  // applied first ("" = a fresh set)
    const char* text;
    int effect;
    int count;
    const char* recorded;
  } cases[] = {
      {"", "b01,b02", 1, 2, "B01,B02"},
      {"", "B01,B02,5", 5, 2, "B01,B02"},  // the digits are the effect, not a sprite
      {"B01,B02", "-,B03", 1, 2, "B01,B03"},  // "-" keeps a position
      {"B01,B02", "B03", 1, 1, "B03"},        // absent fields empty their positions
      {"", "B01,,B02", 1, 3, "B01,,B02"},     // the three-sprite layout, centre empty
      {"", "B01,B02,", 1, 3, "B01,B02,"},     // a trailing comma adds an empty position
      {"", "B01,", 1, 2, "B01,"},
      {"", ",B02", 1, 2, ",B02"},
      {"", "B01,130", 130, 1, "B01"},
      {"", ",5", 5, 0, ""},  // one position and it is empty: no sprites
      {"B01,B02", "", 0, 0, ""},
      {"", "B1,B2,B3,B4,B5", 1, 5, "B1,B2,B3,B4,B5"},
      {"", "B1,B2,B3,B4,B5,B6,B7", 1, 5, "B1,B2,B3,B4,B5"},  // fields past the fifth are ignored
  };
  for (const auto& c : cases) {
    SpriteSet set;
    ApplySpriteSetText(set, c.before);
    EXPECT_EQ(ApplySpriteSetText(set, c.text), c.effect) << c.before << " / " << c.text;
    EXPECT_EQ(set.count, c.count) << c.before << " / " << c.text;
    EXPECT_EQ(set.text, c.recorded) << c.before << " / " << c.text;
  }
}

// The name ends at a space, comma or ']'. Digits after it give the effect, and an L or R in either
// case marks a side. A name longer than 64 characters is cut to its first 64, as the 70-letter
// case shows.
TEST(PictureArgument, NameThenEffectDigitsAndSides) {
  const std::string long_name(70, 'A');
  const struct {
    std::string text;
    std::string name;
    int effect;  // -1 = none given
    bool left, right;
  } cases[] = {
      {"A01 5", "A01", 5, false, false},     {"B01,12L", "B01", 12, true, false},
      {"b02]r", "b02", -1, false, true},     {"S000", "S000", -1, false, false},
      {"B01 L 3", "B01", 3, true, false},    {long_name + " 7", std::string(64, 'A'), 7, false, false},
      {"", "", -1, false, false},
  };
  for (const auto& c : cases) {
    const PictureArgument arg = ParsePictureArgument(c.text);
    EXPECT_EQ(arg.name, c.name) << c.text;
    EXPECT_EQ(arg.effect.value_or(-1), c.effect) << c.text;
    EXPECT_EQ(arg.left, c.left) << c.text;
    EXPECT_EQ(arg.right, c.right) << c.text;
  }
}

// Each of up to three characters after the S sets one channel, red first. A hex digit d gives d *
// 16 (so 9 gives 0x90), G gives 0xFF, and any other character or a missing one gives 0.
TEST(SolidColour, DigitsHexAndG) {
  const struct {
    const char* name;
    uint32_t rgb;
  } cases[] = {{"S000", 0x000000}, {"S9aG", 0x90A0FF}, {"sFfz", 0xF0F000}, {"S1", 0x100000}, {"S", 0}};
  for (const auto& c : cases) EXPECT_EQ(SolidColour(c.name), c.rgb) << c.name;
}

// The empty name is refused. So is any name containing "..", a slash or a backslash, a drive
// colon, or a leading separator.
TEST(ExportName, OnlyPlainNamesStayInTheFolder) {
  const struct {
    std::string name;
    bool safe;
  } cases[] = {
      {"ROOM01", true},   {"", false},        {"..", false},        {"../x", false}, {"a..b", false},
      {"a/b", false},     {"a\\b", false},    {"C:x", false},       {"/abs", false}, {"\\abs", false},
      {"\x95\x5C", true},  // a two-byte character whose second byte is "\"
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeExportName(c.name), c.safe) << c.name;
}

TEST(DefinitionReaders, SpriteSetsAreUpperCasedAndBackgroundSetsAreNot) {
  const std::vector<std::string_view> sprset = {"; parts", ":p1", "body", "", "face,10,-5 \r", ":P2",
                                                "a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                ":END", ":after", "x"};
  // The nine elements under P2 raise a warning, which is captured here so its text can be
  // searched.
  testing::internal::CaptureStderr();
  const DefinitionSet sprites = ReadSpriteDefinitions(sprset);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("more than 8"), std::string::npos);
  ASSERT_NE(sprites.Find("P1"), nullptr);
  // The lookup finds "p1" under its upper-cased key. The comment line and the blank line are
  // skipped, and trailing spaces and the carriage return are trimmed from the element.
  EXPECT_EQ(*sprites.Find("p1"), (std::vector<std::string>{"BODY", "FACE,10,-5"}));
  EXPECT_EQ(sprites.Find("P2")->size(), kMaxDefinitionElements);
  EXPECT_EQ(sprites.Find("AFTER"), nullptr);  // reading stops at :END

  // The $DEBUG_OUT line sets this flag instead of becoming a definition.
  bool debug_out = false;
  const std::vector<std::string_view> bgset = {"$DEBUG_OUT", ":Room", "base", "", "chair,100,200", ":END"};
  const DefinitionSet backgrounds = ReadBackgroundDefinitions(bgset, debug_out);
  EXPECT_TRUE(debug_out);
  // The key is upper-cased, but the elements keep their own case.
  EXPECT_EQ(*backgrounds.Find("ROOM"), (std::vector<std::string>{"base", "chair,100,200"}));

  // Spaces around each field are trimmed, and a negative offset is read as negative.
  const DefinitionElement placed = ParseDefinitionElement("chair, 100 ,-20");
  EXPECT_EQ(placed.name, "chair");
  EXPECT_TRUE(placed.placed);
  EXPECT_EQ(placed.x, 100);
  EXPECT_EQ(placed.y, -20);
  // A bare name carries no position, so placed stays false.
  EXPECT_FALSE(ParseDefinitionElement("base").placed);
}

}  // namespace
}  // namespace tallow
