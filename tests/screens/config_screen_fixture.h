// A config screen layout for the tests: every element in its own place, and
// one-grey pictures whose greys tell the base, highlight and knobs apart.
#pragma once

#include "graphics/surface.h"
#include "resources/game_definition.h"

namespace tallow::test {

/// The greys of the base and highlight pictures, and of the knobs' colour
/// halves (drawn through an opaque mask, so a knob of grey g shows as
/// g x 255 / 256).
inline constexpr uint8_t kConfigBaseGrey = 0x20;
inline constexpr uint8_t kConfigLitGrey = 0xC0;
inline constexpr uint8_t kVolumeKnobGrey = 0x60;
inline constexpr uint8_t kAutoKnobGrey = 0x90;
inline constexpr uint32_t Grey3(uint8_t g) { return g * 0x10101u; }
inline constexpr uint32_t KnobDrawn(uint8_t g) { return ((g * 255u) >> 8) * 0x10101u; }

/// Pairs of rectangles in two columns (x 100 and 160) from y 100 down, 30
/// apart; push buttons along y 550; four volume bars 200 x 16 at x 400; the
/// auto bar 400..590; button rows of 40 x 20 (presets 30 x 20).
inline GameDefinition ConfigDefinition() {
  GameDefinition def;
  def.ConfigPictures = {"cfg_base", "cfg_lit"};
  def.ConfigKnobPictures = {"cfg_knob", "cfg_aknob"};
  for (int pair = 0; pair < 5; ++pair) {
    const int32_t top = 100 + 30 * pair;
    def.ConfigRects[static_cast<size_t>(2 * pair)] = {100, top, 150, top + 20};
    def.ConfigRects[static_cast<size_t>(2 * pair + 1)] = {160, top, 210, top + 20};
  }
  def.ConfigRects[CFG_VOL_CVTEST] = {300, 550, 380, 580};
  def.ConfigRects[CFG_VOL_DEFAULT] = {400, 550, 480, 580};
  def.ConfigRects[CFG_DEFAULT] = {500, 550, 580, 580};
  def.ConfigRects[CFG_DETAIL] = {600, 550, 680, 580};
  def.ConfigRects[CFG_CLOSE] = {700, 550, 780, 580};
  def.ConfigRects[CFG_AUTO] = {400, 400, 590, 420};
  def.ConfigVolumeBar = {200, 16};
  for (int bar = 0; bar < 4; ++bar) def.ConfigVolumeRows[static_cast<size_t>(bar)] = {400, 100 + 30 * bar};
  for (int row = 0; row < 2; ++row) {
    auto& r = def.ConfigButtonRows[static_cast<size_t>(row)];
    r = {40, 20};
    for (int i = 0; i < 5; ++i) {
      r[static_cast<size_t>(2 + 2 * i)] = 100 + 50 * i;
      r[static_cast<size_t>(3 + 2 * i)] = 300 + 30 * row;
    }
  }
  def.ConfigSound = {40, 20, 100, 360, 150, 360, 200, 360, 250, 360};
  def.ConfigShaselSize = {30, 20};
  for (int preset = 0; preset < 3; ++preset) {
    const int32_t y = 450 + 30 * preset;
    def.ConfigShasel[static_cast<size_t>(preset)] = {100, y, 140, y, 180, y};
  }
  return def;
}

/// A picture of one grey.
inline Surface OneGrey(int w, int h, uint8_t g) {
  Surface s(w, h);
  std::fill(s.pixels.begin(), s.pixels.end(), g);
  return s;
}

/// A knob 20 x 16 of grey `g` (colour half 10 wide) over an opaque mask.
inline Surface Knob(uint8_t g) {
  Surface s(20, 16);
  for (int y = 0; y < 16; ++y) {
    std::fill(s.Row(y), s.Row(y) + 30, g);
    std::fill(s.Row(y) + 30, s.Row(y) + 60, uint8_t{255});
  }
  return s;
}

}  // namespace tallow::test
