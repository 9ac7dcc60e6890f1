// The message text's glyph source backed by the FreeType glyph service: the
// adapter the engine hands to the text drawers.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/glyph_service.h"
#include "text/glyph_source.h"

namespace tallow {

/// The engine's source: the real FreeType service.
class GlyphServiceSource final : public GlyphSource {
 public:
  explicit GlyphServiceSource(GlyphService& service) : service_(service) {}

  GreyGlyph Render(uint32_t code, const GlyphStyle& style) override { return service_.RenderGlyph(code, style); }
  int Measure(std::string_view sjis, const GlyphStyle& style) override {
    return service_.MeasureText(sjis, style);
  }
  TextBitmap RenderString(std::string_view sjis, const GlyphStyle& style) override {
    return service_.RenderText(sjis, style);
  }

 private:
  GlyphService& service_;
};

}  // namespace tallow
