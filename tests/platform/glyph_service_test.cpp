// The glyph service with the real IPA faces: grey levels, the black box and
// its origin, mono and bold, bad codes and sizes, measuring and whole strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/glyph_service.h"
#include "platform/text_codec.h"

namespace tallow {
namespace {

// Shift-JIS double-byte codes are passed as one number with the lead byte high and the trail byte
// low; the same bytes spelled as a string appear in the whole-text test.
constexpr uint32_t kKan = 0x8ABF;      // 漢
constexpr uint32_t kHiraA = 0x82A0;    // あ
constexpr uint32_t kIdeoSpace = 0x8140;
// Converted once through the codec, so the face-name test can pass this name as Shift-JIS bytes,
// the way a style carries it.
const std::string kMsGothicSjis =
    Utf8ToSjis("\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");  // ＭＳ ゴシック

// Style(22) asks for a 22-point size, which FontSize::Points turns into a 29-pixel em; bold,
// anti-aliasing and face can be overridden in that order.
GlyphStyle Style(int points, bool bold = false, bool antialias = true, std::string face = "MS Gothic") {
  return {std::move(face), FontSize::Points(points), bold, antialias};
}

// Sums every level, padding included; padding must be zero in a well-formed glyph, so the sum
// counts only drawn ink.
int Ink(const GreyGlyph& g) {
  int sum = 0;
  for (uint8_t v : g.levels) sum += v;
  return sum;
}

// Layout invariants of every non-empty glyph bitmap.
void ExpectWellFormed(const GreyGlyph& g) {
  ASSERT_FALSE(g.Empty());
  EXPECT_GT(g.width, 0);
  EXPECT_GT(g.height, 0);
  // Together with the next two checks this fixes the pitch as the width rounded up to a multiple
  // of 4: a glyph 13 pixels wide must have pitch 16, and one 16 wide keeps pitch 16.
  EXPECT_EQ(g.pitch % 4, 0);
  EXPECT_GE(g.pitch, g.width);
  EXPECT_LT(g.pitch, g.width + 4);
  ASSERT_EQ(g.ByteSize(), static_cast<size_t>(g.pitch) * g.height);
  for (int y = 0; y < g.height; ++y) {
    // Scans the whole pitch, not only the width, so any level left in the padding columns is
    // caught.
    for (int x = 0; x < g.pitch; ++x) {
      const uint8_t v = g.Level(x, y);
      EXPECT_LE(v, kGlyphFullLevel);
      if (x >= g.width) {
        EXPECT_EQ(v, 0) << "padding at " << x << "," << y;
      }
    }
  }
  // The black box is tight: ink on its first and last row and column.
  const auto row_ink = [&](int y) {
    for (int x = 0; x < g.width; ++x) {
      if (g.Level(x, y)) return true;
    }
    return false;
  };
  const auto col_ink = [&](int x) {
    for (int y = 0; y < g.height; ++y) {
      if (g.Level(x, y)) return true;
    }
    return false;
  };
  // A box with an empty border row or column would fail here, so extra blank margin around the ink
  // is not allowed.
  EXPECT_TRUE(row_ink(0) && row_ink(g.height - 1) && col_ink(0) && col_ink(g.width - 1));
}

TEST(GlyphService, FontSizePointsAreAt96Dpi) {
  // Points convert at 96/72 pixels per point and round to nearest: 23 points is 30.67 pixels and
  // gives 31, and 22 points is 29.33 and gives 29, so truncating would fail the 23 case; 0 stays
  // 0.
  const struct { int points, em; } cases[] = {{18, 24}, {22, 29}, {23, 31}, {24, 32}, {9, 12}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(FontSize::Points(c.points).em_pixels, c.em) << c.points;
  // Pixels takes the em size as given, with no conversion.
  EXPECT_EQ(FontSize::Pixels(48).em_pixels, 48);
}

TEST(GlyphService, KanjiRendersWith65Levels) {
  GlyphService service;
  // Stops the test at once if the service could not start, instead of failing every later check.
  ASSERT_TRUE(service.Ready());
  const GreyGlyph g = service.RenderGlyph(kKan, Style(22));
  ExpectWellFormed(g);
  EXPECT_GT(g.ascent, 0);
  // The glyph's ascent is the line's ascent from Metrics, not a per-glyph value, so every glyph of
  // one style shares a baseline.
  EXPECT_EQ(g.ascent, service.Metrics(Style(22)).ascent);
  EXPECT_EQ(*std::max_element(g.levels.begin(), g.levels.end()), kGlyphFullLevel);
  // Anti-aliased: some intermediate levels at the edges.
  EXPECT_TRUE(std::any_of(g.levels.begin(), g.levels.end(), [](uint8_t v) { return v > 0 && v < 64; }));
  // A full-width character: its box sits within its advance, near the em size.
  EXPECT_EQ(g.advance, 29);
  EXPECT_GE(g.origin_x, 0);
  // The box may reach one pixel past the advance, so ink may touch the next character's first
  // column.
  EXPECT_LE(g.origin_x + g.width, g.advance + 1);
  // origin_y is the height of the box top above the baseline; more than half the box lies above
  // the baseline for this character.
  EXPECT_GT(g.origin_y, g.height / 2);
}

// The message text places a glyph at cell row 2 + ascent - origin_y in a
// 36-row cell of 32 columns and refuses bitmaps of 2,304 bytes or more: over
// the settings dialog's sizes, ordinary characters must fit.
TEST(GlyphService, MessageGlyphsFitTheCellAtSettingSizes) {
  GlyphService service;
  const uint32_t codes[] = {kKan, kHiraA, 0x8342, 0x8175, 0x8176, 0x8142, 0x8163, 0x8149, 0x93FA,
                            0x824F, 'g', 'A', 'j', 0xB1};
  // Covers every size from 18 to 23 points, regular and bold, for a mix of full-width and one-byte
  // characters including descenders.
  for (int points = 18; points <= 23; ++points) {
    for (const bool bold : {false, true}) {
      for (uint32_t code : codes) {
        const GreyGlyph g = service.RenderGlyph(code, Style(points, bold));
        ASSERT_FALSE(g.Empty()) << std::hex << code;
        // The cell row of the box top: if origin_y equals the ascent the box starts at row 2, and
        // a descender pushes top + height toward the 36-row bottom.
        const int top = 2 + g.ascent - g.origin_y;
        EXPECT_GE(top, 0) << std::hex << code << " at " << std::dec << points;
        EXPECT_LE(top + g.height, 36) << std::hex << code << " at " << std::dec << points;
        EXPECT_GE(g.origin_x, 0);
        EXPECT_LE(g.origin_x + g.width, 32);
        EXPECT_LT(g.ByteSize(), 2304u);
      }
    }
  }
}

TEST(GlyphService, MonoModeGivesTwoLevels) {
  GlyphService service;
  for (uint32_t code : {kKan, kHiraA, uint32_t{'R'}}) {
    const GreyGlyph g = service.RenderGlyph(code, Style(22, false, false));
    ExpectWellFormed(g);
    // With anti-aliasing off, only 0 and the full level 64 may appear.
    EXPECT_TRUE(std::all_of(g.levels.begin(), g.levels.end(), [](uint8_t v) { return v == 0 || v == 64; }));
  }
}

TEST(GlyphService, BoldIsWiderWithMoreInk) {
  GlyphService service;
  for (uint32_t code : {kKan, kHiraA, uint32_t{'l'}}) {
    const GreyGlyph regular = service.RenderGlyph(code, Style(22));
    const GreyGlyph bold = service.RenderGlyph(code, Style(22, true));
    ExpectWellFormed(bold);
    EXPECT_GT(bold.width, regular.width) << std::hex << code;
    EXPECT_GT(bold.advance, regular.advance) << std::hex << code;
    // Bold must add more than a tenth of the regular ink; the integer product rounds down, so 1000
    // units of regular ink require bold to exceed 1100.
    EXPECT_GT(Ink(bold), Ink(regular) * 11 / 10) << std::hex << code;
    // Bold widens the box and advance but leaves the ascent alone, so regular and bold text share
    // a baseline.
    EXPECT_EQ(bold.ascent, regular.ascent);
  }
}

TEST(GlyphService, FaceNameChoosesTheFace) {
  GlyphService service;
  // ResolveFace maps the requested name to an installed family; the Shift-JIS spelling of the
  // gothic name resolves to IPAGothic.
  const auto gothic = service.ResolveFace(Style(22, false, true, kMsGothicSjis));
  ASSERT_TRUE(gothic.has_value());
  EXPECT_EQ(gothic->family, "IPAGothic");
  const GreyGlyph sans = service.RenderGlyph(kKan, Style(22, false, true, kMsGothicSjis));
  const GreyGlyph serif = service.RenderGlyph(kKan, Style(22, false, true, "MS Mincho"));
  ExpectWellFormed(serif);
  // The mincho request must draw a different bitmap from the gothic one, showing that the name
  // picks the face.
  EXPECT_NE(sans.levels, serif.levels);
  // Unknown faces still show Japanese.
  ExpectWellFormed(service.RenderGlyph(kHiraA, Style(22, false, true, "No Such Face 7f3a")));
}

TEST(GlyphService, SizeChangesApplyToTheNextGlyph) {
  GlyphService service;
  const GreyGlyph first = service.RenderGlyph(kKan, Style(22));
  const GreyGlyph smaller = service.RenderGlyph(kKan, Style(18));
  const GreyGlyph again = service.RenderGlyph(kKan, Style(22));
  EXPECT_LT(smaller.width, first.width);
  EXPECT_LT(smaller.ascent, first.ascent);
  // Rendering 22 points again after an 18-point glyph gives the same levels, so no size state
  // carries over between calls.
  EXPECT_EQ(again.levels, first.levels);
  // A fresh service at 18 points matches too, so the output does not depend on what the service
  // drew before.
  EXPECT_EQ(GlyphService().RenderGlyph(kKan, Style(18)).levels, smaller.levels);
  const GreyGlyph big = service.RenderGlyph(kKan, {"MS Gothic", FontSize::Pixels(48)});
  // A 48-pixel em given directly in pixels yields a box wider than 40 pixels.
  EXPECT_GT(big.width, 40);
}

TEST(GlyphService, BadCodesAndBlanksGiveEmptyGlyphs) {
  GlyphService service;
  const struct { uint32_t code; bool advances; } cases[] = {
      {0x00, false}, {0x1F, false}, {0x7F, false}, {0x80, false}, {0xA0, false}, {0xFF, false},
      {0x81, false},      // a lead byte alone
      {0x8100, false},    // lead byte with a bad trail byte
      {0x817F, false},
      {0x4142, false},    // two one-byte characters
      {0x8540, false},    // unassigned in code page 932
      {0x10000, false}, {0xFFFFFFFF, false},
      {0x20, true},  {kIdeoSpace, true},  // blanks: nothing to draw, but they advance
  };
  // Every case draws nothing, yet the ascent stays positive so line layout still works; only the
  // two blanks report a nonzero advance.
  for (const auto& c : cases) {
    const GreyGlyph g = service.RenderGlyph(c.code, Style(22));
    EXPECT_TRUE(g.Empty()) << std::hex << c.code;
    EXPECT_EQ(g.ByteSize(), 0u);
    EXPECT_EQ(g.width, 0);
    EXPECT_EQ(g.advance > 0, c.advances) << std::hex << c.code;
    EXPECT_GT(g.ascent, 0);
  }
  // The converter is still in step after the bad codes.
  ExpectWellFormed(service.RenderGlyph(kHiraA, Style(22)));
}

TEST(GlyphService, SizesOutOfRangeDrawNothing) {
  GlyphService service;
  // Valid em sizes run from 1 to kMaxEmPixels. Zero, negatives, one past the limit and 2^30 are
  // each refused by rendering, measuring, text bitmaps and metrics alike.
  for (const int em : {0, -29, kMaxEmPixels + 1, 1 << 30}) {
    const GlyphStyle style{"MS Gothic", FontSize::Pixels(em)};
    EXPECT_TRUE(service.RenderGlyph(kKan, style).Empty()) << em;
    EXPECT_EQ(service.MeasureText("abc", style), 0);
    EXPECT_TRUE(service.RenderText("abc", style).levels.empty());
    EXPECT_EQ(service.Metrics(style).ascent, 0);
  }
  // The limit itself is inclusive.
  EXPECT_FALSE(service.RenderGlyph(kKan, {"MS Gothic", FontSize::Pixels(kMaxEmPixels)}).Empty());
}

TEST(GlyphService, MeasureTextSumsAdvances) {
  GlyphService service;
  const GlyphStyle style = Style(22);
  // Advances come from the service itself, so the expected widths hold whatever the face's actual
  // sizes.
  const int a = service.RenderGlyph(kHiraA, style).advance;
  const int x = service.RenderGlyph('x', style).advance;
  const struct { std::string text; int width; } cases[] = {
      {"", 0},
      {"\x82\xA0\x82\xA0", 2 * a},
      {"x\x82\xA0x", a + 2 * x},
      {"\x82\xA0\x82", a},        // lead byte at the end counts nothing
      {"\x80\xFFx", x},           // bytes that are no character count nothing
      {"\x81\x40", a},            // the ideographic space is full width
  };
  // For example "x", then the two-byte character, then "x" measures a + 2x.
  for (const auto& c : cases) EXPECT_EQ(service.MeasureText(c.text, style), c.width) << c.text;
  // Bold advances are wider, so two bold x's exceed two regular ones.
  EXPECT_GT(service.MeasureText("xx", Style(22, true)), 2 * x);
  // The proportional face gives the narrow i a smaller advance than the fixed-pitch face does.
  EXPECT_LT(service.MeasureText("iiii", Style(22, false, true, "MS PGothic")),
            service.MeasureText("iiii", Style(22, false, true, "MS Gothic")));
}

TEST(GlyphService, RenderTextPlacesEachGlyphOnTheBaseline) {
  GlyphService service;
  const GlyphStyle style = Style(22);
  const std::string text = "A\x8A\xBF";  // "A漢"
  const TextBitmap bitmap = service.RenderText(text, style);
  ASSERT_FALSE(bitmap.levels.empty());
  // The bitmap's advance equals the measured width, so following text can be placed using either.
  EXPECT_EQ(bitmap.advance, service.MeasureText(text, style));
  EXPECT_EQ(bitmap.pitch % 4, 0);
  ASSERT_EQ(bitmap.levels.size(), static_cast<size_t>(bitmap.pitch) * bitmap.height);
  const FontMetrics metrics = service.Metrics(style);
  // top and left are the bitmap's offsets from the pen origin at the line top. They may be
  // negative when ink reaches left of the pen or above the line, and the bitmap still covers the
  // whole line height and advance.
  EXPECT_LE(bitmap.top, 0);
  EXPECT_LE(bitmap.left, 0);
  EXPECT_GE(bitmap.top + bitmap.height, metrics.ascent + metrics.descent);
  EXPECT_GE(bitmap.left + bitmap.width, bitmap.advance);

  // Each glyph appears unchanged at its pen position.
  int pen = 0;
  for (uint32_t code : {uint32_t{'A'}, kKan}) {
    const GreyGlyph g = service.RenderGlyph(code, style);
    // For 'A' the pen is 0, so its box starts at column origin_x - left; the kanji starts one 'A'
    // advance further right.
    const int x0 = pen + g.origin_x - bitmap.left;
    // ascent - origin_y is the box top measured down from the line top; subtracting top converts
    // it to a bitmap row.
    const int y0 = metrics.ascent - g.origin_y - bitmap.top;
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        // Only inked pixels are compared, since a neighbouring glyph's box may overlap this one's
        // empty pixels.
        if (g.Level(x, y) == 0) continue;
        ASSERT_EQ(bitmap.Level(x0 + x, y0 + y), g.Level(x, y)) << code << " " << x << "," << y;
      }
    }
    pen += g.advance;
  }
  int ink = 0;
  for (uint8_t v : bitmap.levels) ink += v;
  // The total ink equals the two glyphs' ink added together, so nothing is clipped and overlapping
  // boxes neither add nor lose ink.
  EXPECT_EQ(ink, Ink(service.RenderGlyph('A', style)) + Ink(service.RenderGlyph(kKan, style)));
}

TEST(GlyphService, RenderTextOfBlanksHasWidthButNoBitmap) {
  GlyphService service;
  // Two one-byte spaces then the ideographic space: all blanks, so no bitmap, but they still have
  // a width.
  const TextBitmap bitmap = service.RenderText("  \x81\x40", Style(22));
  EXPECT_TRUE(bitmap.levels.empty());
  EXPECT_EQ(bitmap.advance, service.MeasureText("  \x81\x40", Style(22)));
  EXPECT_GT(bitmap.advance, 0);
}

TEST(GlyphService, HugeTextIsRefused) {
  GlyphService service;
  const GlyphStyle style{"MS Gothic", FontSize::Pixels(kMaxEmPixels)};
  const std::string text(1000000, 'W');  // over a hundred million pixels wide
  const TextBitmap bitmap = service.RenderText(text, style);
  EXPECT_TRUE(bitmap.levels.empty());
  // Refused text reports advance 0, not the width it would have had.
  EXPECT_EQ(bitmap.advance, 0);
  // Just under the limit still draws.
  const int64_t cell = service.Metrics(style).ascent + service.Metrics(style).descent + 8;
  const int advance = service.RenderGlyph('W', style).advance;
  // With height at most cell and width about count times advance, count = limit / cell / advance -
  // 2 keeps the area under kMaxTextBitmapPixels with two glyphs to spare; cell is int64_t, so the
  // division is done in 64 bits.
  const std::string fits(static_cast<size_t>(kMaxTextBitmapPixels / cell / advance) - 2, 'W');
  EXPECT_FALSE(service.RenderText(fits, style).levels.empty());
}

}  // namespace
}  // namespace tallow
