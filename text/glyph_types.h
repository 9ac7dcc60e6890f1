// What a glyph rasteriser is asked for and what it hands back: font sizes,
// styles, metrics and 65-level grey bitmaps, free of any font library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tallow {

/// A font size as an em (character) height in pixels, the height Windows
/// gives a font created with a negative height. The game's settings give
/// point sizes (`FONTSIZE`, `LOG_FONTSIZE`, the 24-point panel text): those
/// are taken at 96 dots per inch, em = points x 96 / 72 rounded to nearest
/// (22 points -> 29 pixels), as a font object's point size becomes its
/// height. Screens that ask for "a character height of 48 pixels" use Pixels.
struct FontSize {
  int em_pixels = 0;

  static constexpr FontSize Points(int points) {
    const int64_t scaled = int64_t{points} * 96;
    return {static_cast<int>(scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72))};
  }
  static constexpr FontSize Pixels(int pixels) { return {pixels}; }
};

/// Em heights the service renders; a size outside gives empty glyphs and a
/// zero width (and one message on standard error).
inline constexpr int kMinEmPixels = 1;
inline constexpr int kMaxEmPixels = 256;

/// The highest grey level: full coverage.
inline constexpr uint8_t kGlyphFullLevel = 64;

/// What to render with.
struct GlyphStyle {
  std::string face;      // face name, UTF-8 or Shift-JIS (see FaceNameToUtf8)
  FontSize size;         // em height
  bool bold = false;     // a bold face, or the regular one emboldened by max(1, em / 24) pixels
  bool antialias = true; // false: two-level glyphs (0 or 64) from the mono rasteriser
};

/// Font-wide metrics in pixels at one size, as the font's text metrics give
/// them: the cell of a line is ascent + descent rows, baseline at row ascent.
struct FontMetrics {
  int ascent = 0;   // baseline to the top of the character cell, > 0 for a real face
  int descent = 0;  // baseline to the bottom of the cell
};

/// One rasterised character, laid out like the classic 8-bit grey glyph
/// bitmap: rows from the top, each `pitch` bytes (width rounded up to a
/// multiple of 4), one level 0..64 per pixel, padding bytes 0.
struct GreyGlyph {
  int width = 0;     // black box width in pixels (0 for a glyph without ink)
  int height = 0;    // black box height in pixels
  int pitch = 0;     // bytes per row of `levels`
  int origin_x = 0;  // pixels from the pen position right to the black box's left edge
  int origin_y = 0;  // pixels from the baseline up to the black box's top row
  int advance = 0;   // pixels the pen moves right after this character
  int ascent = 0;    // the font's ascent at this size (FontMetrics::ascent)
  std::vector<uint8_t> levels;  // pitch x height bytes

  /// Bytes of the bitmap (pitch x height); 0 means nothing to draw.
  size_t ByteSize() const { return levels.size(); }
  bool Empty() const { return levels.empty(); }
  uint8_t Level(int x, int y) const { return levels[static_cast<size_t>(y) * pitch + x]; }
};

/// A whole string rasterised along one baseline for the proportional text
/// drawer. Row 0 lies `top` pixels below the top of the character cell and
/// column 0 `left` pixels right of the pen start (both <= 0: ink reaching
/// out of the cell is kept); the caller draws it at (x + left, y + top) for a
/// string whose cell starts at (x, y).
struct TextBitmap {
  int width = 0;
  int height = 0;
  int pitch = 0;     // bytes per row, width rounded up to a multiple of 4
  int left = 0;
  int top = 0;
  int advance = 0;   // the string's width, as MeasureText gives it
  int ascent = 0;    // baseline row is `ascent - top`
  std::vector<uint8_t> levels;  // levels 0..64, pitch x height bytes

  uint8_t Level(int x, int y) const { return levels[static_cast<size_t>(y) * pitch + x]; }
};

/// Largest string bitmap RenderText makes, in pixels.
inline constexpr int64_t kMaxTextBitmapPixels = int64_t{1} << 24;

}  // namespace tallow
