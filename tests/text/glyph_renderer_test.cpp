// The glyph renderer with fixed block glyphs: exact blend values, the shadow,
// colours, the private character, blanks, the full cache, skipping, clipping
// on all four sides and the string drawers; one smoke test on the real font.
#include "text/glyph_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "platform/glyph_service_source.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::FilledSurface;
using test::PixelAt;

constexpr int kPitch = 13;

Surface GaijiPicture() {
  // Blue 255 everywhere but a 4 x 4 corner of blue 0.
  Surface pic = FilledSurface(24, 24, 0);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) pic.Row(y)[x * 3] = (x < 4 && y < 4) ? 0 : 255;
  }
  return pic;
}

class GlyphRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.FontName = "IPAGothic";
    settings.FONTSIZE = 22;
    layout[TX_PITCH_X] = kPitch;
    glyphs.CreateGlyphRenderer(GaijiPicture());
  }
  // Left edges of runs of `value` along row y.
  static std::vector<int> RunStarts(const Surface& s, int y, uint32_t value) {
    std::vector<int> starts;
    for (int x = 0; x < s.width; ++x) {
      if (PixelAt(s, x, y) == value && (x == 0 || PixelAt(s, x - 1, y) != value)) starts.push_back(x);
    }
    return starts;
  }

  test::FakeGlyphSource source;
  Settings settings;
  LayoutParams layout;
  Variables vars;
  InterpreterState interpreter;
  GlyphRenderer glyphs{source, settings, layout, vars, interpreter};
};

TEST_F(GlyphRendererTest, BlendValuesAndShadowPlacement) {
  Surface s = FilledSurface(64, 64, 100);
  glyphs.SetTextColour(8);  // white
  glyphs.SelectGlyph("A");
  glyphs.DrawGlyph(s, 10, 10);
  // Full coverage of white: (100 x 0 + 255 x 255) >> 8.
  EXPECT_EQ(PixelAt(s, 10 + test::kBlockLeft, 10 + test::kBlockTop), 0xFEFEFEu);
  EXPECT_EQ(PixelAt(s, 10 + test::kBlockLeft + 7, 10 + test::kBlockTop + 15), 0xFEFEFEu);
  // Below the block the shadow lands one row further down and one pixel right:
  // cell (18, 6) has one inked neighbour (63) -> 100 x 192 >> 8 = 75.
  EXPECT_EQ(PixelAt(s, 10 + 1 + 6, 10 + 19), 0x4B4B4Bu);
  // Cell (17, 6) has three (191): 100 x 64 >> 8 = 25; no glyph row covers it.
  EXPECT_EQ(PixelAt(s, 10 + 1 + 6, 10 + 18), 0x191919u);
  // A pixel whose 8-byte groups carry no coverage in either pass keeps its value.
  EXPECT_EQ(PixelAt(s, 10 + 30, 10 + 5), 0x646464u);
}

