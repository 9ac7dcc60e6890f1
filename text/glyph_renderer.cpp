// The message glyph renderer: cache, rasterising, colour and the glyph blend.
#include "text/glyph_renderer.h"

#include <algorithm>
#include <span>

#include "graphics/pixel_rows.h"
#include "graphics/surface_copy.h"
#include "text/font_size_fit.h"

namespace tallow {
namespace {

constexpr int kGlyphGroups = kGlyphRowBytes / static_cast<int>(kGroupBytes);  // 12

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Blends one 32-pixel glyph row into surface row y at pixel x through `mask`.
// A row cut at an edge blends only its visible bytes, split where the whole
// row's 8-byte groups split, so every visible group follows the same
// zero-group rule as in an uncut row.
void BlendGlyphRow(Surface& s, int x, int y, std::span<const uint8_t> colour, std::span<const uint8_t> mask) {
  const int first = std::max(0, -x);
  const int last = std::min(kCellWidth, s.width - x);
  if (first >= last) return;
  uint8_t* row = s.Row(y);
  if (first == 0 && last == kCellWidth) {
    const std::span<uint8_t> d(row + static_cast<size_t>(x) * 3, kGlyphRowBytes);
    MaskBlendRow(d, colour, d, mask, kGlyphGroups);
    return;
  }
  const size_t b0 = static_cast<size_t>(first) * 3;
  const size_t b1 = static_cast<size_t>(last) * 3;
  const size_t aligned = std::min(b1, (b0 + kGroupBytes - 1) / kGroupBytes * kGroupBytes);
  // Byte `from` of the glyph row lies at row byte x * 3 + from, which is >= 0
  // for every visible byte.
  for (const auto& [from, to] : {std::pair{b0, aligned}, std::pair{aligned, b1}}) {
    if (from >= to) continue;
    const std::span<uint8_t> d(row + (static_cast<ptrdiff_t>(x) * 3 + static_cast<ptrdiff_t>(from)), to - from);
    MaskBlendBytes(d, colour.subspan(from, to - from), d, mask.subspan(from, to - from));
  }
}

}  // namespace

GlyphRenderer::GlyphRenderer(GlyphSource& source, const Settings& settings, const LayoutParams& layout,
                             Variables& vars, const InterpreterState& interpreter)
    : source_(source), settings_(settings), layout_(layout), vars_(vars), interpreter_(interpreter) {}

void GlyphRenderer::CreateGlyphRenderer(const Surface& gaiji) {
  FillCellFromGaiji(gaiji, gaiji_cell_);
  shadow_colour_row_.fill(0);
  vars_.S[kDefaultColourVar] = static_cast<int32_t>(kWhiteColour);
  PrepareGlyphCache();
  SetTextColour(1);
  SetTextColour(0);
}

GlyphStyle GlyphRenderer::MessageStyle() const {
  GlyphStyle style = style_;
  // A size stored before it had to fit the game's cells (or written by hand)
  // would run the characters into each other: the largest that fits is used.
  style.size = FontSize::Points(std::min(settings_.FONTSIZE, FittingFontSizes(layout_).max));
  return style;
}

void GlyphRenderer::PrepareGlyphCache() {
  style_.face = settings_.FontName;
  style_.bold = settings_.FONTBold != 0;
  style_.antialias = settings_.FONTAA == 0;  // item 0 of the smoothing choice is anti-aliased
  cache_.Clear();
  GlyphCell cell;
  for (uint32_t code : CommonGlyphCodes()) {
    if (RasteriseCell(code, cell)) cache_.Append(code, cell);
  }
}

bool GlyphRenderer::RasteriseCell(uint32_t code, GlyphCell& cell) {
  if (code == kGaijiCode) {
    cell = gaiji_cell_;
    return true;
  }
  const GreyGlyph glyph = source_.Render(code, MessageStyle());
  if (glyph.Empty() || glyph.ByteSize() >= static_cast<size_t>(kCellBytes)) return false;
  FillCellFromGlyph(glyph, cell);
  return true;
}

void GlyphRenderer::RenderGlyph(uint32_t code) {
  // A cached cell is drawn from where it lies; only a new one goes through
  // the working cell.
  if (const GlyphCell* cached = cache_.Find(code)) {
    BuildGlyphPlanes(*cached, planes_);
    return;
  }
  if (!RasteriseCell(code, working_cell_)) {
    planes_.Clear();
    return;
  }
  cache_.Append(code, working_cell_);  // a full cache stays as it is
  BuildGlyphPlanes(working_cell_, planes_);
}

void GlyphRenderer::SelectGlyph(std::string_view bytes) {
  if (interpreter_.SkipState == kSkipDrawsNothing) return;
  RenderGlyph(CharacterCode(bytes));
}

void GlyphRenderer::DrawGlyph(Surface& surface, int x, int y) const {
  if (interpreter_.SkipState == kSkipDrawsNothing || !SurfaceUsable(surface)) return;
  const int first = std::max(0, -y);
  const int last = std::min(kDrawnRows, surface.height - y);
  const auto row_of = [](const auto& plane, int r) {
    return std::span<const uint8_t>(plane).subspan(static_cast<size_t>(r) * kGlyphRowBytes, kGlyphRowBytes);
  };
  // An empty row would blend every group with a zero mask, which keeps the
  // surface as it is: it is skipped.
  for (int r = first; r < last; ++r) {
    if (!planes_.shadow_row_empty[r]) BlendGlyphRow(surface, x + 1, y + r, shadow_colour_row_, row_of(planes_.shadow, r));
  }
  for (int r = first; r < last; ++r) {
    if (!planes_.glyph_row_empty[r]) BlendGlyphRow(surface, x, y + r, text_colour_row_, row_of(planes_.glyph, r));
  }
}

void GlyphRenderer::SetTextColour(int index) {
  Bgr colour = TextColourOf(index, static_cast<uint32_t>(vars_.S[kDefaultColourVar]));
  // High contrast: the speaker's colour is white, the colour codes bright.
  if (settings_.HighContrast != 0) colour = index == 0 ? Bgr{255, 255, 255} : HighContrastColour(colour);
  if (filled_colour_ == colour) return;
  for (int c = 0; c < kCellWidth; ++c) {
    text_colour_row_[c * 3 + 0] = colour.b;
    text_colour_row_[c * 3 + 1] = colour.g;
    text_colour_row_[c * 3 + 2] = colour.r;
  }
  filled_colour_ = colour;
}

void GlyphRenderer::DrawString(std::string_view text, int x0, int pitch, int64_t centre_shift, int y,
                               Surface& surface) {
  for (size_t i = 0; i < text.size();) {
    const bool two_bytes = static_cast<uint8_t>(text[i]) >= 0x80;
    if (two_bytes && i + 1 >= text.size()) return;  // a lead byte without its trail
    const int64_t k = static_cast<int64_t>(i) + 1;
    const int64_t x = int64_t{x0} + k * pitch - centre_shift;
    i += two_bytes ? 2 : 1;
    if (x <= -kCellWidth - 1 || x >= int64_t{surface.width}) continue;  // nothing of it would show
    SelectGlyph(text.substr(i - (two_bytes ? 2 : 1), two_bytes ? 2 : 1));
    DrawGlyph(surface, static_cast<int>(x), y);
  }
}

void GlyphRenderer::DrawTextLeft(std::string_view text, int x0, int y, int colour_index, Surface& surface) {
  SetTextColour(colour_index);
  DrawString(UpToNul(text), x0, layout_[TX_PITCH_X], 0, y, surface);
}

void GlyphRenderer::DrawTextCentred(std::string_view text, int x0, int y, int colour_index, Surface& surface) {
  DrawTextCentredPitch(text, x0, layout_[TX_PITCH_X], colour_index, surface, y);
}

void GlyphRenderer::DrawTextCentredPitch(std::string_view text, int x0, int pitch, int colour_index,
                                         Surface& surface, int y) {
  SetTextColour(colour_index);
  text = UpToNul(text);
  DrawString(text, x0, pitch, static_cast<int64_t>(text.size()) * pitch / 2, y, surface);
}

}  // namespace tallow
