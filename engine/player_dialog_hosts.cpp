// The settings dialog and name entry reaching the engine: the settings
// store, the engine's copies, the sound system and the string variables.
#include "engine/player_dialog_hosts.h"

#include "engine/tform1.h"
#include "platform/font_list.h"

namespace tallow {

namespace {

constexpr int kFirstPresetG = 6;
constexpr int kFirstPresetV = 200;

}  // namespace

Settings& SettingsDialogEngineHost::EngineSettings() { return form_.settings; }
const LayoutParams& SettingsDialogEngineHost::Layout() const { return form_.layout; }

// Both config pictures must be named for the config screen to be drawn.
bool SettingsDialogEngineHost::HasConfigPictures() const {
  return !form_.definition.ConfigPictures[0].empty() && !form_.definition.ConfigPictures[1].empty();
}

int32_t SettingsDialogEngineHost::ReadSettingInt(std::string_view name, int32_t def) {
  return form_.settings_store.ReadSettingInt(name, def);
}

std::string SettingsDialogEngineHost::ReadSettingText(std::string_view name, std::string_view def) {
  return form_.settings_store.ReadSettingText(name, def);
}

// A store that cannot be written has told the player once already; the
// engine's copy still changes, so the run goes on with the new value.
void SettingsDialogEngineHost::WriteSettingInt(std::string_view name, int32_t value) {
  form_.settings_store.WriteSettingInt(name, value);
}

void SettingsDialogEngineHost::WriteSettingText(std::string_view name, std::string_view sjis) {
  form_.settings_store.WriteSettingText(name, sjis);
}

// Asking fontconfig for every face costs a noticeable moment; the faces do
// not change while the game runs.
std::vector<std::string> SettingsDialogEngineHost::FontNames() {
  if (!fonts_listed_) {
    fonts_ = ListFaceNamesSjis();
    fonts_listed_ = true;
  }
  return fonts_;
}

int32_t SettingsDialogEngineHost::MasterVolume() const { return form_.sound.MasterVolume(); }
void SettingsDialogEngineHost::SetMasterVolume(int32_t volume) { form_.sound.SetMasterVolume(volume); }
void SettingsDialogEngineHost::ApplyVolumes() { form_.sound.ApplyVolumes(); }
void SettingsDialogEngineHost::RestartMusic() { form_.sound.RestartMusic(); }
void SettingsDialogEngineHost::ApplyScaling() { form_.screen_mode.ApplyScaleFilterSetting(); }
void SettingsDialogEngineHost::PlaySampleVoice() { form_.sound.PlaySoundByName(kSampleVoiceName); }

int32_t SettingsDialogEngineHost::GlobalVariable(int index) const { return form_.vars.G[index]; }

void SettingsDialogEngineHost::SetScenePreset(int k, int32_t value) {
  form_.vars.G[kFirstPresetG + k] = value;
  form_.vars.V[kFirstPresetV + k] = value;
}

std::string NameEntryEngineHost::CurrentName(int which) const { return std::string(form_.vars.String(which)); }

std::string NameEntryEngineHost::DefaultName(int which) const {
  return which == 0 ? form_.definition.DefaultName1 : form_.definition.DefaultName2;
}

void NameEntryEngineHost::TakeName(int which, std::string_view sjis) {
  (which == 0 ? form_.settings.PlayerName : form_.settings.PlayerName2) = std::string(sjis);
  form_.vars.SetString(which, sjis);
}

void NameEntryEngineHost::StoreNames(std::string_view first, std::string_view second) {
  form_.settings_store.WriteSettingText("PlayerName", first);
  form_.settings_store.WriteSettingText("PlayerName2", second);
}

}  // namespace tallow
