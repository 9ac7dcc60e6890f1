// Where the message text takes its glyphs from: a small interface over the
// platform's outline glyph service, so that tests can feed fixed glyphs.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/glyph_service.h"

namespace tallow {

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;

  /// One character (code as `GlyphService::RenderGlyph` takes it) as a
  /// 65-level grey bitmap with the font's ascent; empty when it has no ink.
  virtual GreyGlyph Render(uint32_t code, const GlyphStyle& style) = 0;
  /// Width in pixels of a Shift-JIS string drawn along one baseline.
  virtual int Measure(std::string_view sjis, const GlyphStyle& style) = 0;
  /// A Shift-JIS string drawn along one baseline (see `TextBitmap`).
  virtual TextBitmap RenderString(std::string_view sjis, const GlyphStyle& style) = 0;
};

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
