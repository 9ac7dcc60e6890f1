// What the settings dialog asks of the engine around it: the stored
// settings, the engine's copies, the sound controls and the installed fonts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resources/game_definition.h"
#include "resources/settings.h"

namespace tallow {

class SettingsDialogHost {
 public:
  virtual ~SettingsDialogHost() = default;

  /// The engine's copy of the settings. The dialog reads it for the defaults
  /// when it opens and changes the fields its handlers own.
  virtual Settings& EngineSettings() = 0;
  /// The game's layout table (the message window's default tint).
  virtual const LayoutParams& Layout() const = 0;
  /// Whether the game defines its own config pictures (the check box that
  /// chooses this dialog over them is shown only then).
  virtual bool HasConfigPictures() const = 0;

  /// The stored value `name`, or `def` when it is missing or not a number.
  virtual int32_t ReadSettingInt(std::string_view name, int32_t def) = 0;
  /// The stored text `name` (Shift-JIS), or `def` when it is missing.
  virtual std::string ReadSettingText(std::string_view name, std::string_view def) = 0;
  /// Stores one value at once.
  virtual void WriteSettingInt(std::string_view name, int32_t value) = 0;
  virtual void WriteSettingText(std::string_view name, std::string_view sjis) = 0;

  /// The installed faces' names in Shift-JIS, faces that show Japanese first.
  virtual std::vector<std::string> FontNames() = 0;

  /// The master volume in hundredths of a decibel (-3000..0); setting it
  /// applies it to every slot. It is never stored.
  virtual int32_t MasterVolume() const = 0;
  virtual void SetMasterVolume(int32_t volume) = 0;
  /// The slot volumes follow the engine's Vol1..Vol3 again.
  virtual void ApplyVolumes() = 0;
  /// The music switch changed: the requested track stops or starts again.
  virtual void RestartMusic() = 0;
  /// The window picture takes the scaling of `ScaleFilter` (0 smooth, 1 sharp).
  virtual void ApplyScaling() = 0;
  /// Plays the sample voice "SAMPLECV".
  virtual void PlaySampleVoice() = 0;

  /// Global variable Gn (0..9).
  virtual int32_t GlobalVariable(int index) const = 0;
  /// Scene-choice preset `k` (0..2): G(6 + k) and V(200 + k) := value.
  virtual void SetScenePreset(int k, int32_t value) = 0;
};

}  // namespace tallow
