// The message window's drawing: glyphs to the window, the name plate, the
// redraw of the page, ruby and the click-wait icon.
#include <algorithm>
#include <string>

#include "graphics/pixel_masked_draw.h"
#include "graphics/surface_copy.h"
#include "text/click_wait_icon.h"
#include "text/message_window.h"
#include "text/proportional_text.h"

namespace tallow {
namespace {

// GameMode 9 is the page-rewind view, where DrawNamePlate always uses yellow.
constexpr int kPageViewMode = 9;
// Where the name sits on its plate.
constexpr int kNameX = 32;
constexpr int kNameY = 6;
// Ruby: the message face at 9 pixels, a little above and right of its base text.
constexpr int kRubyPixels = 9;
constexpr int kRubyDx = 3;
constexpr int kRubyDy = -7;

// The window area a glyph drawn at (x, y) may change: its cell and the
// shadow's extra column on the right.
Rect GlyphArea(int x, int y) { return Rect{x, y, x + kCellWidth + 1, y + kDrawnRows}; }

}  // namespace

// The glyph also goes into every effect frame, so the text survives whichever frame the effect
// shows. The window is then updated only over the glyph's area, from the surface on screen.
void MessageWindow::DrawGlyphToWindow(int x, int y) {
  Surface& screen = surfaces_.ScreenSurface;
  glyphs_.DrawGlyph(screen, x, y);
  const int frames = host_.EffectFrameCount();
  for (int i = 0; i < frames; ++i) {
    if (Surface* frame = host_.EffectFrame(i)) glyphs_.DrawGlyph(*frame, x, y);
  }
  const Surface* shown = &screen;
  if (frames > 0) {
    if (const Surface* frame = host_.EffectFrame(host_.ShownEffectFrame())) shown = frame;
  }
  window_.CopyToWindow(*shown, GlyphArea(x, y), x, y);
}

void MessageWindow::DrawNamePlate(std::string_view name) {
  // Cuts the name at the first NUL, because a name read from the grid's row 0 may carry trailing
  // zero bytes.
  name = name.substr(0, name.find('\0'));
  uint32_t colour = kWhiteColour;
  // Entry 0 of the speaker table is never matched. The first used entry with an equal name wins.
  for (int i = 1; i < kSpeakerNameCount; ++i) {
    const SpeakerName& speaker = definition_.SpeakerNames[i];
    if (speaker.used && speaker.name == name) {
      colour = speaker.colour;
      break;
    }
  }
  if (host_.GameMode() == kPageViewMode) colour = kYellowColour;
  vars_.S[kDefaultColourVar] = static_cast<int32_t>(colour);

  const int x = layout_[NP_OFS_X], y = layout_[NP_OFS_Y];
  // The plate is rebuilt from the scene each time, so an earlier, longer name does not show
  // through.
  CopyRect(surfaces_.SceneSurface, LayoutRect(x, y, name_plate.width, name_plate.height), name_plate, 0, 0);
  if (!DrawMaskedStacked(name_plate, 0, 0, pictures.name_plate)) {
    WarnOnce(name_plate_warning_given_, std::string(kIllegalBmpText) + ": picture \"sys_np\" does not fit the plate");
  }
  glyphs_.DrawTextLeft(name, kNameX, kNameY, 0, name_plate);
  CopyRect(name_plate, name_plate.Bounds(), surfaces_.ScreenSurface, x, y);
  window_.CopyToWindow(name_plate, name_plate.Bounds(), x, y);
}

void MessageWindow::RedrawMessageText() {
  const TextGrid& grid = state.grid;
  if (grid.NothingToDraw) return;
  const TextLayout text = Layout();
  const int rows = std::clamp(text.rows, 0, kGridRows);
  // Scans up to wrap + 2 columns, clamped to the grid, because kinsoku characters may hang two
  // columns past the wrap column.
  const int columns = static_cast<int>(std::clamp<int64_t>(int64_t{text.wrap_column} + 2, 0, kGridColumns));
  int first_row = 0;
  if (text.window) {
    if (const std::string_view name = grid.RowText(0); !name.empty()) DrawNamePlate(name);
    first_row = 1;
  }
  int last_colour = 0;
  glyphs_.SetTextColour(0);  // the page starts in the default colour, whatever was set last
  for (int i = first_row; i < rows; ++i) {
    for (int j = 0; j < columns;) {
      const int at = TextGrid::Offset(i, j);
      if (grid.colour[at] != last_colour) {
        last_colour = grid.colour[at];
        glyphs_.SetTextColour(last_colour);
      }
      const char lead = grid.text[at];
      // A lead byte of 0x80 or more starts a two-byte character, except in the grid's last column,
      // where only one byte is stored.
      const bool two_bytes = static_cast<uint8_t>(lead) >= 0x80 && j + 1 < kGridColumns;
      const int step = two_bytes ? 2 : 1;
      if (lead != '\0') {
        glyphs_.SelectGlyph(std::string_view(grid.text.data() + at, static_cast<size_t>(step)));
        const int x = ClampCoordinate(int64_t{text.origin_x} + int64_t{j} * text.pitch_x);
        const int y = ClampCoordinate(int64_t{text.origin_y} + int64_t{i} * text.pitch_y);
        DrawGlyphToWindow(x, y);
      }
      j += lead == '\0' ? 1 : step;
    }
  }
}

void MessageWindow::DrawRuby(std::string_view ruby) {
  const TextLayout text = Layout();
  int64_t row = state.TextRow;
  int64_t column = state.TextColumn;
  // Mirrors PutChar's placement so the ruby lands over the next character: row 1 on an empty
  // window page, and column 2 on an indented or wrapped row.
  if (text.window && column == 0 && row == 0 && !interpreter_.InstantLine) row = 1;
  if (column == 0) {
    column = 2;
  } else if (column == text.wrap_column) {
    column = 2;
    ++row;
  }
  // The offsets of 3 right and 7 up set the 9-pixel ruby just above its base text. The sum is
  // 64-bit and clamped.
  const int x = ClampCoordinate(text.origin_x + column * text.pitch_x + kRubyDx);
  const int y = ClampCoordinate(text.origin_y + row * text.pitch_y + kRubyDy);
  GlyphStyle style = glyphs_.MessageStyle();
  style.size = FontSize::Pixels(kRubyPixels);
  style.bold = false;
  Surface& screen = surfaces_.ScreenSurface;
  const DrawnText drawn = DrawProportionalText(glyphs_.source(), ruby, style, kWhiteColour, screen, x, y);
  // Only the area the text actually covered is copied to the window. An empty area means nothing
  // was drawn.
  if (!drawn.area.Empty()) window_.CopyToWindow(screen, drawn.area, drawn.area.left, drawn.area.top);
}

void MessageWindow::AnimateClickWait() {
  if (Skipping() || host_.EffectFrameCount() > 0) return;
  // The previous frame is erased first, because in full screen the icon follows the text cursor
  // and may move.
  if (click_icon_shown_) EraseClickWait();
  ++click_counter_;
  const int frame = ClickWaitFrame(click_counter_, layout_[CLICK_WAIT_TIMING], layout_[CLICK_WAIT_PAT]);
  if (WindowLayout()) {
    click_x_ = ClampCoordinate(layout_[CLICK_WAIT_OFS_X]);
    click_y_ = ClampCoordinate(layout_[CLICK_WAIT_OFS_Y]);
  } else {
    // In full screen the icon sits at the text cursor. For example, TX2_OFS_X 40, pitch 10 and
    // column 6 put it at x 100.
    click_x_ = ClampCoordinate(int64_t{layout_[TX2_OFS_X]} + int64_t{state.TextColumn} * layout_[TX2_PITCH_X]);
    click_y_ = ClampCoordinate(int64_t{layout_[TX2_OFS_Y]} + int64_t{state.TextRow} * layout_[TX2_PITCH_Y]);
  }
  // The icon is composed over ScreenSurface into click_work and sent to the window only.
  // ScreenSurface keeps the plain page, so EraseClickWait can restore the window from it.
  ComposeClickWait(surfaces_.ScreenSurface, click_x_, click_y_, pictures.click_wait, frame, click_work);
  window_.CopyToWindow(click_work, click_work.Bounds(), click_x_, click_y_);
  click_icon_shown_ = true;
}

uint32_t MessageWindow::ClickWaitQuietTicks() const {
  // No icon is drawn while skipping or during an effect, so any number of ticks may be skipped.
  if (Skipping() || host_.EffectFrameCount() > 0) return UINT32_MAX;
  if (!click_icon_shown_) return 0;
  // With one pattern or fewer the frame never changes.
  if (layout_[CLICK_WAIT_PAT] <= 1) return UINT32_MAX;
  // The frame changes when the counter, shifted by the timing, does; a wrap
  // of the counter counts as a change.
  const int shift = std::clamp(layout_[CLICK_WAIT_TIMING], 0, 31);
  // Example: timing 3 and counter 10 put the next change at 16, so 5 further calls draw the same
  // frame.
  const uint64_t next_change = ((uint64_t{click_counter_} >> shift) + 1) << shift;
  const uint64_t same = std::min<uint64_t>(next_change, uint64_t{UINT32_MAX} + 1) - click_counter_ - 1;
  return static_cast<uint32_t>(same);
}

void MessageWindow::SkipClickWaitTicks(uint32_t ticks) {
  if (Skipping() || host_.EffectFrameCount() > 0) return;
  click_counter_ += ticks;
}

void MessageWindow::EraseClickWait() {
  int x = click_x_, y = click_y_;
  // In the window layout the rectangle comes from the layout fields, not from the saved position.
  if (WindowLayout()) {
    x = ClampCoordinate(layout_[CLICK_WAIT_OFS_X]);
    y = ClampCoordinate(layout_[CLICK_WAIT_OFS_Y]);
  }
  window_.CopyToWindow(surfaces_.ScreenSurface, Rect{x, y, x + click_work.width, y + click_work.height}, x, y);
  click_icon_shown_ = false;
}

}  // namespace tallow
