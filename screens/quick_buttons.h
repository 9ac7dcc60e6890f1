// The column of quick buttons beside the message window and the auto-mode
// gauge: composing and drawing them, pointer hover, clicks and function keys.
#pragma once

#include <cstdint>

#include "graphics/surface.h"
#include "graphics/surface_set.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "screens/quick_button_table.h"
#include "screens/quick_buttons_host.h"
#include "script/variables.h"

namespace tallow {

/// The buttons' pictures: "sys_qbtn" the panel in its normal look,
/// "sys_qbtn2" the three looks 119 rows apart with masks 78 pixels to the
/// right, the gauge bar "sys_autobar" and its marker "sys_auto" (colour left,
/// mask right).
struct QuickButtonPictures {
  Surface panel, looks, bar, marker;
};

class QuickButtons {
 public:
  /// Keeps references: the window offsets `TXW_OFS_X` and `TXW_OFS_Y`, the
  /// system variables (S000, S026..S028, the states S060..S072), the screen.
  QuickButtons(const LayoutParams& layout, Variables& vars, SurfaceSet& surfaces, QuickButtonsHost& host);

  /// Start-up: the four pictures and the work surfaces (the panel and its
  /// saved backdrop 80 x 119, the gauge and its saved backdrop half the bar's
  /// width by its height, the marker the size of "sys_auto"). Without
  /// "sys_qbtn" the game has no quick buttons: nothing is drawn and the
  /// pointer finds none, while the function keys still act.
  void LoadPictures(const ArchiveSet& archives);
  bool Ready() const { return ready_; }

  /// Composes the panel and copies it, with the gauge, to `ScreenSurface` and
  /// the window, while the message window is shown. Nothing during an effect,
  /// outside `GameMode` 0 and 9, with the selection tree open or during a
  /// background animation. Returns whether it drew.
  bool Redraw();
  /// Draws the panel and gauge onto a window backdrop at (591, 3) and
  /// (674, 0); with `save_areas` first keeps what the backdrop holds there,
  /// which later compositions start from.
  void DrawOnBackdrop(Surface& backdrop, bool save_areas);
  /// The full-screen layout: keeps the areas of `ScreenSurface` the panel
  /// covers, then draws the panel and gauge into it (not to the window).
  void DrawOnScreen();
  /// Puts the panel and gauge as last composed onto a window backdrop.
  void PasteOnto(Surface& backdrop) const;

  /// The pointer at (x, y): lights the button under it (after the filters)
  /// and redraws when that changed. Only while the message window is shown
  /// in `GameMode` 0 or 9; otherwise nothing is hovered.
  void Hover(int x, int y);
  /// The pointer left the picture: the hovered button goes back to normal.
  void ResetHover();
  /// A left click: presses the hovered button; false when none is hovered.
  bool Click();
  /// The function key Fn (1..12), under the key filters.
  void Key(int n);
  /// Carries out a button's action (`PressQuickButton`).
  void Press(int button);

  /// The hovered button, 0 for none (`HoveredQuickButton`).
  int hovered() const { return hovered_; }
  /// The button whose tip may show now: the one under the pointer that the
  /// filters offer (lit or not), while the panel is on show; 0 for none, and
  /// after a click on it until the pointer goes to another.
  int TipButton() const;
  /// The composed panel and gauge, as last drawn.
  const Surface& panel() const { return panel_; }
  const Surface& gauge() const { return gauge_; }
  /// The panel's and the gauge's top-left in the frame.
  int PanelLeft() const;
  int PanelTop() const;
  int GaugeLeft() const;
  int GaugeTop() const;

 private:
  /// The state variable of button 1..12 (S060..S071).
  int32_t& State(int button);
  /// The filters' view: the engine's state with the lock level, S026 and S028.
  QuickButtonSituation Situation(const QuickButtonWorld& world) const;
  /// Whether the panel may be drawn now (pictures, effects, mode, tree).
  bool MayDraw(const QuickButtonWorld& world) const;
  /// Keeps what `from` holds under the panel at (panel_x, panel_y) and under
  /// the gauge at (gauge_x, gauge_y).
  void SaveAreas(const Surface& from, int panel_x, int panel_y, int gauge_x, int gauge_y);
  /// Composes the panel and the gauge from the kept areas and the states;
  /// `skipping` shows the skip button active.
  void Compose(bool skipping);
  /// The gauge: its backdrop, with the bar and the level's marker in auto mode.
  void ComposeGauge();
  /// Each shown button's look for its state over the panel.
  void BlendButtons();
  /// The pointer is over `button` (0 none): a new one may show its tip.
  void Point(int button);
  /// Shows a button pressed for 50 ms.
  void Flash(int button);
  /// Auto mode off (the level S026 to 0).
  void AutoOff();
  /// Auto mode off keeping the level in S027, or on at S027 (4 when none).
  void ToggleAuto();
  /// Skip mode off when `skipping`, else on.
  void ToggleSkip(bool skipping);

  const LayoutParams& layout_;
  Variables& vars_;
  SurfaceSet& surfaces_;
  QuickButtonsHost& host_;

  QuickButtonPictures pictures_;
  bool ready_ = false;
  int hovered_ = kQuickNone;
  int pointed_ = kQuickNone;   ///< under the pointer and offered, whatever its state
  bool tip_dismissed_ = false; ///< the pointed button was clicked
  Surface panel_;        ///< the composed panel, 80 x 119
  Surface panel_base_;   ///< what lies under the panel
  Surface gauge_;        ///< the composed gauge
  Surface gauge_base_;   ///< what lies under the gauge
  Surface marker_;       ///< the marker cut to the auto level
};

}  // namespace tallow
