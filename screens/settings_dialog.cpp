// The settings dialog's values: read when it opens, and each change stored
// at once and carried to the engine's copy.
#include "screens/settings_dialog.h"

#include <algorithm>

#include "text/font_size_fit.h"

namespace tallow {

namespace {

using K = SettingsControlKind;
using P = SettingsPage;

// Indexed by the SettingsControl value in SettingsControlAt, so rows must follow the enum's order.
// Each row holds the name, kind, allowed min and max, stored setting key and page. An empty key
// means the value lives only with the host.
constexpr std::array<SettingsControlInfo, kSettingsControlCount> kControls{{
    {"screen-mode", K::Radio, 0, 1, "SMode", P::System},
    {"graphics", K::Radio, 0, 1, "GMode", P::System},
    {"text-speed", K::Radio, 0, 1, "Delay", P::System},
    {"skip-unread", K::Check, 0, 1, "Seen", P::System},
    {"break-on-select", K::Check, 0, 1, "BreakonSelect", P::System},
    {"memory-save", K::Check, 0, 1, "MemorySaveMode", P::System},
    {"right-click", K::Radio, 0, 4, "RC_MODE", P::System},
    {"wheel", K::Radio, 0, 1, "WHEEL_MODE", P::System},
    {"ctrl-shift", K::Radio, 0, 1, "CS_SWAP", P::System},
    {"effect-cut", K::Check, 0, 1, "EFX_CUT", P::System},
    {"use-dialog", K::Check, 0, 1, "CONFIG_MODE", P::System},
    {"scaling", K::Radio, 0, 1, "ScaleFilter", P::System},
    {"music", K::Check, 0, 1, "BGM_ENA", P::Sound},
    {"voice", K::Check, 0, 1, "CV1", P::Sound},
    {"voice2", K::Check, 0, 1, "CV2", P::Sound},
    {"effects", K::Check, 0, 1, "SE_ENA", P::Sound},
    {"effect0", K::Check, 0, 1, "SE0", P::Sound},
    {"effect1", K::Check, 0, 1, "SE1", P::Sound},
    {"effect2", K::Check, 0, 1, "SE2", P::Sound},
    {"effect3", K::Check, 0, 1, "SE3", P::Sound},
    {"effect4", K::Check, 0, 1, "SE4", P::Sound},
    {"voice-through", K::Check, 0, 1, "CV_THROUGH", P::Sound},
    {"master-volume", K::Slider, kMinVolumeSetting, kMaxVolumeSetting, "", P::Sound},
    {"voice-volume", K::Slider, kMinVolumeSetting, kMaxVolumeSetting, "Vol1", P::Sound},
    {"effect-volume", K::Slider, kMinVolumeSetting, kMaxVolumeSetting, "Vol2", P::Sound},
    {"music-volume", K::Slider, kMinVolumeSetting, kMaxVolumeSetting, "Vol3", P::Sound},
    {"bold", K::Check, 0, 1, "FONTBold", P::Text},
    {"smoothing", K::Radio, 0, 1, "FONTAA", P::Text},
    {"font-size", K::Spin, kMinFontSizeSetting, kMaxFontSizeSetting, "FONTSIZE", P::Text},
    {"bg-red", K::Slider, 0, 255, "TXBG_R", P::Text},
    {"bg-green", K::Slider, 0, 255, "TXBG_G", P::Text},
    {"bg-blue", K::Slider, 0, 255, "TXBG_B", P::Text},
    {"bg-alpha", K::Slider, 0, 255, "TXBG_A", P::Text},
    {"bg-alpha2", K::Slider, 0, 255, "TXBG_A2", P::Text},
    {"high-contrast", K::Check, 0, 1, "HighContrast", P::Text},
    {"self-voicing", K::Check, 0, 1, "SelfVoicing", P::Text},
    {"speech-rate", K::Slider, -100, 100, "SpeechRate", P::Text},
    {"speech-pitch", K::Slider, -100, 100, "SpeechPitch", P::Text},
    {"speech-volume", K::Slider, -100, 100, "SpeechVolume", P::Text},
    {"auto-copy", K::Check, 0, 1, "AutoCopy", P::Text},
    {"no-flashes", K::Check, 0, 1, "NoFlashes", P::Text},
    {"preset1", K::Radio, 0, 2, "GV06", P::Presets},
    {"preset2", K::Radio, 0, 2, "GV07", P::Presets},
    {"preset3", K::Radio, 0, 2, "GV08", P::Presets},
}};

// The engine's field behind a control; nullptr for the master volume and
// the presets, which the host keeps.
int32_t* SettingsField(Settings& s, SettingsControl control) {
  using C = SettingsControl;
  switch (control) {
    case C::ScreenMode: return &s.SMode;
    case C::Graphics: return &s.GMode;
    case C::TextSpeed: return &s.Delay;
    case C::SkipUnread: return &s.Seen;
    case C::BreakOnSelect: return &s.BreakonSelect;
    case C::MemorySave: return &s.MemorySaveMode;
    case C::RightClick: return &s.RC_MODE;
    case C::Wheel: return &s.WHEEL_MODE;
    case C::CtrlShift: return &s.CS_SWAP;
    case C::EffectCut: return &s.EFX_CUT;
    case C::UseDialog: return &s.CONFIG_MODE;
    case C::Scaling: return &s.ScaleFilter;
    case C::Music: return &s.BGM_ENA;
    case C::Voice: return &s.CV1;
    case C::Voice2: return &s.CV2;
    case C::Effects: return &s.SE_ENA;
    case C::Effect0:
    case C::Effect1:
    case C::Effect2:
    case C::Effect3:
    // Effect0..Effect4 map by offset into SE[0..4]: Effect3 gives SE[3]. This needs the five to be
    // consecutive in the enum.
    case C::Effect4: return &s.SE[static_cast<int>(control) - static_cast<int>(C::Effect0)];
    case C::VoiceThrough: return &s.CV_THROUGH;
    case C::VoiceVolume: return &s.Vol[0];
    case C::EffectVolume: return &s.Vol[1];
    case C::MusicVolume: return &s.Vol[2];
    case C::Bold: return &s.FONTBold;
    case C::Smoothing: return &s.FONTAA;
    case C::FontSize: return &s.FONTSIZE;
    case C::BgRed: return &s.TXBG_R;
    case C::BgGreen: return &s.TXBG_G;
    case C::BgBlue: return &s.TXBG_B;
    case C::BgAlpha: return &s.TXBG_A;
    case C::BgAlpha2: return &s.TXBG_A2;
    case C::HighContrast: return &s.HighContrast;
    case C::SelfVoicing: return &s.SelfVoicing;
    case C::SpeechRate: return &s.SpeechRate;
    case C::SpeechPitch: return &s.SpeechPitch;
    case C::SpeechVolume: return &s.SpeechVolume;
    case C::AutoCopy: return &s.AutoCopy;
    case C::NoFlashes: return &s.NoFlashes;
    case C::MasterVolume:
    case C::Preset1:
    case C::Preset2:
    // The callers handle MasterVolume and the presets before dereferencing the result.
    case C::Preset3: return nullptr;
  }
  return nullptr;
}

int PresetIndex(SettingsControl control) {
  // Every control ordered before Preset1 gives a negative index, and Preset1..Preset3 give 0..2.
  // IsPreset therefore relies on the presets coming last.
  return static_cast<int>(control) - static_cast<int>(SettingsControl::Preset1);
}

bool IsPreset(SettingsControl control) { return PresetIndex(control) >= 0; }

// Settings that only take effect once the dialog has closed: the handler
// stores them and nothing more.
bool AppliedOnClosing(SettingsControl control) {
  return control == SettingsControl::ScreenMode || control == SettingsControl::Graphics ||
         control == SettingsControl::TextSpeed;
}

// Settings whose change means the text must be rendered again.
bool ChangesText(SettingsControl control) {
  // The range also covers the font size and the background colour and alpha sliders.
  return control >= SettingsControl::Bold && control <= SettingsControl::HighContrast;
}

bool HasHighByte(std::string_view name) {
  // FillFonts keeps only names with some byte of 0x80 or more.
  return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

const SettingsControlInfo& SettingsControlAt(SettingsControl control) {
  return kControls[static_cast<int>(control)];
}

bool SettingsDialog::Visible(SettingsControl control) const {
  // Voice2 and BgAlpha2 are never shown, and SetValue refuses hidden controls.
  if (control == SettingsControl::Voice2 || control == SettingsControl::BgAlpha2) return false;
  if (control == SettingsControl::UseDialog) return host_.HasConfigPictures();
  return true;
}

int32_t SettingsDialog::EngineValue(SettingsControl control) const {
  if (control == SettingsControl::MasterVolume) return host_.MasterVolume();
  // Preset n lives in global variable 6 + n: Preset2 reads global 7.
  if (IsPreset(control)) return host_.GlobalVariable(6 + PresetIndex(control));
  return *SettingsField(host_.EngineSettings(), control);
}

SettingsRange SettingsDialog::Range(SettingsControl control) const {
  if (control == SettingsControl::FontSize) {
    // The font size range is computed from the layout, not taken from the table.
    const FontSizeRange sizes = FittingFontSizes(host_.Layout());
    return {sizes.min, sizes.max};
  }
  const SettingsControlInfo& info = SettingsControlAt(control);
  return {info.min, info.max};
}

int32_t SettingsDialog::ReadShown(SettingsControl control) {
  const SettingsControlInfo& info = SettingsControlAt(control);
  const SettingsRange range = Range(control);
  const int32_t engine = EngineValue(control);
  // The stored setting wins, and the engine value serves as its fallback or stands in when there
  // is no key.
  const int32_t stored = info.setting.empty() ? engine : host_.ReadSettingInt(info.setting, engine);
  switch (info.kind) {
    // Checks become 0 or 1. A radio outside its range shows -1, meaning nothing is selected.
    // Sliders and spins are clamped: a stored TXBG_R of 300 shows 255.
    case SettingsControlKind::Check: return stored != 0 ? 1 : 0;
    case SettingsControlKind::Radio: return stored >= info.min && stored <= info.max ? stored : -1;
    case SettingsControlKind::Slider:
    case SettingsControlKind::Spin: return std::clamp(stored, range.min, range.max);
  }
  return stored;
}

void SettingsDialog::FillFonts() {
  fonts_.clear();
  for (std::string& name : host_.FontNames()) {
    // Skips empty names, names starting with '@', names of bytes below 0x80 only, and repeats.
    if (name.empty() || name.front() == '@' || !HasHighByte(name)) continue;
    if (std::find(fonts_.begin(), fonts_.end(), name) != fonts_.end()) continue;
    fonts_.push_back(std::move(name));
  }
  font_name_ = host_.ReadSettingText("FontName", host_.EngineSettings().FontName);
  const auto at = std::find(fonts_.begin(), fonts_.end(), font_name_);
  // font_row_ is -1 when the saved font is not among the listed ones.
  font_row_ = at == fonts_.end() ? -1 : static_cast<int>(at - fonts_.begin());
}

void SettingsDialog::Open() {
  // Values are read afresh on each open, so edits made while the dialog was closed show up.
  for (int i = 0; i < kSettingsControlCount; ++i) values_[i] = ReadShown(static_cast<SettingsControl>(i));
  changed_.fill(false);
  FillFonts();
  page_ = SettingsPage::System;
  text_changed_ = false;
  open_ = true;
}

bool SettingsDialog::SetValue(SettingsControl control, int32_t value) {
  if (!open_ || !Visible(control)) return false;
  const SettingsControlInfo& info = SettingsControlAt(control);
  switch (info.kind) {
    case SettingsControlKind::Check:
    case SettingsControlKind::Radio:
      // An out-of-range check or radio value is refused with nothing changed. A slider or spin
      // value is clamped instead: with a fitting range of 16..28, 40 becomes 28.
      if (value < info.min || value > info.max) return false;
      break;
    case SettingsControlKind::Slider:
    case SettingsControlKind::Spin: {
      const SettingsRange range = Range(control);
      value = std::clamp(value, range.min, range.max);
      break;
    }
  }
  values_[Index(control)] = value;
  changed_[Index(control)] = true;
  // The setting is written at once, before the engine copy, so closing the dialog has nothing left
  // to save.
  if (!info.setting.empty()) host_.WriteSettingInt(info.setting, value);
  ApplyToEngine(control, value);
  return true;
}

void SettingsDialog::ApplyToEngine(SettingsControl control, int32_t value) {
  // The text flag is set first, since ChangesText and the early returns below are independent.
  if (ChangesText(control)) text_changed_ = true;
  // Screen mode, graphics and text speed are stored only, and take effect after the dialog closes.
  if (AppliedOnClosing(control)) return;
  if (control == SettingsControl::MasterVolume) {
    host_.SetMasterVolume(value);
    return;
  }
  if (IsPreset(control)) {
    host_.SetScenePreset(PresetIndex(control), value);
    return;
  }
  *SettingsField(host_.EngineSettings(), control) = value;
  if (control == SettingsControl::Music) host_.RestartMusic();
  if (control == SettingsControl::Scaling) host_.ApplyScaling();
  // VoiceVolume..MusicVolume are Vol[0..2], and one ApplyVolumes call covers all three.
  if (control >= SettingsControl::VoiceVolume && control <= SettingsControl::MusicVolume) host_.ApplyVolumes();
}

bool SettingsDialog::SelectFont(int row) {
  if (!open_ || row < 0 || row >= static_cast<int>(fonts_.size())) return false;
  font_row_ = row;
  font_name_ = fonts_[row];
  // Like SetValue, the font name is stored and given to the engine at once, and the text is marked
  // for re-rendering.
  host_.WriteSettingText("FontName", font_name_);
  host_.EngineSettings().FontName = font_name_;
  text_changed_ = true;
  return true;
}

bool SettingsDialog::SelectFontByName(std::string_view sjis) {
  // The comparison is byte for byte, so sjis must be written exactly as the listed name.
  const auto at = std::find(fonts_.begin(), fonts_.end(), sjis);
  return at != fonts_.end() && SelectFont(static_cast<int>(at - fonts_.begin()));
}

bool SettingsDialog::TestVoice() {
  if (!open_) return false;
  host_.PlaySampleVoice();
  return true;
}

bool SettingsDialog::DefaultColour() {
  if (!open_) return false;
  const LayoutParams& layout = host_.Layout();
  // SetValue clamps, stores and applies each value in turn. BgAlpha2 is left as it is.
  SetValue(SettingsControl::BgRed, layout[TXW_COLOR_R]);
  SetValue(SettingsControl::BgGreen, layout[TXW_COLOR_G]);
  SetValue(SettingsControl::BgBlue, layout[TXW_COLOR_B]);
  SetValue(SettingsControl::BgAlpha, layout[TXW_ALPHA]);
  return true;
}

bool SettingsDialog::ShowPage(SettingsPage page) {
  // The Game page can never be selected from here.
  if (!open_ || page == SettingsPage::Game) return false;
  page_ = page;
  return true;
}

}  // namespace tallow
