// The message window's text path: the cursor, wrapping and indentation,
// the page grid, new pages and the auto-mode wait.
#include "text/message_window.h"

#include <iostream>
#include <string>

#include "graphics/pixel_fades.h"
#include "graphics/surface_copy.h"
#include "text/kinsoku.h"

namespace tallow {
namespace {

// The auto-mode level 0..10.
constexpr int kAutoLevelVar = 26;

}  // namespace

MessageWindow::MessageWindow(const LayoutParams& layout, const GameDefinition& definition, const Settings& settings,
                             Variables& vars, InterpreterState& interpreter, SurfaceSet& surfaces, PictureOutput& window,
                             GlyphRenderer& glyphs, MessageWindowHost& host)
    : layout_(layout),
      definition_(definition),
      settings_(settings),
      vars_(vars),
      interpreter_(interpreter),
      surfaces_(surfaces),
      window_(window),
      glyphs_(glyphs),
      host_(host) {}

// Works in three stages. First it decides whether the cursor must wrap or indent before the
// character. Then it stores the bytes in the grid when the cell fits. Last it draws the glyph and
// advances the column. Example: in the window layout, a 「 at column 0 of row 3 stays at column 0,
// while any other character there moves to column 2.
void MessageWindow::PutChar(std::string_view bytes, int width) {
  // Any width other than 2 is treated as 1, so the rest of the method only deals with one or two
  // bytes.
  width = width == 2 ? 2 : 1;
  const char first = bytes.empty() ? '\0' : bytes[0];
  const char second = width == 2 && bytes.size() > 1 ? bytes[1] : '\0';
  // Bytes are cast to unsigned before combining, so Shift-JIS lead bytes above 0x7F do not
  // sign-extend into the code.
  const uint32_t code =
      width == 2 ? uint32_t{static_cast<uint8_t>(first)} << 8 | static_cast<uint8_t>(second) : static_cast<uint8_t>(first);

  if (!state.MessageWindowShown) StartNewPage();
  const TextLayout text = Layout();
  MessageState& st = state;
  // Row 0 holds the speaker name in the window layout, and RedrawMessageText reads it back as the
  // name. So the first character of a page moves to row 1 unless the line is instant.
  if (text.window && st.TextColumn == 0 && st.TextRow == 0 && !interpreter_.InstantLine) st.TextRow = 1;

  if (st.TextColumn >= text.wrap_column) {
    // A kinsoku character stays on the row while the column is below wrap + 2. With wrap column 40
    // it hangs at 40 or 41 and wraps at 42. The 64-bit sum keeps a wrap column near INT32_MAX from
    // overflowing.
    const bool hangs = IsKinsoku(code) && int64_t{st.TextColumn} < int64_t{text.wrap_column} + 2;
    if (!hangs) {
      st.TextColumn = 0;
      ++st.TextRow;
      host_.CommitBacklogLine();
      // Marks the new row as a continuation row, so a leading full-width space is dropped below.
      // ResetTextCursor clears this at each new page.
      vars_.S[kContinuationRowVar] = 1;
    }
  }
  if (text.window && st.TextColumn == 0 && st.TextRow != 0 && !IsOpeningBracket(code)) st.TextColumn = 2;
  // A continuation row starts with the text itself, not with a spacer.
  if (text.window && st.TextColumn == 2 && vars_.S[kContinuationRowVar] != 0 && code == kFullWidthSpace) return;

  // The second test keeps a two-byte character from straddling the grid's last column.
  if (TextGrid::Inside(st.TextRow, st.TextColumn) && st.TextColumn + width <= kGridColumns) {
    const int at = TextGrid::Offset(st.TextRow, st.TextColumn);
    st.grid.text[at] = first;
    if (st.TextColumn + 1 < kGridColumns) st.grid.text[at + 1] = second;
    st.grid.colour[at] = ColourIndexByte(st.ColourIndex);
  } else if (!grid_warning_given_) {
    grid_warning_given_ = true;
    host_.Warn("text at row " + std::to_string(st.TextRow) + ", column " + std::to_string(st.TextColumn) +
               " lies outside the 20 x 100 text grid: it is shown but not kept for redraws and saves"
               " (end the page earlier)");
  }

  // Positions are computed in 64 bits and then clamped, so large layout offsets or pitches cannot
  // overflow int.
  const int x = ClampCoordinate(int64_t{text.origin_x} + int64_t{st.TextColumn} * text.pitch_x);
  const int y = ClampCoordinate(int64_t{text.origin_y} + int64_t{st.TextRow} * text.pitch_y);
  // The WideAdvance tag spaces characters 3 columns apart, and only in the window layout.
  // Elsewhere the column moves by the character's width.
  const int advance = text.window && st.WideAdvance ? 3 : width;
  const char pair[2] = {first, second};
  glyphs_.SelectGlyph(std::string_view(pair, static_cast<size_t>(width)));
  st.grid.NothingToDraw = false;
  DrawGlyphToWindow(x, y);
  // Every drawn character counts, stored in the grid or not, and ComputeAutoWait turns this count
  // into the auto-mode wait.
  ++st.PageCharCount;
  st.TextColumn += advance;
}

void MessageWindow::ColourTag(int index) {
  state.ColourIndex = index;
  glyphs_.SetTextColour(index);
}

void MessageWindow::ResetTextCursor() {
  state.TextColumn = 0;
  state.TextRow = 0;
  state.grid.Clear();
  state.WideAdvance = false;
  state.ColourIndex = 0;
  state.PageCharCount = 0;
  vars_.S[kContinuationRowVar] = 0;
  grid_warning_given_ = false;
}

void MessageWindow::ComputeAutoWait() {
  interpreter_.AutoWaitCountdown = AutoWaitTicks(state.PageCharCount, vars_.S[kAutoLevelVar]);
}

void MessageWindow::ShowScreen() {
  window_.CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
}

void MessageWindow::WarnOnce(bool& given, std::string_view message) {
  if (given) return;
  given = true;
  std::cerr << "tallow: message window: " << message << '\n';
}

void MessageWindow::PasteEffectFrameBackdrops() {
  const int wx = layout_[TXW_OFS_X], wy = layout_[TXW_OFS_Y];
  for (int i = 0; i < host_.EffectFrameCount(); ++i) {
    Surface* frame = host_.EffectFrame(i);
    Surface* area = host_.EffectFrameWindowArea(i);
    if (frame != nullptr && area != nullptr) CopyRect(*area, area->Bounds(), *frame, wx, wy);
  }
}

// The cursor and colours are reset before anything is drawn, so a page opened from PutChar on a
// hidden window starts at row 0 in white.
void MessageWindow::StartNewPage() {
  ResetTextCursor();
  vars_.S[kDefaultColourVar] = static_cast<int32_t>(kWhiteColour);
  glyphs_.SetTextColour(0);
  // In this skip state the page is cleared but nothing is drawn or shown.
  if (interpreter_.SkipState == kSkipDrawsNothing) return;

  Surface& screen = surfaces_.ScreenSurface;
  const bool window = WindowLayout();
  if (window && !state.MessageWindowShown) {
    state.MessageWindowShown = true;
    PasteWindowBackdrop();
    PasteEffectFrameBackdrops();
    ShowScreen();
    return;
  }
  if (window) {
    const int wx = layout_[TXW_OFS_X], wy = layout_[TXW_OFS_Y];
    PasteWindowBackdrop();
    const Surface* shown_backdrop = &backdrop;
    PasteEffectFrameBackdrops();
    // While a frame effect runs, the window shows the window area of the frame on screen rather
    // than the plain backdrop.
    if (host_.EffectFrameCount() > 0) {
      if (const Surface* area = host_.EffectFrameWindowArea(host_.ShownEffectFrame())) shown_backdrop = area;
    }
    window_.CopyToWindow(*shown_backdrop, shown_backdrop->Bounds(), wx, wy);
    host_.ClearSpeakerName();
    const Rect plate = LayoutRect(layout_[NP_OFS_X], layout_[NP_OFS_Y], layout_[NP_SZ_X], layout_[NP_SZ_Y]);
    CopyRect(surfaces_.SceneSurface, plate, screen, plate.left, plate.top);
    window_.CopyToWindow(surfaces_.SceneSurface, plate, plate.left, plate.top);
    return;
  }
  if (state.MessageWindowShown) {
    CopySurface(surfaces_.DimSurface, screen);
    host_.DrawQuickButtons();
    ShowScreen();
    return;
  }
  // The current screen is saved first, so the crossfade runs from it to the dimmed scene.
  CopySurface(screen, surfaces_.PrevSurface);
  CopySurface(surfaces_.DimSurface, screen);
  host_.DrawQuickButtons();
  if (!Skipping()) {
    host_.BeginFade();
    CrossfadeTransition(surfaces_.PrevSurface, screen, surfaces_.BlendSurface, FadeBySpeed(1),
                        [this](const Surface& frame, int delay_ms) { return host_.PresentFadeFrame(frame, delay_ms); });
    host_.EndFade();
  }
  state.MessageWindowShown = true;
  ShowScreen();
}

}  // namespace tallow
