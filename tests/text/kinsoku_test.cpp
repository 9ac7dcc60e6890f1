// The hanging-punctuation set and the opening brackets, checked against the
// characters themselves rather than a copy of the code table.
#include "text/kinsoku.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tallow {
namespace {

uint32_t Code(std::string_view sjis) {
  return uint32_t{static_cast<uint8_t>(sjis[0])} << 8 | static_cast<uint8_t>(sjis[1]);
}

// "　、。？！ー～）」』％♪ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヶ" in Shift-JIS.
constexpr std::string_view kHanging =
    "\x81\x40\x81\x41\x81\x42\x81\x48\x81\x49\x81\x5B\x81\x60\x81\x6A\x81\x76\x81\x78\x81\x93\x81\xF4"
    "\x82\x9F\x82\xA1\x82\xA3\x82\xA5\x82\xA7\x82\xC1\x82\xE1\x82\xE3\x82\xE5\x82\xEC"
    "\x83\x40\x83\x42\x83\x44\x83\x46\x83\x48\x83\x62\x83\x83\x83\x85\x83\x87\x83\x8E\x83\x96";

TEST(Kinsoku, TheThirtyThreeHangingCharacters) {
  ASSERT_EQ(kHanging.size(), 66u);
  for (size_t i = 0; i < kHanging.size(); i += 2) EXPECT_TRUE(IsKinsoku(Code(kHanging.substr(i, 2)))) << i / 2;
}

TEST(Kinsoku, OthersDoNotHang) {
  // あ, ア, 「, （, 『, ・, …, full-size つ, one-byte "." and ","
  for (uint32_t code : {0x82A0u, 0x8341u, 0x8175u, 0x8169u, 0x8177u, 0x8145u, 0x8163u, 0x82C2u, uint32_t{'.'},
                        uint32_t{','}, 0u}) {
    EXPECT_FALSE(IsKinsoku(code)) << std::hex << code;
  }
}

TEST(Kinsoku, OpeningBrackets) {
  EXPECT_TRUE(IsOpeningBracket(Code("\x81\x75")));   // 「
  EXPECT_TRUE(IsOpeningBracket(Code("\x81\x69")));   // （
  EXPECT_TRUE(IsOpeningBracket(Code("\x81\x77")));   // 『
  EXPECT_FALSE(IsOpeningBracket(Code("\x81\x76")));  // 」
  EXPECT_FALSE(IsOpeningBracket(Code("\x81\x6D")));  // ［
  EXPECT_FALSE(IsOpeningBracket('('));
}

}  // namespace
}  // namespace tallow