TEST_F(GlyphRendererTest, UntouchedGroupsStayBitExact) {
  std::mt19937 rng(7);
  Surface s(80, 80);
  for (uint8_t& b : s.pixels) b = static_cast<uint8_t>(rng());
  const Surface before = s;
  glyphs.SetTextColour(2);
  glyphs.SelectGlyph("A");
  glyphs.DrawGlyph(s, 20, 20);
  int changed = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool in_reach = x >= 20 && x <= 20 + 32 && y >= 20 && y < 20 + 36;
      if (!in_reach) {
        EXPECT_EQ(PixelAt(s, x, y), PixelAt(before, x, y)) << x << "," << y;
      }
      changed += PixelAt(s, x, y) != PixelAt(before, x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(changed, test::kBlockWidth * test::kBlockHeight);
  for (int y = 20; y < 56; ++y) EXPECT_EQ(PixelAt(s, 20 + 30, y), PixelAt(before, 20 + 30, y)) << y;
}

TEST_F(GlyphRendererTest, ColourIndexes) {
  struct Case {
    int index;
    uint32_t s037;          // default colour, 0x00BBGGRR
    uint8_t r, g, b;        // the colour drawn
  } cases[] = {
      {0, 0x00336699, 0x99, 0x66, 0x33},  // the speaker's colour
      {0, 0x00FF0000, 0x00, 0x00, 0xFF},  // S037 changed: same index, new colour
      {1, 0, 0, 128, 0},
      {2, 0, 255, 0, 0},
      {7, 0, 192, 192, 192},
      {8, 0x00336699, 255, 255, 255},     // a multiple of 8 is white, not the default
      {9, 0, 0, 128, 0},
      {-1, 0, 192, 192, 192},             // low three bits
  };
  for (const Case& c : cases) {
    vars.S[kDefaultColourVar] = static_cast<int32_t>(c.s037);
    glyphs.SetTextColour(c.index);
    glyphs.SelectGlyph("A");
    Surface s = FilledSurface(48, 48, 0);
    glyphs.DrawGlyph(s, 0, 0);
    const uint8_t* p = s.Row(test::kBlockTop) + test::kBlockLeft * 3;
    EXPECT_EQ(p[2], c.r * 255 >> 8) << "index " << c.index;
    EXPECT_EQ(p[1], c.g * 255 >> 8) << "index " << c.index;
    EXPECT_EQ(p[0], c.b * 255 >> 8) << "index " << c.index;
  }
}

TEST_F(GlyphRendererTest, PrivateCharacterComesFromThePictureNotTheFont) {
  for (uint32_t code : source.asked) EXPECT_NE(code, kGaijiCode);
  glyphs.SetTextColour(8);
  glyphs.SelectGlyph("\x9B\x95");
  Surface s = FilledSurface(48, 48, 0);
  glyphs.DrawGlyph(s, 0, 0);
  EXPECT_EQ(PixelAt(s, 2 + 10, 2 + 10), 0xFEFEFEu);
  EXPECT_EQ(PixelAt(s, 2 + 1, 2 + 1), 0u);  // the picture's blue-0 corner
  EXPECT_EQ(PixelAt(s, 2 + 23, 2 + 23), 0xFEFEFEu);
  EXPECT_EQ(PixelAt(s, 2 + 24, 2 + 10), 0u);
  for (uint32_t code : source.asked) EXPECT_NE(code, kGaijiCode);
}

TEST_F(GlyphRendererTest, BlanksAndOversizedBitmapsDrawNothingAndAreNotCached) {
  source.make = [](uint32_t code) {
    if (code == 'W') return test::MakeGlyph(48, 48, 0, test::kFakeAscent, 64);  // 2,304 bytes
    return test::BlockGlyph(code);
  };
  std::mt19937 rng(3);
  Surface s(64, 64);
  for (uint8_t& b : s.pixels) b = static_cast<uint8_t>(rng());
  const Surface before = s;
  const int count = glyphs.CachedGlyphCount();
  for (const char* text : {" ", "W", "\x81\x40"}) {
    glyphs.SelectGlyph("A");  // something inked first: the blank must clear it
    glyphs.SelectGlyph(text);
    glyphs.DrawGlyph(s, 5, 5);
    EXPECT_EQ(test::DifferingPixels(s, before), 0) << text;
  }
  EXPECT_EQ(glyphs.CachedGlyphCount(), count + 1);  // only "A"
  source.asked.clear();
  glyphs.SelectGlyph("W");
  EXPECT_EQ(source.asked, std::vector<uint32_t>{'W'});  // asked again, every time
}

TEST_F(GlyphRendererTest, FullCacheStillDrawsAndStopsGrowing) {
  ASSERT_EQ(glyphs.CachedGlyphCount(), 194);  // 195 codes; the ideographic space has no ink
  for (uint32_t i = 0; glyphs.CachedGlyphCount() < GlyphCache::kCapacity; ++i) {
    const char two[2] = {static_cast<char>(0x88 + i / 188), static_cast<char>(0x40 + i % 188)};
    glyphs.SelectGlyph(std::string_view(two, 2));
  }
  source.asked.clear();
  glyphs.SetTextColour(8);
  for (int round = 0; round < 2; ++round) {
    glyphs.SelectGlyph("\xE0\x40");
    Surface s = FilledSurface(48, 48, 0);
    glyphs.DrawGlyph(s, 0, 0);
    EXPECT_EQ(PixelAt(s, test::kBlockLeft, test::kBlockTop), 0xFEFEFEu);
    EXPECT_EQ(glyphs.CachedGlyphCount(), 1000);
  }
  EXPECT_EQ(source.asked, (std::vector<uint32_t>{0xE040, 0xE040}));
}

TEST_F(GlyphRendererTest, SkipStateTwoTouchesNothing) {
  glyphs.SelectGlyph(" ");
  interpreter.SkipState = kSkipDrawsNothing;
  source.asked.clear();
  glyphs.SelectGlyph("\xE0\x41");
  EXPECT_TRUE(source.asked.empty());
  interpreter.SkipState = 0;
  glyphs.SelectGlyph("A");
  interpreter.SkipState = kSkipDrawsNothing;
  Surface s = FilledSurface(48, 48, 9);
  const Surface before = s;
  glyphs.DrawGlyph(s, 0, 0);
  glyphs.DrawTextLeft("AAA", 0, 0, 2, s);
  EXPECT_EQ(test::DifferingPixels(s, before), 0);
}

TEST_F(GlyphRendererTest, ClippedOnAllFourSides) {
  // A glyph cut at an edge shows exactly the part an uncut one shows there:
  // exact over black, within one step over grey (a cut 8-byte group may keep
  // a zero-mask byte that the whole group would have taken down by one).
  constexpr int kW = 40, kH = 50, kMargin = 64;
  struct Case {
    int x, y;
  } cases[] = {{-10, 5}, {-31, 5}, {30, 5}, {39, 5}, {5, -20}, {5, -35}, {5, 40}, {5, 49}, {-20, -30}, {35, 45}};
  glyphs.SetTextColour(4);
  glyphs.SelectGlyph("A");
  for (uint8_t background : {uint8_t{0}, uint8_t{200}}) {
    for (const Case& c : cases) {
      Surface small = FilledSurface(kW, kH, background);
      Surface big = FilledSurface(kW + 2 * kMargin, kH + 2 * kMargin, background);
      glyphs.DrawGlyph(small, c.x, c.y);
      glyphs.DrawGlyph(big, c.x + kMargin, c.y + kMargin);
      for (int y = 0; y < kH; ++y) {
        for (int i = 0; i < kW * 3; ++i) {
          const int got = small.Row(y)[i];
          const int want = big.Row(y + kMargin)[kMargin * 3 + i];
          ASSERT_LE(std::abs(got - want), background == 0 ? 0 : 1)
              << "glyph at " << c.x << "," << c.y << " byte " << i << " row " << y;
        }
      }
    }
  }
}

TEST_F(GlyphRendererTest, StringDrawerPositions) {
  struct Case {
    const char* what;
    std::string text;
    int kind;  // 0 left, 1 centred, 2 centred with pitch 20
    std::vector<int> cells;  // x of each drawn cell
  } cases[] = {
      {"left", "AB", 0, {100 + 13, 100 + 26}},
      {"left, two-byte first", "\x82\xA0" "A", 0, {100 + 13, 100 + 39}},
      {"centred", "AB", 1, {100 + 13 - 13, 100 + 26 - 13}},
      {"centred, odd length", "ABC", 1, {100 + 13 - 19, 100 + 26 - 19, 100 + 39 - 19}},
      {"centred with pitch", "AB", 2, {100 + 20 - 20, 100 + 40 - 20}},
      {"lone lead byte at the end", "A\x82", 0, {100 + 13}},
      {"stops at a NUL", std::string("A\0B", 3), 0, {100 + 13}},
  };
  for (const Case& c : cases) {
    Surface s = FilledSurface(300, 40, 0);
    if (c.kind == 0) glyphs.DrawTextLeft(c.text, 100, 0, 8, s);
    if (c.kind == 1) glyphs.DrawTextCentred(c.text, 100, 0, 8, s);
    if (c.kind == 2) glyphs.DrawTextCentredPitch(c.text, 100, 20, 8, s, 0);
    std::vector<int> want;
    for (int x : c.cells) want.push_back(x + test::kBlockLeft);
    EXPECT_EQ(RunStarts(s, test::kBlockTop, 0xFEFEFE), want) << c.what;
  }
}

TEST(GlyphRendererSmoke, RealFontDrawsKanji) {
  GlyphService service;
  if (!service.Ready()) GTEST_SKIP() << "no FreeType";
  GlyphServiceSource source(service);
  Settings settings;
  settings.FontName = "MS Gothic";
  settings.FONTSIZE = 22;
  LayoutParams layout;
  Variables vars;
  InterpreterState interpreter;
  GlyphRenderer glyphs(source, settings, layout, vars, interpreter);
  glyphs.CreateGlyphRenderer(Surface{});
  if (glyphs.CachedGlyphCount() <= 1) GTEST_SKIP() << "no Japanese face installed";
  // All but the ideographic space and 0x837F, which is no character.
  EXPECT_EQ(glyphs.CachedGlyphCount(), 193);
  glyphs.SelectGlyph("\x8A\xBF");  // 漢
  EXPECT_EQ(glyphs.CachedGlyphCount(), 194);
  Surface s = FilledSurface(40, 40, 0);
  glyphs.DrawGlyph(s, 2, 0);
  int full = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) full += PixelAt(s, x, y) == 0xFEFEFE ? 1 : 0;
  }
  EXPECT_GT(full, 30);
}

}  // namespace
}  // namespace tallow
