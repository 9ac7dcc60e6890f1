// The player's settings as start-up reads them from the settings store,
// with their defaults (some come from the game definition).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "resources/game_definition.h"
#include "resources/settings_store.h"

namespace tallow {

/// The ranges of the settings dialog's font size box and volume bars (hundredths of a decibel).
inline constexpr int32_t kMinFontSizeSetting = 18;
inline constexpr int32_t kMaxFontSizeSetting = 23;
inline constexpr int32_t kMinVolumeSetting = -3000;
inline constexpr int32_t kMaxVolumeSetting = 0;

/// One field per stored value, named as the value. On/off values are integers (nonzero = on).
struct Settings {
  std::string CDDir = "NULL";  ///< second archive folder, trailing separator removed; "NULL" = none
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t BGM_ENA = 1;
  int32_t SE_ENA = 1;
  int32_t Delay = 0;
  int32_t GMode = 0;
  int32_t SMode = 0;  ///< as stored; the narrow-screen rule is applied by the engine
  int32_t Clear = 0;
  int32_t Seen = 1;
  int32_t SkipMode = 0;
  int32_t BreakonSelect = 1;
  int32_t MemorySaveMode = 0;
  std::string FontName;
  int32_t DirectSoundGlobal = 0;
  int32_t AnimQuality = 0;
  int32_t RC_MODE = 0;
  int32_t WHEEL_MODE = 0;
  int32_t CS_SWAP = 0;
  int32_t EFX_CUT = 1;
  int32_t CONFIG_MODE = 0;
  int32_t DatePanel = 1;
  int32_t TXWStyle = 1;
  int32_t CV_THROUGH = 0;
  int32_t CV1 = 1;
  int32_t CV2 = 1;
  std::array<int32_t, 5> SE{1, 1, 1, 1, 1};  ///< SE0..SE4
  std::array<int32_t, 5> SE_LVL{};           ///< SE_LVL0..SE_LVL4
  std::array<int32_t, 4> Vol{};              ///< Vol1..Vol4 (index 0 is Vol1)
  int32_t FONTAA = 0;
  int32_t FONTSIZE = 0;
  int32_t FONTBold = 0;
  std::string PlayerName;
  std::string PlayerName2;
  int32_t LastSaveSlot = 0;
  std::array<int32_t, 10> GV{};  ///< GV00..GV09
  int32_t TXBG_R = 0;
  int32_t TXBG_G = 0;
  int32_t TXBG_B = 0;
  int32_t TXBG_A = 0;
  int32_t TXBG_A2 = 0;
  /// Tallow's own value, beside the ones games share: how the picture is scaled
  /// in a window or full screen larger than 800 x 600. 0 smooth (default),
  /// 1 sharp (nearest pixel, whole-number factors where they fit).
  int32_t ScaleFilter = 0;
  /// Tallow's own: the window's size (the client area, menu bar included) and
  /// whether it was maximised, as the player left it; 0 when never stored.
  int32_t WindowWidth = 0;
  int32_t WindowHeight = 0;
  int32_t WindowMaximized = 0;
  /// Tallow's own reading aids: self-voicing on (1) or off; the speech's
  /// rate, pitch (-100..100, 0 the speech service's default) and volume
  /// (-100..100, 100 full); every new page copied to the clipboard; the
  /// high-contrast message window; flashes, negatives and shakes of `effect`
  /// shown as a plain cut.
  int32_t SelfVoicing = 0;
  int32_t SpeechRate = 0;
  int32_t SpeechPitch = 0;
  int32_t SpeechVolume = 100;
  int32_t AutoCopy = 0;
  int32_t HighContrast = 0;
  int32_t NoFlashes = 0;
};

/// Start-up steps 10 and 11: CDDir (one trailing '\\' or '/' removed) in one open, then everything else in
/// table order in a second open, with the defaults of the table (FONT_NAME, FONT_SIZE, VOLUME1..4,
/// TXW_COLOR_*, TXW_ALPHA*, DEFAULT_NAME* from the game definition; Left/Top centred from the sizes given,
/// rounded towards 0). The section is def.RegistryKey\def.GameId; the store is left closed.
Settings ReadSettings(SettingsStore& store, const GameDefinition& def, const LayoutParams& layout,
                      int screen_width, int screen_height, int window_width, int window_height);

/// The range of a stored integer as the settings dialog and the config screen offer it: on/off
/// values (check boxes, and the two-way choices the engine reads as zero or not) 0..1; SMode
/// 0..2 (2 is the borderless window); RC_MODE 0..4; ScaleFilter 0..1; the speech's
/// rate, pitch and volume -100..100; Vol1..Vol3 the volume
/// bars; FONTSIZE the size box; TXBG_* 0..255. Nullopt for the values neither screen shows, which
/// are read as stored (the global variables GV00..GV09 among them: they belong to the scripts).
std::optional<SettingRange> StoredSettingRange(std::string_view name);

/// ReadSettingInt, bounded by StoredSettingRange when the value has a range.
int32_t ReadSettingValue(const SettingsStore& store, std::string_view name, int32_t def);

/// True when PlayerName differs from DEFAULT_NAME or PlayerName2 from DEFAULT_NAME2.
bool PlayerChangedNames(const Settings& settings, const GameDefinition& def);

/// Stored value names of the indexed settings: "SE<i>" and "SE_LVL<i>" (i 0..4), "Vol<i+1>" (i 0..3,
/// the index into Settings::Vol), "GV%02d" (i 0..9).
std::string SoundEffectSettingName(int i);
std::string SoundEffectLevelSettingName(int i);
std::string VolumeSettingName(int i);
std::string GlobalVariableSettingName(int i);

}  // namespace tallow
