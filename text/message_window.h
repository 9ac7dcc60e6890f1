// The message window: the cursor that places each character, wrapping and
// indentation, the page's character grid, new pages, the open and close
// fades, the translucent backdrop, the name plate and the click-wait icon.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/surface.h"
#include "graphics/surface_set.h"
#include "graphics/picture_output.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "resources/settings.h"
#include "script/interpreter.h"
#include "script/variables.h"
#include "text/glyph_renderer.h"
#include "text/message_window_host.h"
#include "text/text_grid.h"
#include "text/text_layout.h"

namespace tallow {

/// The system variable set while the current row is a continuation row.
inline constexpr int kContinuationRowVar = 38;

/// The page and window state that save data keeps (with the grid).
struct MessageState {
  int32_t TextColumn = 0;  ///< half-width columns; a two-byte character is 2 wide
  int32_t TextRow = 0;
  TextGrid grid;
  bool WideAdvance = false;  ///< the "2" tag: each character advances 3 columns (window layout)
  int32_t ColourIndex = 0;   ///< the last "col" tag's index; 0 at every new page
  int32_t PageCharCount = 0;
  bool MessageWindowShown = false;
  bool WindowBackdropValid = false;  ///< the cached backdrop matches the scene
};

/// The window's pictures as loaded: "sys_tw" (colour over mask, each
/// `TXW_SIZE_X` x `TXW_SIZE_Y`) and its tinted copy (empty while no tint is
/// asked for), the tint mask "sys_tw1", the click-wait frames "sys_clickw"
/// and the name plate "sys_np".
struct MessageWindowPictures {
  Surface window_loaded;
  Surface window;
  Surface tint_mask;
  Surface click_wait;
  Surface name_plate;
};

class MessageWindow {
 public:
  MessageWindow(const LayoutParams& layout, const GameDefinition& definition, const Settings& settings,
                Variables& vars, InterpreterState& interpreter, SurfaceSet& surfaces, PictureOutput& window,
                GlyphRenderer& glyphs, MessageWindowHost& host);

  // --- Start-up -------------------------------------------------------------

  /// Loads "sys_tw", "sys_tw1", "sys_clickw" and "sys_np" (a missing one is
  /// reported once on standard error and drawn as nothing), creates the
  /// surfaces (`CreateSurfaces`) and tints the window picture.
  void CreateMessageWindow(const ArchiveSet& archives);
  /// Creates the backdrop and its cached copy (`TXW_SIZE_X` x `TXW_SIZE_Y`),
  /// the click-wait work surface (`CLICK_WAIT_SIZE_*`) and the name-plate
  /// surface (`NP_SZ_*`), each size taken as 0..800 x 0..600.
  void CreateSurfaces();
  /// Makes the drawn window picture a fresh copy of "sys_tw" tinted by the
  /// settings: colour rows towards (`TXBG_R`, `TXBG_G`, `TXBG_B`) when that
  /// differs from `TXW_COLOR_*`, mask rows towards grey `TXBG_A` when that
  /// differs from `TXW_ALPHA`, both through "sys_tw1" (the halves are
  /// `TXW_SIZE_Y` rows: call after `CreateSurfaces`). With neither tint the
  /// copy is dropped and "sys_tw" itself is drawn. Marks the backdrop
  /// stale; the caller rebuilds it (`BuildWindowBackdrop`).
  void TintWindowPicture();
  /// The window picture as drawn: the tinted copy, or "sys_tw" untinted.
  const Surface& FramePicture() const;

  // --- The interpreter's text path -----------------------------------------

  /// Puts one character (1 or 2 Shift-JIS bytes; `width` 1 or 2): opens the
  /// page when the window is hidden, skips row 0 in the window layout, wraps
  /// at the wrap column (a kinsoku character may hang up to 2 columns past
  /// it), indents rows that do not open with a bracket, drops a full-width
  /// space at the start of a continuation row, stores the bytes and the
  /// colour index in the grid, and draws the glyph to the screen and the
  /// window. A character that falls outside the 20 x 100 grid is drawn but
  /// not stored, and the host is warned once per page.
  void PutChar(std::string_view bytes, int width);
  /// The "col" tag: `ColourIndex` = index and the text colour follows it.
  void ColourTag(int index);
  /// Ruby text over the next character, in the message face at 9 pixels,
  /// white, on `ScreenSurface` and the window (neither in the grid nor the
  /// backlog).
  void DrawRuby(std::string_view ruby);
  /// Clears the page (`ResetTextCursor`, S037 white, colour 0); unless
  /// `SkipState` is 2 it then shows the window: window layout hidden, the
  /// backdrop is pasted at once; shown, the backdrop (each effect frame's own
  /// too) replaces the text and the name plate goes; full screen shown, the
  /// screen becomes `DimSurface` with the quick buttons; hidden, the same
  /// with a fade from the current screen (none while skipping).
  void StartNewPage();
  /// Cursor to (0, 0), both grid planes zeroed and its flag set, `WideAdvance`
  /// off, `ColourIndex` 0, `PageCharCount` 0, S038 0.
  void ResetTextCursor();
  /// `AutoWaitCountdown` = `AutoWaitTicks(PageCharCount, S026)`.
  void ComputeAutoWait();

