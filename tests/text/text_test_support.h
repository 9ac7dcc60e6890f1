// Fixed glyphs for the text tests: a glyph source that draws every character
// as a solid block (no font involved), and small surface helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "text/glyph_source.h"

namespace tallow::test {

/// The fake block: 8 x 16 pixels of full coverage, left edge at cell column
/// 4, top at cell row 2 (origin_y = ascent).
inline constexpr int kBlockLeft = 4;
inline constexpr int kBlockTop = 2;
inline constexpr int kBlockWidth = 8;
inline constexpr int kBlockHeight = 16;
inline constexpr int kFakeAscent = 20;

inline GreyGlyph MakeGlyph(int width, int height, int origin_x, int origin_y, uint8_t level) {
  GreyGlyph g;
  g.width = width;
  g.height = height;
  g.pitch = (width + 3) / 4 * 4;
  g.origin_x = origin_x;
  g.origin_y = origin_y;
  g.ascent = kFakeAscent;
  g.advance = width;
  g.levels.assign(static_cast<size_t>(g.pitch) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) g.levels[static_cast<size_t>(y) * g.pitch + x] = level;
  }
  return g;
}

/// Every character is the block, except the blanks (0x20 and 0x8140), which have no ink.
inline GreyGlyph BlockGlyph(uint32_t code) {
  if (code == 0x20 || code == 0x8140) return GreyGlyph{};
  return MakeGlyph(kBlockWidth, kBlockHeight, kBlockLeft, kFakeAscent, kGlyphFullLevel);
}

class FakeGlyphSource final : public GlyphSource {
 public:
  std::function<GreyGlyph(uint32_t)> make = BlockGlyph;
  std::vector<uint32_t> asked;  ///< every code rasterised, in order

  GreyGlyph Render(uint32_t code, const GlyphStyle&) override {
    asked.push_back(code);
    return make(code);
  }
  /// Strings: 5 pixels a byte, 9 rows, all at full coverage.
  int Measure(std::string_view sjis, const GlyphStyle&) override { return 5 * static_cast<int>(sjis.size()); }
  TextBitmap RenderString(std::string_view sjis, const GlyphStyle& style) override {
    TextBitmap t;
    t.width = 5 * static_cast<int>(sjis.size());
    t.height = 9;
    t.pitch = (t.width + 3) / 4 * 4;
    t.advance = Measure(sjis, style);
    t.levels.assign(static_cast<size_t>(t.pitch) * t.height, kGlyphFullLevel);
    return t;
  }
};

inline Surface FilledSurface(int w, int h, uint8_t value) {
  Surface s(w, h);
  std::fill(s.pixels.begin(), s.pixels.end(), value);
  return s;
}

/// B, G, R of pixel (x, y) packed as 0xBBGGRR.
inline uint32_t PixelAt(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + static_cast<size_t>(x) * 3;
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

/// Pixels of `a` and `b` (same size) that differ.
inline int DifferingPixels(const Surface& a, const Surface& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) n += PixelAt(a, x, y) != PixelAt(b, x, y) ? 1 : 0;
  }
  return n;
}

}  // namespace tallow::test
