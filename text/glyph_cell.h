// Glyph cells: one character's 8-bit coverage as the message text keeps it,
// the cache of cells, and the coverage and shadow planes a glyph is drawn from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "text/glyph_types.h"

namespace tallow {

/// A cell is 32 columns x 72 rows; only rows 0..35 are ever drawn.
inline constexpr int kCellWidth = 32;
inline constexpr int kCellHeight = 72;
inline constexpr int kCellBytes = kCellWidth * kCellHeight;  // 2,304
inline constexpr int kDrawnRows = 36;
/// Bytes of one drawn glyph row: 32 pixels of B, G, R.
inline constexpr int kGlyphRowBytes = kCellWidth * 3;

/// The private character drawn from the picture "sys_gaiji" instead of the font.
inline constexpr uint32_t kGaijiCode = 0x9B95;
/// The 24 x 24 square of "sys_gaiji" that holds it, and where it sits in the cell.
inline constexpr int kGaijiSize = 24;
inline constexpr int kGaijiCellOffset = 2;

/// One character's coverage, row-major, 32 bytes a row, 0 = no ink.
struct GlyphCell {
  std::array<uint8_t, kCellBytes> bytes{};

  uint8_t& At(int row, int column) { return bytes[static_cast<size_t>(row) * kCellWidth + column]; }
  uint8_t At(int row, int column) const { return bytes[static_cast<size_t>(row) * kCellWidth + column]; }
  void Clear() { bytes.fill(0); }
};

/// Up to 1000 cells by character code, appended and never evicted: a full
/// cache stays as it is and new characters are rasterised every time.
class GlyphCache {
 public:
  static constexpr int kCapacity = 1000;

  /// Allocates all 1000 cells at once (2.3 MB) so that appending never
  /// allocates; a cell costs resident memory only once it is filled.
  GlyphCache();

  /// The cell of `code`, searched from entry 0; nullptr when absent.
  const GlyphCell* Find(uint32_t code) const;
  /// Appends (code, cell). Returns false and changes nothing when full.
  bool Append(uint32_t code, const GlyphCell& cell);
  /// Empties the cache (count 0); the cells are kept allocated.
  void Clear() { count_ = 0; }
  int Count() const { return count_; }

 private:
  std::vector<uint32_t> codes_;
  std::vector<GlyphCell, ZeroPageAllocator<GlyphCell>> cells_;
  int count_ = 0;
};

/// The 195 codes the cache is pre-filled with, in fill order: the gaiji,
/// hiragana 0x829F..0x82F1, katakana 0x8340..0x8396, full-width digits
/// 0x824F..0x8258 and 14 common punctuation marks and characters.
std::span<const uint32_t> CommonGlyphCodes();

/// The character code of the first character of `bytes`: a lone byte, or
/// lead x 256 + trail when the first byte is a Shift-JIS lead byte and a
/// trail byte follows. An empty string gives 0.
uint32_t CharacterCode(std::string_view bytes);

/// The cell byte of a grey level 0..64: 0 stays 0, any other level becomes
/// min(255, 3 x level + 90) (1 gives 93, 55 and above 255).
uint8_t CoverageFromLevel(int level);

/// Clears `cell` and places the glyph bitmap in it: level (i, j) goes to cell
/// row 2 + ascent - origin_y + i, column origin_x + j. Ink that falls outside
/// the 32 x 72 cell is dropped, and a bitmap shorter than pitch x height is
/// read only as far as it goes.
void FillCellFromGlyph(const GreyGlyph& glyph, GlyphCell& cell);

/// Clears `cell` and copies the blue channel of the 24 x 24 square at the top
/// left of `gaiji` into cell rows and columns 2..25. A smaller picture gives
/// what it has; an empty one an empty cell.
void FillCellFromGaiji(const Surface& gaiji, GlyphCell& cell);

/// The glyph as `DrawGlyph` blends it: 36 rows of 32 pixels of B = G = R
/// coverage, and the shadow's coverage in the same form. A row marked empty
/// is all zeros: blending it would leave every byte as it is, so the draw
/// skips it.
struct GlyphPlanes {
  std::array<uint8_t, kGlyphRowBytes * kDrawnRows> glyph{};
  std::array<uint8_t, kGlyphRowBytes * kDrawnRows> shadow{};
  std::array<bool, kDrawnRows> glyph_row_empty{};
  std::array<bool, kDrawnRows> shadow_row_empty{};

  GlyphPlanes() { Clear(); }
  void Clear() {
    glyph.fill(0);
    shadow.fill(0);
    glyph_row_empty.fill(true);
    shadow_row_empty.fill(true);
  }
};

/// Fills both planes from `cell`: the glyph plane is rows 0..35 of the cell;
/// the shadow at row r + 1, column c (r 1..34, c 1..30) is the sum of the four
/// neighbours of cell (r, c) shifted right by 2. Rows 0, 1 and 35 and columns
/// 0 and 31 of the shadow stay 0. Marks the empty rows of both.
void BuildGlyphPlanes(const GlyphCell& cell, GlyphPlanes& planes);

}  // namespace tallow
