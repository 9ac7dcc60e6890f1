// The config screen drawn over the game from the game's two config pictures:
// opening and closing with the roll, drawing the settings in force, the mouse.
#pragma once

#include <cstdint>

#include "graphics/surface.h"
#include "resources/game_definition.h"
#include "resources/settings.h"
#include "screens/config_screen_host.h"
#include "screens/config_screen_layout.h"
#include "script/variables.h"

namespace tallow {

/// The pictures loaded while the screen is open: the base and highlight pictures (800 x 600)
/// and the two knobs (colour in the left half, mask in the right).
struct ConfigScreenPictures {
  Surface base, highlight, volume_knob, auto_knob;
};

/// Where the screen is in its life.
enum class ConfigScreenPhase { Closed, Opening, Open, Closing };

/// The variables the screen reads and changes: the auto level and the three presets.
inline constexpr int kConfigAutoLevelVar = 27;  ///< S027
inline constexpr int kConfigPresetVar = 200;  ///< V200..V202

class ConfigScreen {
 public:
  /// Keeps references: the geometry of the game definition, the default volumes of the layout,
  /// the engine's copies of the settings, the variables (S027, V200..V202) and `ScreenSurface`.
  ConfigScreen(const GameDefinition& def, const LayoutParams& layout, Settings& settings, Variables& vars,
               Surface& screen, ConfigScreenHost& host);

  /// Keeps the screen's picture and the window's frame, loads the pictures (one that cannot be
  /// loaded stays empty), draws the screen and rolls it in from the top. Nothing while open.
  void Open();
  /// Rolls the screen out, restores the screen's picture, frees the pictures, then stores the
  /// settings, carries out a screen-mode change and hands the game back (ScreenClosed).
  void Close();
  /// What the close button does, for a right click and Escape: the story
  /// runs again and the screen closes. Nothing unless the screen is open.
  void Leave();

  /// `ConfigMouseMove`: drags a knob, or lights the push button under the pointer.
  void MouseMove(int x, int y);
  /// `ConfigMouseDown`: acts on the element under the pointer.
  void MouseDown(int x, int y);
  /// `ConfigMouseUp`: ends a drag; a pressed voice-test or defaults button lights again.
  void MouseUp();

  /// `DrawConfigScreen`: the base picture with the settings in force and the knobs, into
  /// `ScreenSurface`.
  void Draw();
  /// Copies `ScreenSurface` to the window.
  void Show();

  ConfigScreenPhase phase() const { return phase_; }
  bool IsOpen() const { return phase_ != ConfigScreenPhase::Closed; }
  /// The element under the pointer (`ConfigItem`), 0 for none.
  int item() const { return item_; }
  /// 0 no drag, 1..4 a volume bar, 5 the auto bar.
  int drag() const { return drag_; }
  int auto_offset() const { return auto_offset_; }
  const ConfigScreenPictures& pictures() const { return pictures_; }

 private:
  /// The volume of bar 0 (master) .. 3 (music), and setting it.
  int32_t Volume(int bar) const;
  void SetVolume(int bar, int32_t volume);
  /// Sets bar `bar`'s volume from the pointer's x; applies the volumes when it changed.
  void VolumeFromX(int bar, int x);
  /// Sets the auto knob and level from the pointer's x.
  void AutoFromX(int x);
  /// S027 raised to 1 when below, then the knob's offset from it.
  void PlaceAutoKnob();
  /// Copies rectangle `r` of the highlight picture into `ScreenSurface`.
  void Highlight(const std::array<int32_t, 4>& r);
  /// Copies rectangle `r` of `picture` to the window (a push button lit or dark).
  void ButtonToWindow(const Surface& picture, const std::array<int32_t, 4>& r);
  /// The push buttons (9, 10, 15, 16, 43) light up under the pointer.
  static bool IsPushButton(int item);
  /// Rolls between the screen and the old frame: `h` rows of the screen from `from`, moving
  /// by `step` x the periods that passed until it leaves 1..599.
  void Roll(int from, int step);
  /// Item 43: every setting the screen shows back to its default.
  void RestoreDefaults();
  /// Item 16: the voice, effect and music volumes back to the game's defaults.
  void RestoreDefaultVolumes();
  void Toggle(int32_t& value) { value = value != 0 ? 0 : 1; }

  const GameDefinition& def_;
  const LayoutParams& layout_;
  Settings& settings_;
  Variables& vars_;
  Surface& screen_;
  ConfigScreenHost& host_;

  ConfigScreenPhase phase_ = ConfigScreenPhase::Closed;
  ConfigScreenPictures pictures_;
  Surface kept_screen_;  ///< `ScreenSurface` as it was before opening
  Surface old_frame_;    ///< the window's frame before opening, for the roll
  Surface work_;         ///< the rolled frame
  int knob_half_width_ = 0;  ///< half the volume knob picture's width
  int item_ = kCfgNone;
  int drag_ = 0;
  int32_t last_volume_ = 0;
  int auto_offset_ = 0;
};

}  // namespace tallow
