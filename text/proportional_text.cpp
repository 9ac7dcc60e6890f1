// The proportional text drawer.
#include "text/proportional_text.h"

#include <algorithm>

#include "graphics/surface_copy.h"
#include "text/text_colour.h"

namespace tallow {

DrawnText DrawProportionalText(GlyphSource& source, std::string_view text, const GlyphStyle& style,
                               uint32_t colour, Surface& surface, int x, int y) {
  // The string is rendered before any check so that its advance is returned even when nothing is
  // drawn.
  const TextBitmap bitmap = source.RenderString(text, style);
  DrawnText drawn{bitmap.advance, Rect{}};
  if (!SurfaceUsable(surface) || bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pitch < bitmap.width) {
    return drawn;
  }
  const int64_t left = int64_t{x} + bitmap.left, top = int64_t{y} + bitmap.top;
  // Rows the level buffer really holds; y1 is also limited by these, so a short buffer is never
  // read past its end.
  const int64_t rows_present = static_cast<int64_t>(bitmap.levels.size() / static_cast<size_t>(bitmap.pitch));
  // Clipping is done in 64 bits: x 0 with left -3 and width 10 gives columns 0..7 of the surface.
  const int64_t x0 = std::max<int64_t>(0, left), x1 = std::min<int64_t>(surface.width, left + bitmap.width);
  const int64_t y0 = std::max<int64_t>(0, top);
  const int64_t y1 = std::min<int64_t>({surface.height, top + bitmap.height, top + rows_present});
  if (x0 >= x1 || y0 >= y1) return drawn;
  const Bgr c = BgrFromColourValue(colour);
  const uint8_t channel[3] = {c.b, c.g, c.r};
  for (int64_t sy = y0; sy < y1; ++sy) {
    uint8_t* row = surface.Row(static_cast<int>(sy));
    for (int64_t sx = x0; sx < x1; ++sx) {
      // Levels above the full level are treated as full, so the blend weight stays within 0..64.
      const int v = std::min<int>(bitmap.Level(static_cast<int>(sx - left), static_cast<int>(sy - top)),
                                  kGlyphFullLevel);
      if (v == 0) continue;
      uint8_t* p = row + sx * 3;
      // The +32 rounds: black towards 255 at level 32 gives (0 + 8160 + 32) / 64 = 128.
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((p[k] * (64 - v) + channel[k] * v + 32) / 64);
    }
  }
  // The area is the clipped rectangle that was walked, including pixels whose level was 0.
  drawn.area = Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
  return drawn;
}

int MeasureProportionalText(GlyphSource& source, std::string_view text, const GlyphStyle& style) {
  return source.Measure(text, style);
}

}  // namespace tallow
