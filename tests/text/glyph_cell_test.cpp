// Glyph cells: level mapping, placement and clipping, the private character,
// the shadow, character codes and the cache's limit.
#include "text/glyph_cell.h"

#include <gtest/gtest.h>

#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::MakeGlyph;

// Levels run 0 to 64; the mapping is not linear: 1 gives 93, 10 gives 120, and from 55 upward it
// is 255.
TEST(GlyphCell, LevelMapping) {
  struct Case {
    int level;
    int cell;
  } cases[] = {{0, 0}, {1, 93}, {10, 120}, {54, 252}, {55, 255}, {64, 255}};
  for (const Case& c : cases) EXPECT_EQ(CoverageFromLevel(c.level), c.cell) << "level " << c.level;
}

// In every case the first row is 2 + kFakeAscent - origin_y, so origin_y = ascent + 4 moves the
// glyph to row -2, and the first column is origin_x.
TEST(GlyphCell, GlyphLandsAtAscentMinusOriginAndIsClippedToTheCell) {
  struct Case {
    const char* what;
    int origin_x, origin_y, width, height;
    int first_row, first_col;  // where level (0, 0) lands
  } cases[] = {
      {"on the baseline", 3, test::kFakeAscent, 5, 4, 2, 3},
      {"raised by 4", 0, test::kFakeAscent + 4, 2, 4, -2, 0},
      {"past the right edge", 29, test::kFakeAscent, 8, 2, 2, 29},
      {"left of the cell", -3, test::kFakeAscent, 6, 2, 2, -3},
      {"below the cell", 0, test::kFakeAscent - 68, 4, 6, 70, 0},
  };
  for (const Case& c : cases) {
    // Level 1 on every pixel, so each inked cell must read CoverageFromLevel(1) = 93.
    GreyGlyph g = MakeGlyph(c.width, c.height, c.origin_x, c.origin_y, 1);
    GlyphCell cell;
    // Filled with 7 so any byte left unwritten shows: FillCellFromGlyph must clear everything
    // outside the glyph to 0.
    cell.bytes.fill(7);
    FillCellFromGlyph(g, cell);
    int inked = 0;
    for (int r = 0; r < kCellHeight; ++r) {
      for (int col = 0; col < kCellWidth; ++col) {
        const bool inside = r >= c.first_row && r < c.first_row + c.height && col >= c.first_col &&
                            col < c.first_col + c.width;
        EXPECT_EQ(cell.At(r, col), inside ? 93 : 0) << c.what << " at " << r << "," << col;
        inked += inside ? 1 : 0;
      }
    }
    // Every case keeps some ink in the cell, so clipping only trims the glyph.
    EXPECT_GT(inked, 0) << c.what;
  }
}

// Level 64 maps to 255; the glyph's rows start at cell row 2, so cell row 4 holds the last bitmap
// row kept and row 5 the first missing one, read as 0.
TEST(GlyphCell, ShortBitmapIsReadOnlyAsFarAsItGoes) {
  GreyGlyph g = MakeGlyph(4, 10, 0, 20, 64);
  g.levels.resize(static_cast<size_t>(g.pitch) * 3);  // claims 10 rows, holds 3
  GlyphCell cell;
  FillCellFromGlyph(g, cell);
  EXPECT_EQ(cell.At(2 + 2, 0), 255);
  EXPECT_EQ(cell.At(2 + 3, 0), 0);
}

// Cell (r, c) takes the blue at picture (c - 2, r - 2) inside a 24 x 24 square at offset 2: cell
// (5, 7) reads x 5, y 3, giving 5 + 6 = 11.
TEST(GlyphCell, GaijiTakesTheBlueChannelOfTheTopLeftSquare) {
  Surface pic(30, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      uint8_t* p = pic.Row(y) + x * 3;
      p[0] = static_cast<uint8_t>(x + y * 2);  // blue
      // Green and red are nonzero, so reading the wrong channel would show.
      p[1] = 200;
      p[2] = 100;
    }
  }
  GlyphCell cell;
  FillCellFromGaiji(pic, cell);
  for (int r = 0; r < kCellHeight; ++r) {
    for (int c = 0; c < kCellWidth; ++c) {
      const bool inside = r >= 2 && r < 26 && c >= 2 && c < 26;
      EXPECT_EQ(cell.At(r, c), inside ? (c - 2) + (r - 2) * 2 : 0) << r << "," << c;
    }
  }
  GlyphCell small;
  FillCellFromGaiji(Surface(5, 3), small);  // smaller than 24 x 24: no reads past it
  // An empty picture is read just as safely and leaves the cell at 0.
  FillCellFromGaiji(Surface{}, small);
  EXPECT_EQ(small.At(2, 2), 0);
}

