// The engine's side of the settings dialog and of name entry: their host
// interfaces, implemented on the engine object.
#pragma once

#include "screens/name_entry_dialog.h"
#include "screens/settings_dialog_host.h"

namespace tallow {

class TForm1;

// Hands the settings dialog the engine's own Settings by reference, so the dialog edits the
// engine's copy directly. Reads and writes go to the settings store, and the volume, music,
// scaling and sample-voice calls go to the sound and screen-mode objects.
class SettingsDialogEngineHost final : public SettingsDialogHost {
 public:
  explicit SettingsDialogEngineHost(TForm1& form) : form_(form) {}
  Settings& EngineSettings() override;
  const LayoutParams& Layout() const override;
  bool HasConfigPictures() const override;
  int32_t ReadSettingInt(std::string_view name, int32_t def) override;
  std::string ReadSettingText(std::string_view name, std::string_view def) override;
  void WriteSettingInt(std::string_view name, int32_t value) override;
  void WriteSettingText(std::string_view name, std::string_view sjis) override;
  /// The installed faces from fontconfig, listed once a run.
  std::vector<std::string> FontNames() override;
  int32_t MasterVolume() const override;
  void SetMasterVolume(int32_t volume) override;
  void ApplyVolumes() override;
  void RestartMusic() override;
  void ApplyScaling() override;
  void PlaySampleVoice() override;
  int32_t GlobalVariable(int index) const override;
  // Writes the same value to G[6 + k] and V[200 + k]; for example, k = 2 sets both G[8] and
  // V[202].
  void SetScenePreset(int k, int32_t value) override;

 private:
  TForm1& form_;
  // Filled by the first FontNames call, after which fonts_listed_ stays true and this list is
  // returned as it is, even when it is empty.
  std::vector<std::string> fonts_;
  bool fonts_listed_ = false;
};

// TakeName sets both the engine's settings and string variable `which`, where 0 is the first name
// and any other value the second. Only StoreNames writes the names to the store, under PlayerName
// and PlayerName2.
class NameEntryEngineHost final : public NameEntryHost {
 public:
  explicit NameEntryEngineHost(TForm1& form) : form_(form) {}
  std::string CurrentName(int which) const override;
  std::string DefaultName(int which) const override;
  void TakeName(int which, std::string_view sjis) override;
  void StoreNames(std::string_view first, std::string_view second) override;

 private:
  TForm1& form_;
};

}  // namespace tallow
