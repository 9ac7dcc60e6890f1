// Characters of menu captions and the glyph ranges built from them.
#include "platform/menu_glyphs.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

// Each case pairs raw bytes, which may hold malformed UTF-8, with the exact code points that must
// come out once every bad sequence is dropped; the name labels failures.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<uint32_t> expected;
};

TEST(MenuGlyphsTest, DecodesUtf8AndSkipsBadBytes) {
  const DecodeCase cases[] = {
      {"ascii", "OK", {'O', 'K'}},
      {"japanese", "終了", {0x7D42, 0x4E86}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"stray continuation", "a\x80" "b", {'a', 'b'}},
      {"overlong", "\xC0\x80" "a", {'a'}},
      {"surrogate", "\xED\xA0\x80" "a", {'a'}},
      {"above U+10FFFF", "\xF4\x90\x80\x80" "a", {'a'}},
      {"cut at the end", "a\xE3\x81", {'a'}},
      {"lead then ascii", "\xE3" "ab", {'a', 'b'}},
  };
  for (const DecodeCase& c : cases) {
    std::vector<uint32_t> got;
    // AppendCodepoints appends rather than replacing, so each case starts from its own empty
    // vector and the whole output is compared.
    AppendCodepoints(c.bytes, got);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(MenuGlyphsTest, GathersEveryCaptionHiddenOnesToo) {
  MenuItem quit{12, "終", true, true, {}};
  quit.children = {{14, "了", true, true, {}}, {1, "次", true, false, {}}};
  std::vector<uint32_t> got;
  // The order expected is depth first: the parent's caption, its children in order, then the next
  // top-level item. Items whose last flag is false still add their characters.
  AppendMenuCodepoints({quit, {20, "A", true, false, {}}}, got);
  EXPECT_EQ(got, (std::vector<uint32_t>{0x7D42, 0x4E86, 0x6B21, 'A'}));
}

TEST(MenuGlyphsTest, RangesAreSortedMergedAndTerminated) {
  // The 0, the duplicate 0x30FC and 0x1F600 (above the 0xFFFF limit) must all be dropped.
  const std::vector<uint32_t> ranges =
      GlyphRanges({0x30FC, 'b', 'a', 'c', 0x30FC, 0, 0x1F600, 'x', 0x30FB}, 0xFFFF);
  // The result is inclusive first/last pairs, sorted and merged where code points touch ('a'..'c',
  // 0x30FB..0x30FC), closed by a single 0; empty input gives only the 0.
  EXPECT_EQ(ranges, (std::vector<uint32_t>{'a', 'c', 'x', 'x', 0x30FB, 0x30FC, 0}));
  EXPECT_EQ(GlyphRanges({}, 0xFFFF), (std::vector<uint32_t>{0}));
}

}  // namespace
}  // namespace tallow
