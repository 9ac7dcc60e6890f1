// The yes/no panel drawn into the picture: the built-in darkened band or the
// game's own panel picture, its pointer highlighting and its answer.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/surface.h"
#include "graphics/surface_set.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "screens/confirm_panel_host.h"
#include "screens/confirm_panel_rules.h"
#include "text/glyph_renderer.h"

namespace tallow {

/// What the panel confirms (`ConfirmPanelKind`); 0 while no panel is up.
inline constexpr int32_t kConfirmQuickLoad = 1;
inline constexpr int32_t kConfirmTitle = 3;

/// The mouse button that answers the panel.
enum class PanelClick { Left, Right, Middle };

/// The picture panel's pictures: each holds its colour in the upper half and
/// its mask in the lower half.
struct ConfirmPanelPictures {
  Surface panel, yes, no, yes_lit, no_lit;
};

class ConfirmPanel {
 public:
  /// Keeps references. `kind` is the engine's `ConfirmPanelKind`, which the
  /// frame loop and the input routing read; the panel sets and clears it.
  /// `PANEL_USE`, `PANEL_BASE`, `PANEL_YES` and `PANEL_NO` come from the
  /// game definition.
  ConfirmPanel(const GameDefinition& definition, SurfaceSet& surfaces, GlyphRenderer& glyphs, int32_t& kind,
               ConfirmPanelHost& host);

  /// Start-up, only when `PANEL_USE` is non-zero: "sys_panel", "sys_panel_y1",
  /// "sys_panel_y2", "sys_panel_n1" and "sys_panel_n2", and the two lit-button
  /// surfaces sized from the lit pictures (width, half the height). A missing
  /// picture is reported on standard error and drawn as nothing; without
  /// "sys_panel" the built-in band is used.
  void LoadPictures(const ArchiveSet& archives);

  /// Opens the panel with a Shift-JIS question for `kind` (1 quick load,
  /// 3 title): the menus lock, the panel is drawn into `ScreenSurface` and the
  /// window, nothing is lit. Ignored while a panel is already up.
  void Show(std::string_view question, int32_t kind);
  /// The pointer moved to (x, y) (window coordinates): lights the button under
  /// it, drawing on the window only.
  void Hover(int x, int y);
  /// A click closes the panel: unless `keep_screen`, the covered picture comes
  /// back; the menus unlock and the quick buttons are redrawn. A left or middle
  /// click while yes is lit then carries out the kind's action.
  void Answer(PanelClick click, bool keep_screen);
  /// Closes the panel without an answer and without restoring the picture
  /// (the next-click rule of the input routing). Only `ConfirmPanelKind` is
  /// cleared when no panel is up.
  void Dismiss();

  bool open() const { return kind_ != 0; }
  /// The button under the pointer: 0 none, 1 yes, 2 no.
  int choice() const { return choice_; }
  /// True when `PANEL_USE` asks for the picture panel and "sys_panel" loaded;
  /// otherwise the built-in band asks the question.
  bool picture_panel() const { return picture_panel_; }
  /// The panel's top-left in the frame: `PANEL_BASE`, or (0, 150) for the band.
  int Left() const;
  int Top() const;

 private:
  /// Builds the darkened 800 x 88 band with the question and its answers.
  void ShowBand(std::string_view question);
  /// Builds the picture panel over the screen, with its lit-button copies.
  void ShowPicture(std::string_view question);
  /// "はい" at x 300 and "いいえ" at x 390 on row `y` of the band: the lit
  /// one yellow, the other grey (yes lit or no lit).
  void DrawBandAnswers(Surface& band, int y, bool yes_lit);
  /// Shows the answers for `choice` (0 none, 1 yes) on the window.
  void HoverBand(int choice);
  /// Shows the panel with the button of `choice` (0, 1 or 2) lit on the window.
  void HoverPicture(int choice);
  /// The picture panel's button rectangles in the frame (right and bottom exclusive).
  Rect YesArea() const;
  Rect NoArea() const;
  /// Copies the panel as drawn to `ScreenSurface` and the window.
  void Present();

  const GameDefinition& definition_;
  SurfaceSet& surfaces_;
  GlyphRenderer& glyphs_;
  int32_t& kind_;
  ConfirmPanelHost& host_;

  ConfirmPanelPictures pictures_;
  bool picture_panel_ = false;
  int choice_ = kNoChoice;
  Surface panel_;       ///< `ConfirmPanelSurface`: the panel as drawn
  Surface backup_;      ///< `ConfirmPanelBackup`: the screen the panel covers
  Surface band_plain_;  ///< the built-in band before its two answers are drawn
  Surface yes_lit_;     ///< `PanelYesLit`: the panel under yes, lit
  Surface no_lit_;      ///< `PanelNoLit`
};

}  // namespace tallow