// Each of the four neighbours of an inked cell gets its value >> 2, written one row lower in the
// shadow plane: 200 >> 2 = 50, 255 >> 2 = 63.
TEST(GlyphCell, ShadowIsTheFourNeighboursAverageOneRowDown) {
  GlyphCell cell;
  cell.At(10, 10) = 200;
  cell.At(0, 5) = 255;   // row 0 is only read as a neighbour
  cell.At(40, 5) = 255;  // slack rows are never drawn
  GlyphPlanes planes;
  BuildGlyphPlanes(cell, planes);
  // Both planes hold 3 bytes per pixel and kGlyphRowBytes per row; these lambdas read the blue
  // byte.
  const auto shadow = [&](int r, int c) { return planes.shadow[static_cast<size_t>(r) * kGlyphRowBytes + c * 3]; };
  const auto glyph = [&](int r, int c) { return planes.glyph[static_cast<size_t>(r) * kGlyphRowBytes + c * 3]; };
  EXPECT_EQ(glyph(10, 10), 200);
  // Byte +2 is red, equal to blue, so the glyph plane is grey.
  EXPECT_EQ(planes.glyph[10 * kGlyphRowBytes + 10 * 3 + 2], 200);  // B = G = R
  // Neighbours of (10, 10) each get 200 >> 2, one row down; the centre gets none.
  EXPECT_EQ(shadow(10, 10), 50);  // cell (9, 10)
  EXPECT_EQ(shadow(12, 10), 50);  // cell (11, 10)
  EXPECT_EQ(shadow(11, 9), 50);
  EXPECT_EQ(shadow(11, 11), 50);
  EXPECT_EQ(shadow(11, 10), 0);
  EXPECT_EQ(shadow(2, 5), 63);  // cell (1, 5) sees row 0 above it
  // Shadow rows 0 and 1 and row 35 stay 0 on every column.
  for (int c = 0; c < kCellWidth; ++c) {
    EXPECT_EQ(shadow(0, c), 0);
    EXPECT_EQ(shadow(1, c), 0);
    EXPECT_EQ(shadow(35, c), 0);
  }
}

// A lead byte and its trail give lead << 8 | trail; a lead alone or before a NUL gives the lead
// alone; 0xB1 is no lead byte, but 0xE0 is.
TEST(GlyphCell, CharacterCodes) {
  struct Case {
    std::string_view bytes;
    uint32_t code;
  } cases[] = {
      {"A", 'A'},
      {std::string_view("\x82\xA0", 2), 0x82A0},
      {std::string_view("\x82", 1), 0x82},            // a lead byte alone
      {std::string_view("\x82\0", 2), 0x82},          // a lead byte before a NUL
      {std::string_view("\xB1\x41", 2), 0xB1},        // half-width katakana is not a lead byte
      {std::string_view("\xE0\x40", 2), 0xE040},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CharacterCode(c.bytes), c.code);
}

TEST(GlyphCache, CommonCodesAndCapacity) {
  const auto codes = CommonGlyphCodes();
  // The common set holds 195 codes, led by the private character.
  ASSERT_EQ(codes.size(), 195u);
  EXPECT_EQ(codes[0], kGaijiCode);
  EXPECT_EQ(codes[1], 0x829Fu);
  EXPECT_EQ(codes[84], 0x8340u);
  EXPECT_EQ(codes[171], 0x824Fu);
  EXPECT_EQ(codes[181], 0x8140u);
  EXPECT_EQ(codes[194], 0x8178u);

  GlyphCache cache;
  GlyphCell cell;
  const GlyphCell* first = nullptr;
  // Codes from 0x10000 upward stay apart from the small codes tried later.
  for (int i = 0; i < GlyphCache::kCapacity; ++i) {
    // Each cell is tagged with i's low byte, so Find can be checked for the right cell: 999 & 0xFF
    // = 231.
    cell.At(0, 0) = static_cast<uint8_t>(i);
    ASSERT_TRUE(cache.Append(0x10000 + i, cell));
    if (i == 0) first = cache.Find(0x10000);
  }
  EXPECT_EQ(cache.Find(0x10000), first) << "appending never moves the cells: their room is reserved";
  // The cache is full at 1000, so this append fails and adds nothing.
  EXPECT_FALSE(cache.Append(0x42, cell));
  EXPECT_EQ(cache.Count(), 1000);
  EXPECT_EQ(cache.Find(0x42), nullptr);
  ASSERT_NE(cache.Find(0x10000 + 999), nullptr);
  EXPECT_EQ(cache.Find(0x10000 + 999)->At(0, 0), 999 & 0xFF);
  cache.Clear();
  EXPECT_EQ(cache.Find(0x10000), nullptr);
  for (uint32_t code : {7u, 8u, 9u, 10u, 11u}) {  // a count that is not a multiple of the search width
    cell.At(0, 0) = static_cast<uint8_t>(code);
    cache.Append(code, cell);
  }
  // The first, middle and last of the five codes are looked up.
  for (uint32_t code : {7u, 10u, 11u}) {
    ASSERT_NE(cache.Find(code), nullptr) << code;
    EXPECT_EQ(cache.Find(code)->At(0, 0), code);
  }
  // 12 was never appended.
  EXPECT_EQ(cache.Find(12), nullptr);
}

}  // namespace
}  // namespace tallow