  // --- Commands ---------------------------------------------------------------

  /// `win_open`: nothing when the window is shown; otherwise composes the
  /// screen with the window and fades to it (no fade while skipping).
  void OpenMessageWindow();
  /// `win_close`: nothing in the full-screen layout; otherwise resets the
  /// cursor, and when the window is shown fades to the bare scene.
  void CloseMessageWindow();

  // --- Scene composition ----------------------------------------------------

  /// Prepares the window backdrop (window layout) or `DimSurface` (full
  /// screen) for the current scene; the window backdrop is cached until the
  /// scene changes (`WindowBackdropValid`).
  void BuildWindowBackdrop();
  /// Pastes the backdrop into `ScreenSurface` at (`TXW_OFS_X`, `TXW_OFS_Y`).
  void PasteWindowBackdrop();
  /// Marks the cached backdrop stale (every scene change and the `mode` command).
  void InvalidateBackdrop() { state.WindowBackdropValid = false; }

  // --- Timer and clicks ------------------------------------------------------

  /// One step of the click-wait icon (not while skipping or during a frame
  /// effect): erases the last frame, picks the next and copies it, composed
  /// over `ScreenSurface`, to the window only.
  void AnimateClickWait();
  /// How many of the next AnimateClickWait calls would draw the frame that
  /// is shown at the place it is shown (UINT32_MAX when every one would, or
  /// when they return at once): those calls may be replaced by
  /// SkipClickWaitTicks. 0 while no frame is shown.
  uint32_t ClickWaitQuietTicks() const;
  /// Stands for `ticks` calls of AnimateClickWait that ClickWaitQuietTicks
  /// covers: the animation's counter moves on, nothing is drawn.
  void SkipClickWaitTicks(uint32_t ticks);
  /// Copies the screen under the icon back to the window.
  void EraseClickWait();

  // --- Drawing ----------------------------------------------------------------

  /// `DrawGlyph` into `ScreenSurface` (and every effect frame) at (x, y), then
  /// the glyph's cell is copied to the window from the frame on screen.
  void DrawGlyphToWindow(int x, int y);
  /// The speaker plate: sets the default colour (S037) from the speaker table
  /// (entries 1..59; yellow in the page-rewind view, else white when the name
  /// is unknown), draws "sys_np" over the scene and the name on it, and
  /// copies the plate to `ScreenSurface` and the window.
  void DrawNamePlate(std::string_view name);
  /// Draws the page again from the grid (after the window was repainted):
  /// the name plate from row 0 in the window layout (when there is a name),
  /// then every stored character in its colour. Nothing when the grid's flag
  /// is set.
  void RedrawMessageText();

  /// The layout S160 selects.
  TextLayout Layout() const { return CurrentTextLayout(layout_, vars_); }
  bool WindowLayout() const { return Layout().window; }

  MessageState state;
  MessageWindowPictures pictures;
  Surface backdrop;
  Surface backdrop_cache;
  Surface click_work;
  Surface name_plate;

 private:
  bool Skipping() const { return interpreter_.SkipState != 0; }
  void ShowScreen();
  void RunWindowFade(const Surface& to, const Surface& from);
  void BuildEffectFrameBackdrops();
  /// Each effect frame's window backdrop into the frame (window layout).
  void PasteEffectFrameBackdrops();
  void WarnOnce(bool& given, std::string_view message);

  const LayoutParams& layout_;
  const GameDefinition& definition_;
  const Settings& settings_;
  Variables& vars_;
  InterpreterState& interpreter_;
  SurfaceSet& surfaces_;
  PictureOutput& window_;
  GlyphRenderer& glyphs_;
  MessageWindowHost& host_;

  uint32_t click_counter_ = 0;
  bool click_icon_shown_ = false;
  int click_x_ = 0;
  int click_y_ = 0;

  bool grid_warning_given_ = false;  // this page
  bool window_picture_warning_given_ = false;
  bool name_plate_warning_given_ = false;
};

}  // namespace tallow
