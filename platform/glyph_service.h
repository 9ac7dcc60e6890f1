// The outline glyph service: Shift-JIS characters rasterised into 65-level
// grey bitmaps (0..64), single glyphs for the message text and whole strings.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font_match.h"
#include "text/glyph_types.h"

#include "resources/name_case.h"

namespace tallow {

/// Renders Shift-JIS characters with FreeType. Keeps FreeType, one CP932
/// converter and every face it opened for its whole life; faces are found by
/// name once (FontMatcher) and remembered. Not thread-safe: one thread.
class GlyphService {
 public:
  /// Opens FreeType and the converter; when either fails a message goes to
  /// standard error and every glyph is empty.
  GlyphService();
  ~GlyphService();
  GlyphService(GlyphService&&) noexcept;
  GlyphService& operator=(GlyphService&&) noexcept;
  GlyphService(const GlyphService&) = delete;
  GlyphService& operator=(const GlyphService&) = delete;

  /// False when FreeType or the converter could not be opened. A service
  /// moved from may only be destroyed or assigned to.
  bool Ready() const;

  /// The glyph of a character code: one byte 0x20..0x7E or 0xA1..0xDF, or
  /// lead x 256 + trail for a two-byte character. An invalid code, a
  /// character the face lacks, a blank (space) or a size out of range give a
  /// glyph with no bitmap (`Empty()`), whose advance and ascent are still
  /// filled where the face is known.
  GreyGlyph RenderGlyph(uint32_t code, const GlyphStyle& style);

  /// The face's ascent and descent at the style's size; zeros when no face
  /// is found or the size is out of range.
  FontMetrics Metrics(const GlyphStyle& style);

  /// Width in pixels of Shift-JIS text: the sum of the characters' advances.
  /// Characters that cannot be shown, and a lead byte at the very end, count 0.
  int MeasureText(std::string_view sjis, const GlyphStyle& style);

  /// The string drawn along one baseline (see TextBitmap). Empty (no levels)
  /// for text with no ink. A bitmap above kMaxTextBitmapPixels is refused
  /// with a message on standard error: all fields 0, no levels. Overlapping
  /// glyphs keep the higher level.
  TextBitmap RenderText(std::string_view sjis, const GlyphStyle& style);

  /// The face file a style's face name resolves to (nullopt: none found).
  std::optional<FaceFile> ResolveFace(const GlyphStyle& style);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tallow
