// The message glyph renderer: rasterises Shift-JIS characters into cached
// cells and blends them, with their soft shadow, into 24-bit surfaces.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "graphics/surface.h"
#include "resources/game_definition.h"
#include "resources/settings.h"
#include "script/interpreter.h"
#include "script/variables.h"
#include "text/glyph_cell.h"
#include "text/glyph_source.h"
#include "text/text_colour.h"

namespace tallow {

/// The skip state in which glyph drawing draws nothing.
inline constexpr int32_t kSkipDrawsNothing = 2;
/// The system variable that holds the default text colour (0x00BBGGRR).
inline constexpr int kDefaultColourVar = 37;

class GlyphRenderer {
 public:
  /// Reads the font settings (`FontName`, `FONTSIZE`, `FONTBold`, `FONTAA`),
  /// `TX_PITCH_X`, the default colour S037 and `SkipState` when it needs them.
  GlyphRenderer(GlyphSource& source, const Settings& settings, const LayoutParams& layout, Variables& vars,
                const InterpreterState& interpreter);

  /// Start-up, once "sys_gaiji" is loaded: keeps its 24 x 24 character,
  /// sets S037 to white, fills the cache (`PrepareGlyphCache`) and fills the
  /// colour plane (`SetTextColour` 1, then 0). A missing picture gives an
  /// empty private character.
  void CreateGlyphRenderer(const Surface& gaiji);

  /// Takes the face, bold and smoothing settings again, empties the cache and
  /// pre-fills it with the 195 common codes (those that have ink). Called at
  /// start-up and after the player changes the font settings.
  void PrepareGlyphCache();

  /// Makes the current glyph the character `code`: from the cache, or
  /// rasterised at the current `FONTSIZE` (points) and appended while the
  /// cache has room. A character without ink, or whose bitmap needs 2,304
  /// bytes or more, becomes an empty glyph and is not cached.
  void RenderGlyph(uint32_t code);

  /// `RenderGlyph` of the first character of `bytes` (one byte, or two when
  /// the first is a lead byte and a second follows). Nothing while
  /// `SkipState` is 2.
  void SelectGlyph(std::string_view bytes);

  /// Blends the current glyph into `surface` with its cell's top-left at
  /// (x, y): all 36 shadow rows 1 pixel right (the shadow plane already lies
  /// 1 row down) in black, then the 36 glyph rows in the text colour, each
  /// row as `MaskBlendRow` over 32 pixels. Clipped on all four sides; groups
  /// cut at a left or right edge keep the 8-byte grouping of the whole row.
  /// Nothing while `SkipState` is 2.
  void DrawGlyph(Surface& surface, int x, int y) const;

  /// Sets the text colour to `TextColourOf(index, S037)`; refills the colour
  /// plane only when that differs from the colour last filled.
  void SetTextColour(int index);

  /// String drawers: `SetTextColour(colour_index)`, then each character
  /// (a byte of 0x80 or above takes the next byte with it; a lone lead byte at
  /// the end draws nothing) is selected and drawn at y with, for k its 1-based
  /// byte index, L the byte length (up to a NUL) and P = `TX_PITCH_X`:
  /// left x = x0 + k x P; centred x = x0 + k x P - (L x P) / 2; centred with
  /// pitch p as centred with p for P (halves truncate toward zero). Nothing is
  /// copied to the window.
  void DrawTextLeft(std::string_view text, int x0, int y, int colour_index, Surface& surface);
  void DrawTextCentred(std::string_view text, int x0, int y, int colour_index, Surface& surface);
  void DrawTextCentredPitch(std::string_view text, int x0, int pitch, int colour_index, Surface& surface, int y);

  /// The message font as the next rasterised glyph uses it: `FONTSIZE`, at
  /// most the largest size that fits the game's cells (FittingFontSizes).
  GlyphStyle MessageStyle() const;
  /// The private character's cell, as "sys_gaiji" gave it at start-up.
  const GlyphCell& gaiji_cell() const { return gaiji_cell_; }
  /// Where glyphs come from (the proportional drawer uses it too).
  GlyphSource& source() { return source_; }
  /// Used cache entries, 0..1000.
  int CachedGlyphCount() const { return cache_.Count(); }
  /// The current glyph's coverage and shadow planes.
  const GlyphPlanes& planes() const { return planes_; }
  /// The colour the colour plane was last filled with (none before the first fill).
  std::optional<Bgr> filled_colour() const { return filled_colour_; }

 private:
  bool RasteriseCell(uint32_t code, GlyphCell& cell);
  void DrawString(std::string_view text, int x0, int pitch, int64_t centre_shift, int y, Surface& surface);

  GlyphSource& source_;
  const Settings& settings_;
  const LayoutParams& layout_;
  Variables& vars_;
  const InterpreterState& interpreter_;

  GlyphStyle style_;  // face, bold and smoothing as of the last refresh
  GlyphCache cache_;
  GlyphCell gaiji_cell_;
  GlyphCell working_cell_;
  GlyphPlanes planes_;
  std::array<uint8_t, kGlyphRowBytes> text_colour_row_{};
  std::array<uint8_t, kGlyphRowBytes> shadow_colour_row_{};  // black
  std::optional<Bgr> filled_colour_;
};

}  // namespace tallow
