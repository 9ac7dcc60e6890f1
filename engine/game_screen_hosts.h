// The engine's side of the map and plug screens: their host interfaces,
// implemented on the engine object.
#pragma once

#include "screens/map_screen_host.h"
#include "screens/plug_screen.h"

namespace tallow {

class TForm1;

class MapScreenEngineHost final : public MapScreenHost {
 public:
  explicit MapScreenEngineHost(TForm1& form) : form_(form) {}
  bool LoadPicture(std::string_view name, Surface& out) override;
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override;
  void DrawDayIndicator(Surface& screen) override;
  void ShowScreen() override;
  /// Leaves the map as a `call` would: the story returns after the `map`
  /// line when the place's script ends.
  void RunTarget(std::string_view script, std::string_view label) override;

 private:
  TForm1& form_;
};

class PlugScreenEngineHost final : public PlugScreenHost {
 public:
  explicit PlugScreenEngineHost(TForm1& form) : form_(form) {}
  FrameClock& Clock() override;
  bool LoadPicture(std::string_view name, Surface& out) override;
  void LockMenus(bool locked) override;
  void SetBusy(bool busy) override;

 private:
  TForm1& form_;
};

}  // namespace tallow
