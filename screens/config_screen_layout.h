// The config screen's geometry as pure functions: which element lies under a
// point, where the knobs sit, values from knob positions, the rolled frame.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "graphics/surface.h"
#include "resources/game_definition.h"
#include "resources/settings.h"

namespace tallow {

/// The elements of the config screen (`ConfigItem`); 0 is none.
enum ConfigItem : int {
  kCfgNone = 0,
  kCfgWindow = 1,
  kCfgFullScreen = 2,
  kCfgGraphicsNormal = 3,
  kCfgGraphicsFast = 4,
  kCfgTextByChar = 5,
  kCfgTextAtOnce = 6,
  kCfgSkipStops = 7,
  kCfgSkipGoesOn = 8,
  kCfgDetail = 9,
  kCfgClose = 10,
  kCfgVolumeFirst = 11,  ///< 11..14: master, voice, effects, music
  kCfgVolumeLast = 14,
  kCfgVoiceTest = 15,
  kCfgVolumeDefaults = 16,
  kCfgWheelPages = 17,
  kCfgWheelLog = 18,
  kCfgAuto = 19,
  kCfgRightClickFirst = 20,  ///< 20..24: right-click assignment 0..4
  kCfgEffectFirst = 25,      ///< 25..29: effect category SE0..SE4
  kCfgMusicSwitch = 30,
  kCfgVoiceSwitch = 31,
  kCfgEffectSwitch = 32,
  kCfgVoice2Switch = 33,
  kCfgPresetFirst = 34,  ///< 34..42: V200 := 0..2, V201 := 0..2, V202 := 0..2
  kCfgPresetLast = 42,
  kCfgDefaults = 43,
};

/// The quietest and the loudest volume of a bar, in hundredths of a decibel.
inline constexpr int32_t kConfigVolumeMin = kMinVolumeSetting;
inline constexpr int32_t kConfigVolumeMax = kMaxVolumeSetting;

/// Whether (x, y) lies in the rectangle {left, top, right, bottom} (right and bottom exclusive).
bool InConfigRect(const std::array<int32_t, 4>& r, int x, int y);
/// The rectangle of element `item` (1..10, 15, 16, 18, 43, 19); all zeros for the others.
std::array<int32_t, 4> ConfigItemRect(const GameDefinition& def, int item);
/// The rectangle of the button of item 20..42 (right-click, effect category, sound switch,
/// preset): its point and the row's button size. All zeros when the row or point is left out.
std::array<int32_t, 4> ConfigButtonRect(const GameDefinition& def, int item);
/// Whether bar `bar` (0 master .. 3 music) is defined: its point is not (0, 0).
bool ConfigVolumeBarDefined(const GameDefinition& def, int bar);
/// Whether the auto bar is defined (its left is not 0).
bool ConfigAutoDefined(const GameDefinition& def);

/// The element under (x, y), testing in the screen's fixed order and taking the first hit:
/// rectangles 1..10, 15, 16, 43, 17, 18; the volume bars; the auto bar; the right-click
/// buttons; the effect categories; the sound switches; the presets. 0 when none.
int ConfigItemAt(const GameDefinition& def, int x, int y);

/// The volume (-3000..0) of a bar `length` pixels long for a pointer `d` pixels right of its
/// left end, with a knob `knob_half_width` pixels wide (half its picture's width).
int32_t ConfigVolumeFromOffset(int d, int length, int knob_half_width);
/// The knob's left x for `volume` (-3000..0) on a bar at `bar_x`.
int ConfigVolumeKnobX(int bar_x, int length, int knob_half_width, int32_t volume);

/// The auto knob's offset from the bar's left for the auto level (1..10) on a bar `width` wide.
int ConfigAutoOffset(int32_t level, int width);
/// Dragging the auto knob: the pointer `x - left` clamped to the bar gives the knob offset and
/// the level 10 - offset / (width / 10) (a bar narrower than 10 pixels counts its step as 1).
struct AutoDrag {
  int offset = 0;
  int32_t level = 0;
};
AutoDrag ConfigAutoFromX(int x, int left, int right);

/// The rolled frame: the first `h` rows of `out` are `top` squeezed into h rows, the other
/// 600 - h rows `bottom` squeezed into them (row r of a part of n rows takes source row
/// (r x (153600 / n)) / 256). `h` is clamped to 0..600; all three surfaces are 800 x 600
/// (`out` is resized to that; a source of another size leaves its rows black).
void SqueezeConfigRows(const Surface& top, const Surface& bottom, int h, Surface& out);

/// The values closing the screen stores, by their stored names, from the engine's copies.
/// `Delay` is 1 when text does not type out character by character.
inline constexpr int kConfigStoredCount = 22;
std::array<std::pair<std::string_view, int32_t>, kConfigStoredCount> ConfigStoredValues(const Settings& s);

}  // namespace tallow
