// The naming rules of the sound commands: effect categories, level variants,
// remembered names and music entry names.
#include "audio/sound_names.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

TEST(SoundNames, EffectCategories) {
  const std::array<int32_t, 5> switches{1, 1, 0, 1, 1};  // SE2 off
  struct Case {
    const char* name;
    int category;
    bool plays;
  };
  const Case cases[] = {
      {"SEH2RAIN", 2, false}, {"SEH0", 0, true},     {"SEH4ABCD1_A", 4, true}, {"SEH5X", -1, true},
      {"SEHX", -1, true},     {"SEH", -1, true},     {"SE2", -1, true},        {"XSEH2", -1, true},
      {"seh2", -1, true},  // the commands upper-case first; the rule itself compares exactly
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EffectCategory(c.name), c.category) << c.name;
    EXPECT_EQ(EffectCategoryEnabled(c.name, switches), c.plays) << c.name;
  }
}

TEST(SoundNames, LoopLevelVariants) {
  const std::array<int32_t, 5> levels{2, 0, 1, 0, -1};  // SE_LVL0..4
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"SEH4RAIN1_A", "SEH4RAIN1_C"},   // 9th byte '1' selects SE_LVL0 = 2
      {"SEH4RAIN3_A", "SEH4RAIN3_B"},   // SE_LVL2 = 1
      {"SEH4RAIN5_B", "SEH4RAIN5_A"},   // SE_LVL4 = -1
      {"SEH4RAIN2_A", "SEH4RAIN2_A"},   // SE_LVL1 = 0
      {"SEH4RAIN1_AZZ", "SEH4RAIN1_CZZ"},
      {"SEH4RAIN6_A", "SEH4RAIN6_A"},   // no variant 6
      {"SEH4RAIN0_A", "SEH4RAIN0_A"},
      {"SEH3RAIN1_A", "SEH3RAIN1_A"},   // only category 4
      {"SEH4RAIN1_", "SEH4RAIN1_"},     // too short for an 11th byte
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    ApplyLoopLevelOffset(name, levels);
    EXPECT_EQ(name, c.expected) << c.name;
  }
  std::string wraps = "SEH4RAIN1_\xFF";
  ApplyLoopLevelOffset(wraps, {2, 0, 0, 0, 0});
  EXPECT_EQ(wraps, std::string("SEH4RAIN1_\x01"));
}

TEST(SoundNames, RememberedNamesKeepWholeCharacters) {
  EXPECT_EQ(TruncateSoundName("V0001"), "V0001");
  EXPECT_EQ(TruncateSoundName(std::string(40, 'A')), std::string(29, 'A'));
  // 28 ASCII bytes and a two-byte character: the character does not fit.
  const std::string sjis = std::string(28, 'A') + "\x82\xA0";
  EXPECT_EQ(TruncateSoundName(sjis), std::string(28, 'A'));
  EXPECT_EQ(TruncateSoundName(std::string(27, 'A') + "\x82\xA0"), std::string(27, 'A') + "\x82\xA0");
  // A lead byte alone at the end is kept as it is.
  EXPECT_EQ(TruncateSoundName("AB\x82"), "AB\x82");
}

TEST(SoundNames, MusicEntries) {
  EXPECT_EQ(MusicEntryName(3), "M03");
  EXPECT_EQ(MusicEntryName(12), "M12");
  EXPECT_EQ(MusicEntryName(123), "M123");
  EXPECT_EQ(MusicEntryName(0), "M00");
}

}  // namespace
}  // namespace tallow
