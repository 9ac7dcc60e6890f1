// The config screen as the engine serves it, and the engine's entry points
// that open it and route the pointer to it.
#include "engine/config_screen_host.h"

#include "engine/tform1.h"
#include "graphics/picture_loader.h"

namespace tallow {

ConfigScreenEngineHost::ConfigScreenEngineHost(TForm1& form) : form_(form), pacer_(form.platform) {}

bool ConfigScreenEngineHost::LoadPicture(std::string_view name, Surface& out) {
  if (name.empty()) return false;
  return tallow::LoadPicture(form_.archives, name, out);
}

void ConfigScreenEngineHost::ReadWindow(Surface& out) { form_.platform.ReadWindow(out); }

void ConfigScreenEngineHost::CopyToWindow(const Surface& picture, Rect area, int x, int y) {
  form_.platform.CopyToWindow(picture, area, x, y);
}

void ConfigScreenEngineHost::SetScreenOpen(bool open) { form_.gates.ConfigScreenOpen = open; }
int32_t ConfigScreenEngineHost::MasterVolume() const { return form_.sound.MasterVolume(); }
void ConfigScreenEngineHost::SetMasterVolume(int32_t volume) { form_.sound.SetMasterVolume(volume); }
void ConfigScreenEngineHost::ApplyVolumes() { form_.sound.ApplyVolumes(); }
void ConfigScreenEngineHost::RestartMusic() { form_.sound.RestartMusic(); }
void ConfigScreenEngineHost::PlaySoundByName(std::string_view name) { form_.sound.PlaySoundByName(name); }

void ConfigScreenEngineHost::StoreSettings(std::span<const std::pair<std::string_view, int32_t>> values) {
  form_.settings_store.WriteSettingInts(values);
}

void ConfigScreenEngineHost::ApplyScreenMode() { form_.screen_mode.ApplyScreenModeSetting(); }

void ConfigScreenEngineHost::ScreenClosed() {
  form_.gates.PresentationBusy = 0;
  form_.gates.MenusLocked = false;
  form_.UpdateMenus();
  form_.frame_loop.PBPaint();
  const Surface& screen = form_.surfaces.ScreenSurface;
  form_.platform.CopyToWindow(screen, screen.Bounds(), 0, 0);
}

void ConfigScreenEngineHost::ResumeScript() {
  form_.interpreter.state.ScriptRunning = true;
  form_.gates.PresentationBusy = 0;
}

void ConfigScreenEngineHost::OpenSettingsDialog() { form_.OpenSettingsDialog(); }

// The game may name no config pictures, or the player may prefer the dialog
// (CONFIG_MODE): then the settings dialog stands in for the screen.
void TForm1::OpenConfig() {
  if (config_screen.IsOpen()) return;
  sound.PlayInterfaceSound(InterfaceSound::ConfigScreen, interpreter.state.SkipState != 0);
  gates.PresentationBusy = 1;
  interpreter.state.ScriptRunning = false;
  gates.MenusLocked = true;
  UpdateMenus();
  frame_loop.PBPaint();
  if (definition.ConfigPictures[0].empty() || definition.ConfigPictures[1].empty()) settings.CONFIG_MODE = 1;
  if (settings.CONFIG_MODE == 0) {
    gates.PresentationBusy = 0;
    config_screen.Open();
    return;
  }
  OpenSettingsDialog();
  gates.MenusLocked = false;
  UpdateMenus();
  frame_loop.PBPaint();
  interpreter.state.ScriptRunning = true;
  gates.PresentationBusy = 0;
}

// Only the left button presses the screen's buttons; the right one leaves
// the screen as its close button does (a right click never changes a setting).
void TForm1::ConfigScreenMouse(MouseAction action, MouseButton button, int x, int y) {
  switch (action) {
    case MouseAction::Move: config_screen.MouseMove(x, y); return;
    case MouseAction::Down:
      if (button == MouseButton::Left) config_screen.MouseDown(x, y);
      if (button == MouseButton::Right) config_screen.Leave();
      return;
    case MouseAction::Up: config_screen.MouseUp(); return;
  }
}

}  // namespace tallow
