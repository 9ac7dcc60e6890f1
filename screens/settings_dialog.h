// The settings dialog: five tab pages of ordinary controls over the stored
// settings; every change is stored at once and reaches the engine's copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screens/dialog.h"
#include "screens/settings_dialog_host.h"

namespace tallow {

/// The tab pages in the order they are shown. The game-settings page stays
/// hidden: it can be neither shown nor reached.
enum class SettingsPage { System, Sound, Text, Credits, Presets, Game };
inline constexpr int kShownSettingsPages = 5;

/// Every control of the dialog that holds a number. The font list, the
/// buttons and the tabs are not in this list.
enum class SettingsControl : int {
  ScreenMode, Graphics, TextSpeed, SkipUnread, BreakOnSelect, MemorySave, RightClick, Wheel, CtrlShift,
  EffectCut, UseDialog, Scaling,
  Music, Voice, Voice2, Effects, Effect0, Effect1, Effect2, Effect3, Effect4, VoiceThrough,
  MasterVolume, VoiceVolume, EffectVolume, MusicVolume,
  Bold, Smoothing, FontSize, BgRed, BgGreen, BgBlue, BgAlpha, BgAlpha2, HighContrast,
  SelfVoicing, SpeechRate, SpeechPitch, SpeechVolume, AutoCopy, NoFlashes,
  Preset1, Preset2, Preset3,
};
inline constexpr int kSettingsControlCount = static_cast<int>(SettingsControl::Preset3) + 1;

/// How a numeric control takes its value.
enum class SettingsControlKind {
  Check,   ///< 0 or 1
  Radio,   ///< an item index, min..max; anything else is refused
  Slider,  ///< min..max, clamped
  Spin,    ///< min..max, clamped
};

/// One numeric control: its name for scripted input and the dump, how it
/// takes values, the stored value it writes ("" for none) and its page.
struct SettingsControlInfo {
  std::string_view name;
  SettingsControlKind kind = SettingsControlKind::Check;
  int32_t min = 0;
  int32_t max = 1;
  std::string_view setting;
  SettingsPage page = SettingsPage::System;
};

/// The values a slider or spin box takes, both ends included.
struct SettingsRange {
  int32_t min = 0;
  int32_t max = 0;
};

/// The table of numeric controls, by SettingsControl.
const SettingsControlInfo& SettingsControlAt(SettingsControl control);

/// The libraries the engine links, with their licences (ASCII), for the
/// credits page.
std::string_view LibraryCredits();

class SettingsDialog final : public Dialog {
 public:
  explicit SettingsDialog(SettingsDialogHost& host) : host_(host) {}

  /// Reads every control from the stored settings with the engine's current
  /// value as the default (sliders and the size clamped to their Range, a
  /// radio group outside its items shows none), fills the font list, shows
  /// the system page and clears the changed-text mark. Only then do the
  /// handlers act.
  void Open();
  bool IsOpen() const { return open_; }
  /// The close button (and Escape).
  void Close() { open_ = false; }

  /// The handler of a numeric control: takes `value` as the control does
  /// (see SettingsControlKind), stores it and changes the engine's copy.
  /// False, changing nothing, when the dialog is closed, the control is
  /// hidden, or a check box or radio group is given a value it cannot show.
  bool SetValue(SettingsControl control, int32_t value);
  /// The values the control takes: the table's, except for the font size,
  /// which offers only the sizes that fit the game's cells (FittingFontSizes).
  SettingsRange Range(SettingsControl control) const;
  /// The control's value as shown; -1 for a radio group showing no item.
  int32_t Value(SettingsControl control) const { return values_[Index(control)]; }
  /// Whether the control is shown (CV2's check box and the second alpha never
  /// are; the dialog-mode check box only when the game has config pictures).
  bool Visible(SettingsControl control) const;

  /// The font list: installed faces whose name does not begin with "@" and
  /// holds a byte of 128 or more (Shift-JIS names), in the host's order.
  const std::vector<std::string>& fonts() const { return fonts_; }
  /// The current face (Shift-JIS) and its row in the list (-1 when the
  /// list does not hold it).
  const std::string& font_name() const { return font_name_; }
  int font_row() const { return font_row_; }
  /// Chooses the face of row `row`; stored as FontName.
  bool SelectFont(int row);
  /// Chooses the face named `sjis`, which must be in the list.
  bool SelectFontByName(std::string_view sjis);

  /// The voice test button: plays the sample voice.
  bool TestVoice();
  /// The Default button: the message window's tint back to the game's
  /// colour and alpha, stored, the sliders moved.
  bool DefaultColour();

  SettingsPage page() const { return page_; }
  /// Shows a page; the hidden one is refused.
  bool ShowPage(SettingsPage page);

  /// A font, glyph or message-window tint setting changed since Open: the
  /// engine renders the text again after the dialog closes.
  bool text_changed() const { return text_changed_; }
  /// The control's handler ran since Open (the engine applies a stored
  /// screen mode only when the player chose one: a mode given on the command
  /// line stays otherwise).
  bool Changed(SettingsControl control) const { return changed_[Index(control)]; }

  // Dialog
  std::string_view Name() const override { return "settings"; }
  bool Click(std::string_view control) override;
  bool Select(std::string_view list, int row) override;
  bool Activate(std::string_view list, int row) override;
  bool Type(std::string_view field, std::string_view sjis_text) override;
  bool Set(std::string_view control, std::string_view value) override;
  bool Key(DialogKey key) override;
  std::vector<DialogControl> Describe() const override;

 private:
  static int Index(SettingsControl control) { return static_cast<int>(control); }
  /// The value the control shows for the stored setting, with the engine's
  /// copy as the default.
  int32_t ReadShown(SettingsControl control);
  /// The engine's current value behind a control.
  int32_t EngineValue(SettingsControl control) const;
  /// Carries a changed value to the engine.
  void ApplyToEngine(SettingsControl control, int32_t value);
  void FillFonts();

  SettingsDialogHost& host_;
  bool open_ = false;
  std::array<int32_t, kSettingsControlCount> values_{};
  std::array<bool, kSettingsControlCount> changed_{};
  std::vector<std::string> fonts_;
  std::string font_name_;
  int font_row_ = -1;
  SettingsPage page_ = SettingsPage::System;
  bool text_changed_ = false;
};

}  // namespace tallow
