// Switching between the window, desktop full screen and the borderless window.
#include "engine/screen_mode.h"

#include <string_view>
#include <utility>

#include "engine/tform1.h"

namespace tallow {

void ScreenMode::EnterScreenMode() {
  const int32_t smode = form_.settings.SMode;
  // Nothing is done when full screen is already on or SMode 0 asks for the plain window.
  if (FullScreenActive || smode == 0) return;
  Platform& p = form_.platform;
  // From the borderless window the place to return to is already kept.
  if (!borderless_) remembered_ = p.GetWindowGeometry();
  p.SetBorderless(true);
  // Both modes first go borderless at the top-left corner with the remembered size. SMode 2 stops
  // there.
  WindowGeometry corner = remembered_;
  corner.left = 0;
  corner.top = 0;
  corner.maximized = false;
  p.SetWindowGeometry(corner);
  SetMenuBarVisible(false);
  borderless_ = true;
  if (smode != 1) return;
  // On success, full screen takes the place of the borderless state, so borderless_ is cleared and
  // TrackTopBar's bar can be used.
  if (p.EnterFullScreen()) {
    FullScreenActive = true;
    borderless_ = false;
    return;
  }
  // No full screen: stay in a sizeable window, without a message.
  RestoreWindow();
}

void ScreenMode::RestoreWindow() {
  Platform& p = form_.platform;
  borderless_ = false;
  SetMenuBarVisible(true);
  // The top bar that TrackTopBar may have shown in full screen is hidden before the border comes
  // back.
  if (top_bar_visible_) {
    top_bar_visible_ = false;
    p.SetTopBar(form_.menus.top_bar, false);
  }
  p.SetBorderless(false);
  p.SetResizable(true);
  p.SetWindowGeometry(remembered_);
}

void ScreenMode::LeaveFullScreen() {
  if (!FullScreenActive) return;
  FullScreenActive = false;
  form_.platform.LeaveFullScreen();
  RestoreWindow();
}

void ScreenMode::DropToWindowMode() {
  if (!FullScreenActive) return;
  FullScreenActive = false;
  // Unlike LeaveFullScreen, this does not ask the platform to leave full screen. It also sets and
  // stores SMode 0, so the next start opens in the window.
  form_.settings.SMode = 0;
  RestoreWindow();
  StoreSMode();
}

void ScreenMode::ApplyScreenModeSetting() {
  const int32_t smode = form_.settings.SMode;
  // The mode on show, in SMode's numbering. E.g. borderless (2) with SMode now 1 runs
  // RestoreWindow and then EnterScreenMode.
  const int32_t now = FullScreenActive ? 1 : borderless_ ? 2 : 0;
  if (smode != now) {
    if (FullScreenActive) {
      LeaveFullScreen();
    } else if (borderless_) {
      RestoreWindow();
    }
    EnterScreenMode();
  }
  // SMode is stored even when nothing changed.
  StoreSMode();
}

void ScreenMode::ApplyScaleFilterSetting() {
  form_.platform.SetScaleFilter(ScaleFilterFromSetting(form_.settings.ScaleFilter));
  form_.settings_store.WriteSettingInt("ScaleFilter", form_.settings.ScaleFilter);
}

void ScreenMode::ToggleFullScreen() {
  if (FullScreenActive) {
    LeaveFullScreen();
  } else {
    if (borderless_) RestoreWindow();
    form_.settings.SMode = 1;
    EnterScreenMode();
  }
  // SMode follows the outcome, so a refused full screen stores 0, not 1.
  form_.settings.SMode = FullScreenActive ? 1 : 0;
  StoreSMode();
}

void ScreenMode::SpeedButton5Click() {
  LeaveFullScreen();
  // LeaveFullScreen has just cleared FullScreenActive, so 0 is what gets stored.
  form_.settings.SMode = FullScreenActive ? 1 : 0;
  StoreSMode();
}

void ScreenMode::PlaceStartWindow(int screen_width, int screen_height) {
  const Settings& s = form_.settings;
  Platform& p = form_.platform;
  WindowGeometry window = p.GetWindowGeometry();
  // The stored size is used only when both sides lie within 200..16384; otherwise the window keeps
  // its current size.
  if (s.WindowWidth >= kMinStoredSize && s.WindowHeight >= kMinStoredSize && s.WindowWidth <= kMaxStoredSize &&
      s.WindowHeight <= kMaxStoredSize) {
    window.width = s.WindowWidth;
    window.height = s.WindowHeight;
  }
  window.maximized = s.WindowMaximized != 0;
  WindowGeometry stored = window;
  stored.left = s.Left;
  stored.top = s.Top;
  // A place that no longer lies on a display is replaced by a centred one. E.g. an 800 x 600
  // window on a 1920 x 1080 screen goes to (560, 240).
  if (p.OnConnectedDisplay(stored)) {
    window = stored;
  } else {
    window.left = (screen_width - window.width) / 2;
    window.top = (screen_height - window.height) / 2;
  }
  p.SetWindowGeometry(window);
}

void ScreenMode::StoreWindowPlace() {
  // In full screen or borderless, the window's own geometry is not the one the player set, so the
  // remembered one is stored instead.
  const WindowGeometry window = (FullScreenActive || borderless_) ? remembered_ : form_.platform.GetWindowGeometry();
  // An empty geometry, such as one never remembered, stores nothing, which leaves the earlier
  // stored values in place.
  if (window.width <= 0 || window.height <= 0) return;
  const std::pair<std::string_view, int32_t> values[] = {
      {"Left", window.left},
      {"Top", window.top},
      {"WindowWidth", window.width},
      {"WindowHeight", window.height},
      {"WindowMaximized", window.maximized ? 1 : 0},
  };
  form_.settings_store.WriteSettingInts(values);
}

void ScreenMode::StoreSMode() { form_.settings_store.WriteSettingInt("SMode", form_.settings.SMode); }

void ScreenMode::SetMenuBarVisible(bool visible) {
  // The platform is called only when visibility actually changes.
  if (visible == menu_bar_visible_) return;
  menu_bar_visible_ = visible;
  form_.platform.SetMenuBarVisible(visible);
}

void ScreenMode::TrackTopBar(int mouse_y) {
  const bool show = mouse_y < 30;
  if (show == top_bar_visible_) return;
  top_bar_visible_ = show;
  form_.platform.SetTopBar(form_.menus.top_bar, show);
}

}  // namespace tallow
