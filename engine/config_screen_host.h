// The engine's side of the config screen: pictures, the window, pacing and
// the sound it reaches, and what closing the screen hands back to the game.
#pragma once

#include "graphics/frame_pacer.h"
#include "screens/config_screen_host.h"

namespace tallow {

class TForm1;

class ConfigScreenEngineHost final : public ConfigScreenHost {
 public:
  explicit ConfigScreenEngineHost(TForm1& form);
  bool LoadPicture(std::string_view name, Surface& out) override;
  void ReadWindow(Surface& out) override;
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override;
  void StartPacing() override { pacer_.Start(); }
  int WaitPeriods(int period_ms) override { return pacer_.Wait(period_ms); }
  void SetScreenOpen(bool open) override;
  int32_t MasterVolume() const override;
  void SetMasterVolume(int32_t volume) override;
  void ApplyVolumes() override;
  void RestartMusic() override;
  void PlaySoundByName(std::string_view name) override;
  void StoreSettings(std::span<const std::pair<std::string_view, int32_t>> values) override;
  void ApplyScreenMode() override;
  void ScreenClosed() override;
  void ResumeScript() override;
  void OpenSettingsDialog() override;

 private:
  TForm1& form_;
  FramePacer pacer_;
};

}  // namespace tallow
