// Window, full-screen and borderless display modes, and the menu bar that
// goes with them.
#pragma once

#include "platform/platform.h"

namespace tallow {

class TForm1;

class ScreenMode {
 public:
  explicit ScreenMode(TForm1& form) : form_(form) {}

  /// Enters the mode of SMode 1 (full screen at the desktop's resolution,
  /// the picture scaled) or 2 (borderless at the top-left corner). Falls
  /// back to a sizeable window when full screen is refused.
  void EnterScreenMode();
  /// Returns from full screen to the window's size and place from before
  /// (only while FullScreenActive).
  void LeaveFullScreen();
  /// The desktop took full screen away: back to the window for good
  /// (SMode 0, stored).
  void DropToWindowMode();
  /// Carries out a change of the screen-mode setting (`settings.SMode`) made
  /// by the config screen or the settings dialog: leaves full screen or the
  /// borderless window, or enters the mode asked for, when it differs from
  /// the window's; stores SMode.
  void ApplyScreenModeSetting();
  /// Carries out a change of `settings.ScaleFilter` (0 smooth, 1 sharp) and
  /// stores it.
  void ApplyScaleFilterSetting();
  /// Alt+Enter: full screen when not in it (SMode 1), the window when in it
  /// (SMode 0); the new SMode is stored, as the top bar's button stores it.
  void ToggleFullScreen();
  /// The top bar's "Window モード" button.
  void SpeedButton5Click();
  /// Shows or hides the main menu's four top-level items.
  void SetMenuBarVisible(bool visible);
  /// Shows the top bar while the mouse is in the top 30 rows (full screen only).
  void TrackTopBar(int mouse_y);

  /// Start-up: the window takes the place (`Left`, `Top`), size and
  /// maximised state the player left it in, when that place still lies on a
  /// connected display; otherwise it keeps the stored size, centred.
  void PlaceStartWindow(int screen_width, int screen_height);
  /// Stores the window's place, size and maximised state (those it returns
  /// to from full screen or the borderless window).
  void StoreWindowPlace();

  bool FullScreenActive = false;
  /// The borderless window of SMode 2 is on show.
  bool BorderlessActive() const { return borderless_; }

 private:
  /// Back to the sizeable window with its border, menu bar, size and place.
  void RestoreWindow();
  void StoreSMode();

  // Stored sizes outside these bounds are not a window a player made.
  static constexpr int kMinStoredSize = 200;
  static constexpr int kMaxStoredSize = 16384;

  WindowGeometry remembered_;
  bool borderless_ = false;
  bool menu_bar_visible_ = true;
  bool top_bar_visible_ = false;
  TForm1& form_;
};

}  // namespace tallow
