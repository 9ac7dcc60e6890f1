#include "resources/settings.h"

#include <array>
#include <cstdio>

namespace tallow {
namespace {

struct NamedRange {
  std::string_view name;
  SettingRange range;
};

constexpr SettingRange kOnOff{0, 1, true};

constexpr std::array kRanges = {
    NamedRange{"BGM_ENA", kOnOff},       NamedRange{"SE_ENA", kOnOff},
    NamedRange{"Delay", kOnOff},         NamedRange{"GMode", kOnOff},
    NamedRange{"SMode", {0, 2}},         NamedRange{"Seen", kOnOff},
    NamedRange{"BreakonSelect", kOnOff}, NamedRange{"MemorySaveMode", kOnOff},
    NamedRange{"RC_MODE", {0, 4}},       NamedRange{"WHEEL_MODE", kOnOff},
    NamedRange{"CS_SWAP", kOnOff},       NamedRange{"EFX_CUT", kOnOff},
    NamedRange{"CONFIG_MODE", kOnOff},   NamedRange{"CV_THROUGH", kOnOff},
    NamedRange{"CV1", kOnOff},           NamedRange{"CV2", kOnOff},
    NamedRange{"SE0", kOnOff},           NamedRange{"SE1", kOnOff},
    NamedRange{"SE2", kOnOff},           NamedRange{"SE3", kOnOff},
    NamedRange{"SE4", kOnOff},           NamedRange{"FONTAA", kOnOff},
    NamedRange{"FONTBold", kOnOff},      NamedRange{"ScaleFilter", {0, 1}},
    NamedRange{"Vol1", {kMinVolumeSetting, kMaxVolumeSetting}},
    NamedRange{"Vol2", {kMinVolumeSetting, kMaxVolumeSetting}},
    NamedRange{"Vol3", {kMinVolumeSetting, kMaxVolumeSetting}},
    NamedRange{"FONTSIZE", {kMinFontSizeSetting, kMaxFontSizeSetting}},
    NamedRange{"TXBG_R", {0, 255}},      NamedRange{"TXBG_G", {0, 255}},
    NamedRange{"TXBG_B", {0, 255}},      NamedRange{"TXBG_A", {0, 255}},
    NamedRange{"TXBG_A2", {0, 255}},
    NamedRange{"SelfVoicing", kOnOff},   NamedRange{"AutoCopy", kOnOff},
    NamedRange{"HighContrast", kOnOff},  NamedRange{"NoFlashes", kOnOff},
    NamedRange{"SpeechRate", {-100, 100}}, NamedRange{"SpeechPitch", {-100, 100}},
    NamedRange{"SpeechVolume", {-100, 100}},
};

std::string WithoutTrailingSeparator(std::string path) {
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

// Everything after CDDir, in the order start-up reads it.
void ReadRemaining(const SettingsStore& store, const GameDefinition& def, const LayoutParams& layout,
                   Settings& s) {
  auto read = [&](std::string_view name, int32_t def_value) { return ReadSettingValue(store, name, def_value); };
  s.BGM_ENA = read("BGM_ENA", 1);
  s.SE_ENA = read("SE_ENA", 1);
  s.Delay = read("Delay", 0);
  s.GMode = read("GMode", 0);
  s.SMode = read("SMode", 0);
  s.Clear = read("Clear", 0);
  s.Seen = read("Seen", 1);
  s.SkipMode = read("SkipMode", 0);
  s.BreakonSelect = read("BreakonSelect", 1);
  s.MemorySaveMode = read("MemorySaveMode", 0);
  s.FontName = store.ReadSettingText("FontName", layout.font_name);
  s.DirectSoundGlobal = read("DirectSoundGlobal", 0);
  s.AnimQuality = read("AnimQuality", 0);
  s.RC_MODE = read("RC_MODE", 0);
  s.WHEEL_MODE = read("WHEEL_MODE", 0);
  s.CS_SWAP = read("CS_SWAP", 0);
  s.EFX_CUT = read("EFX_CUT", 1);
  s.CONFIG_MODE = read("CONFIG_MODE", 0);
  s.DatePanel = read("DatePanel", 1);
  s.TXWStyle = read("TXWStyle", 1);
  s.CV_THROUGH = read("CV_THROUGH", 0);
  s.CV1 = read("CV1", 1);
  s.CV2 = read("CV2", 1);
  for (int i = 0; i < 5; ++i) s.SE[i] = read(SoundEffectSettingName(i), 1);
  for (int i = 0; i < 5; ++i) s.SE_LVL[i] = read(SoundEffectLevelSettingName(i), 0);
  for (int i = 0; i < 4; ++i) s.Vol[i] = read(VolumeSettingName(i), layout[VOLUME1 + i]);
  s.FONTAA = read("FONTAA", 0);
  s.FONTSIZE = read("FONTSIZE", layout[FONT_SIZE]);
  s.FONTBold = read("FONTBold", 0);
  s.PlayerName = store.ReadSettingText("PlayerName", def.DefaultName1);
  s.PlayerName2 = store.ReadSettingText("PlayerName2", def.DefaultName2);
  s.LastSaveSlot = read("LastSaveSlot", 0);
  for (int i = 0; i < 10; ++i) s.GV[i] = read(GlobalVariableSettingName(i), 0);
  s.TXBG_R = read("TXBG_R", layout[TXW_COLOR_R]);
  s.TXBG_G = read("TXBG_G", layout[TXW_COLOR_G]);
  s.TXBG_B = read("TXBG_B", layout[TXW_COLOR_B]);
  s.TXBG_A = read("TXBG_A", layout[TXW_ALPHA]);
  s.TXBG_A2 = read("TXBG_A2", layout[TXW_ALPHA2]);
  // Tallow's own value, read after the ones games share.
  s.ScaleFilter = read("ScaleFilter", 0);
  s.WindowWidth = read("WindowWidth", 0);
  s.WindowHeight = read("WindowHeight", 0);
  s.WindowMaximized = read("WindowMaximized", 0);
  s.SelfVoicing = read("SelfVoicing", 0);
  s.SpeechRate = read("SpeechRate", 0);
  s.SpeechPitch = read("SpeechPitch", 0);
  s.SpeechVolume = read("SpeechVolume", 100);
  s.AutoCopy = read("AutoCopy", 0);
  s.HighContrast = read("HighContrast", 0);
  s.NoFlashes = read("NoFlashes", 0);
}

}  // namespace

Settings ReadSettings(SettingsStore& store, const GameDefinition& def, const LayoutParams& layout,
                      int screen_width, int screen_height, int window_width, int window_height) {
  Settings s;
  store.OpenSettings(def.RegistryKey, def.GameId);
  s.CDDir = WithoutTrailingSeparator(store.ReadSettingText("CDDir", "NULL"));
  store.CloseSettings();

  store.OpenSettings(def.RegistryKey, def.GameId);
  // Integer division truncates towards 0, as the centring rule asks.
  s.Left = store.ReadSettingInt("Left", (screen_width - window_width) / 2);
  s.Top = store.ReadSettingInt("Top", (screen_height - window_height) / 2);
  ReadRemaining(store, def, layout, s);
  store.CloseSettings();
  return s;
}

std::optional<SettingRange> StoredSettingRange(std::string_view name) {
  for (const NamedRange& named : kRanges) {
    if (named.name == name) return named.range;
  }
  return std::nullopt;
}

int32_t ReadSettingValue(const SettingsStore& store, std::string_view name, int32_t def) {
  const std::optional<SettingRange> range = StoredSettingRange(name);
  return range ? store.ReadSettingInt(name, def, *range) : store.ReadSettingInt(name, def);
}

bool PlayerChangedNames(const Settings& settings, const GameDefinition& def) {
  return settings.PlayerName != def.DefaultName1 || settings.PlayerName2 != def.DefaultName2;
}

std::string SoundEffectSettingName(int i) { return "SE" + std::to_string(i); }

std::string SoundEffectLevelSettingName(int i) { return "SE_LVL" + std::to_string(i); }

std::string VolumeSettingName(int i) { return "Vol" + std::to_string(i + 1); }

std::string GlobalVariableSettingName(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "GV%02d", i);
  return name;
}

}  // namespace tallow
