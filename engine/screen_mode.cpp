#include "engine/screen_mode.h"

#include "engine/tform1.h"

namespace tallow {

void ScreenMode::EnterScreenMode() {
  const int32_t smode = form_.settings.SMode;
  if (FullScreenActive || smode == 0) return;
  Platform& p = form_.platform;
  remembered_ = p.GetWindowGeometry();
  p.SetBorderless(true);
  WindowGeometry corner = remembered_;
  corner.left = 0;
  corner.top = 0;
  p.SetWindowGeometry(corner);
  SetMenuBarVisible(false);
  if (smode != 1) return;
  if (p.EnterFullScreen()) {
    FullScreenActive = true;
    return;
  }
  // No exclusive mode: stay in a sizeable window, without a message.
  FullScreenActive = false;
  SetMenuBarVisible(true);
  p.SetBorderless(false);
  p.SetResizable(true);
  p.SetWindowGeometry(remembered_);
}

void ScreenMode::LeaveFullScreen() {
  if (!FullScreenActive) return;
  FullScreenActive = false;
  Platform& p = form_.platform;
  p.LeaveFullScreen();
  SetMenuBarVisible(true);
  top_bar_visible_ = false;
  p.SetTopBar(form_.menus.top_bar, false);
  p.SetBorderless(false);
  p.SetResizable(false);
  p.SetWindowGeometry(remembered_);
}

void ScreenMode::DropToWindowMode() {
  if (!FullScreenActive) return;
  FullScreenActive = false;
  form_.settings.SMode = 0;
  Platform& p = form_.platform;
  SetMenuBarVisible(true);
  p.SetBorderless(false);
  p.SetResizable(false);
  p.SetWindowGeometry(remembered_);
  form_.settings_store.WriteSettingInt("SMode", 0);
}

void ScreenMode::ApplyScreenModeSetting() {
  const bool want_full_screen = form_.settings.SMode != 0;
  if (want_full_screen != FullScreenActive) {
    if (FullScreenActive) {
      LeaveFullScreen();
    } else {
      EnterScreenMode();
    }
  }
  form_.settings_store.WriteSettingInt("SMode", form_.settings.SMode);
}

void ScreenMode::SpeedButton5Click() {
  LeaveFullScreen();
  form_.settings.SMode = FullScreenActive ? 1 : 0;
  form_.settings_store.WriteSettingInt("SMode", form_.settings.SMode);
}

void ScreenMode::SetMenuBarVisible(bool visible) {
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
