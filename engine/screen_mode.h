// Window, full-screen and borderless display modes, and the menu bar that
// goes with them.
#pragma once

#include "platform/platform.h"

namespace tallow {

class TForm1;

class ScreenMode {
 public:
  explicit ScreenMode(TForm1& form) : form_(form) {}

  /// Enters the mode of SMode 1 (exclusive 800 x 600) or 2 (borderless at the
  /// top-left corner). Falls back to a sizeable window when full screen fails.
  void EnterScreenMode();
  /// Returns from full screen to the window (only while FullScreenActive).
  void LeaveFullScreen();
  /// The window was resized while in full screen: back to the window for good
  /// (SMode 0, stored).
  void DropToWindowMode();
  /// Carries out a change of the screen-mode setting (`settings.SMode`) made
  /// by the config screen or the settings dialog: leaves full screen, or
  /// enters the mode asked for, when it differs from the window's; stores SMode.
  void ApplyScreenModeSetting();
  /// The top bar's "Window モード" button.
  void SpeedButton5Click();
  /// Shows or hides the main menu's four top-level items.
  void SetMenuBarVisible(bool visible);
  /// Shows the top bar while the mouse is in the top 30 rows (full screen only).
  void TrackTopBar(int mouse_y);

  bool FullScreenActive = false;

 private:
  WindowGeometry remembered_;
  bool menu_bar_visible_ = true;
  bool top_bar_visible_ = false;
  TForm1& form_;
};

}  // namespace tallow
