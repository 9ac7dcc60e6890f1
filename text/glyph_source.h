// Where the message text takes its glyphs from: a small interface over the
// outline glyph rasteriser, so that tests can feed fixed glyphs.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/glyph_types.h"

namespace tallow {

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;

  /// One character (one byte, or lead x 256 + trail for a two-byte Shift-JIS character) as a
  /// 65-level grey bitmap with the font's ascent; empty when it has no ink.
  virtual GreyGlyph Render(uint32_t code, const GlyphStyle& style) = 0;
  /// Width in pixels of a Shift-JIS string drawn along one baseline.
  virtual int Measure(std::string_view sjis, const GlyphStyle& style) = 0;
  /// A Shift-JIS string drawn along one baseline (see `TextBitmap`).
  virtual TextBitmap RenderString(std::string_view sjis, const GlyphStyle& style) = 0;
};

}  // namespace tallow
