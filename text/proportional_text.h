// The proportional text drawer: whole Shift-JIS strings along one baseline,
// for ruby, the log viewer, panels and rolls, with their measured width.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/surface.h"
#include "text/glyph_types.h"
#include "text/glyph_source.h"

namespace tallow {

/// What a draw did: the string's width (its advance, as `MeasureProportionalText`
/// gives it) and the pixels it changed, clipped to the surface (empty when none).
struct DrawnText {
  int advance = 0;
  Rect area;
};

/// Draws `text` with its character cell's top-left at (x, y) in `colour`
/// (0x00BBGGRR). Each pixel moves towards the colour by its grey level:
/// d = (d x (64 - v) + c x v + 32) / 64, so level 64 gives the colour exactly
/// and level 0 leaves the pixel. Clipped on all four sides.
DrawnText DrawProportionalText(GlyphSource& source, std::string_view text, const GlyphStyle& style,
                               uint32_t colour, Surface& surface, int x, int y);

/// Width in pixels of `text` in `style`.
int MeasureProportionalText(GlyphSource& source, std::string_view text, const GlyphStyle& style);

}  // namespace tallow
