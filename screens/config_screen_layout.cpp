// The config screen's geometry: element rectangles, hit-testing in the
// screen's fixed order, knob positions and the rolled frame.
#include "screens/config_screen_layout.h"

#include <algorithm>
#include <cstring>

namespace tallow {

namespace {

// All zeros: because InConfigRect needs left <= x < right, this rectangle never holds any point,
// so items and buttons that are left out are never hit.
constexpr std::array<int32_t, 4> kNoRect{};

/// The game definition's rectangle key of each rectangle element.
int RectIndexOf(int item) {
  // Items 1..8 map to rectangle keys 0..7. The volume bars (11..14), the buttons (20..42) and any
  // other value get -1, which ConfigItemRect turns into kNoRect.
  if (item >= kCfgWindow && item <= kCfgSkipGoesOn) return item - 1;  // CFG_WM_WIN..CFG_MS_NONE
  switch (item) {
    case kCfgDetail: return CFG_DETAIL;
    case kCfgClose: return CFG_CLOSE;
    case kCfgVoiceTest: return CFG_VOL_CVTEST;
    case kCfgVolumeDefaults: return CFG_VOL_DEFAULT;
    case kCfgWheelPages: return CFG_MW_SCENE;
    case kCfgWheelLog: return CFG_MW_LOG;
    case kCfgAuto: return CFG_AUTO;
    case kCfgDefaults: return CFG_DEFAULT;
    default: return -1;
  }
}

/// Button `index` of a row laid out as width, height, then points x, y.
template <size_t N>
std::array<int32_t, 4> RowButton(const std::array<int32_t, N>& row, int index) {
  // The row holds width, height, then one x, y pair per button, so button i's point sits at 2 +
  // 2i. For example, index 2 reads row[6] and row[7]. On an 8-entry row, index 3 starts at 8 and
  // gets kNoRect.
  const size_t at = 2 + 2 * static_cast<size_t>(index);
  if (at + 1 >= N) return kNoRect;
  const int32_t x = row[at];
  const int32_t y = row[at + 1];
  // A zero width, or a point of (0, 0), marks the button as left out.
  if (row[0] == 0 || (x == 0 && y == 0)) return kNoRect;
  return {x, y, x + row[0], y + row[1]};
}

/// Rows of a source of `n` rows squeezed into the `rows` rows of `out` from `out_top`.
void SqueezeInto(const Surface& source, int rows, Surface& out, int out_top) {
  if (rows <= 0) return;
  const bool fits = source.width == out.width && source.height == kScreenHeight;
  // Source rows per output row, in 1/256 steps. For example, 300 rows give 153600 / 300 = 512, so
  // output row r copies source row 2r.
  const int step = (kScreenHeight * 256) / rows;
  for (int r = 0; r < rows; ++r) {
    uint8_t* dst = out.Row(out_top + r);
    if (!fits) {
      // A source of another size cannot be copied row for row, so its part of the frame is left
      // black.
      std::memset(dst, 0, out.Stride());
      continue;
    }
    const int from = (r * step) / 256;
    std::memcpy(dst, source.Row(from), out.Stride());
  }
}

}  // namespace

bool InConfigRect(const std::array<int32_t, 4>& r, int x, int y) {
  // Right and bottom are exclusive, so adjacent rectangles sharing an edge never both hit.
  return r[0] <= x && x < r[2] && r[1] <= y && y < r[3];
}

std::array<int32_t, 4> ConfigItemRect(const GameDefinition& def, int item) {
  const int index = RectIndexOf(item);
  if (index < 0) return kNoRect;
  return def.ConfigRects[static_cast<size_t>(index)];
}

std::array<int32_t, 4> ConfigButtonRect(const GameDefinition& def, int item) {
  // Ranges: 20..24 use button row 0, 25..29 use row 1, 30..33 use ConfigSound, and 34..42 are
  // presets.
  if (item >= kCfgRightClickFirst && item < kCfgEffectFirst) {
    return RowButton(def.ConfigButtonRows[0], item - kCfgRightClickFirst);
  }
  if (item >= kCfgEffectFirst && item < kCfgMusicSwitch) return RowButton(def.ConfigButtonRows[1], item - kCfgEffectFirst);
  if (item >= kCfgMusicSwitch && item <= kCfgVoice2Switch) return RowButton(def.ConfigSound, item - kCfgMusicSwitch);
  if (item < kCfgPresetFirst || item > kCfgPresetLast) return kNoRect;
  // Each preset has three choices. For example, item 39 is offset 5, which is preset 1, choice 2.
  const int preset = (item - kCfgPresetFirst) / 3;
  const int choice = (item - kCfgPresetFirst) % 3;
  const std::array<int32_t, 6>& points = def.ConfigShasel[static_cast<size_t>(preset)];
  // A preset row is built from the shared preset size and the preset's three points, so RowButton
  // can read it like the other rows.
  const std::array<int32_t, 8> row{def.ConfigShaselSize[0], def.ConfigShaselSize[1], points[0], points[1],
                                   points[2], points[3], points[4], points[5]};
  return RowButton(row, choice);
}

bool ConfigVolumeBarDefined(const GameDefinition& def, int bar) {
  const auto& row = def.ConfigVolumeRows[static_cast<size_t>(bar)];
  return row[0] != 0 || row[1] != 0;
}

bool ConfigAutoDefined(const GameDefinition& def) { return def.ConfigRects[CFG_AUTO][0] != 0; }

int ConfigItemAt(const GameDefinition& def, int x, int y) {
  // First hit wins, so where elements overlap, this order decides. Item 43 is tested before 17 and
  // 18, and the auto bar (19) comes after the volume bars.
  static constexpr std::array<int, 15> kRectOrder{kCfgWindow,     kCfgFullScreen, kCfgGraphicsNormal,
                                                  kCfgGraphicsFast, kCfgTextByChar, kCfgTextAtOnce,
                                                  kCfgSkipStops,  kCfgSkipGoesOn, kCfgDetail,
                                                  kCfgClose,      kCfgVoiceTest,  kCfgVolumeDefaults,
                                                  kCfgDefaults,   kCfgWheelPages, kCfgWheelLog};
  for (int item : kRectOrder) {
    if (InConfigRect(ConfigItemRect(def, item), x, y)) return item;
  }
  for (int bar = 0; bar < 4; ++bar) {
    if (!ConfigVolumeBarDefined(def, bar)) continue;
    const auto& row = def.ConfigVolumeRows[static_cast<size_t>(bar)];
    // The bar's point plus the shared bar width and height. Bars 0..3 answer items 11..14.
    const std::array<int32_t, 4> r{row[0], row[1], row[0] + def.ConfigVolumeBar[0], row[1] + def.ConfigVolumeBar[1]};
    if (InConfigRect(r, x, y)) return kCfgVolumeFirst + bar;
  }
  if (ConfigAutoDefined(def) && InConfigRect(def.ConfigRects[CFG_AUTO], x, y)) return kCfgAuto;
  // Items 20..33 cover the right-click buttons, the effect categories and the sound switches.
  for (int item = kCfgRightClickFirst; item < kCfgPresetFirst; ++item) {
    if (InConfigRect(ConfigButtonRect(def, item), x, y)) return item;
  }
  // Tested choice by choice: choice 0 of every preset comes before any choice 1.
  for (int choice = 0; choice < 3; ++choice) {
    for (int preset = 0; preset < 3; ++preset) {
      const int item = kCfgPresetFirst + 3 * preset + choice;
      if (InConfigRect(ConfigButtonRect(def, item), x, y)) return item;
    }
  }
  return kCfgNone;
}

int32_t ConfigVolumeFromOffset(int d, int length, int knob_half_width) {
  // q is half of knob_half_width. A pointer within q of either end snaps to the minimum or the
  // maximum.
  const int q = knob_half_width / 2;
  if (d <= q) return kConfigVolumeMin;
  if (d >= length - q) return kConfigVolumeMax;
  // Here q < d < length - q, so length - knob_half_width is at least 1.
  const int64_t span = length - knob_half_width;
  // Linear between the ends. For example, with length 200 and knob_half_width 20: q is 10 and span
  // is 180, so d 100 gives 90 * 3000 / 180 - 3000 = -1500.
  const int64_t v = int64_t{d - q} * 3000 / std::max<int64_t>(span, 1) - 3000;
  return static_cast<int32_t>(std::clamp<int64_t>(v, kConfigVolumeMin, kConfigVolumeMax));
}

int ConfigVolumeKnobX(int bar_x, int length, int knob_half_width, int32_t volume) {
  const int32_t v = std::clamp(volume, kConfigVolumeMin, kConfigVolumeMax);
  // The inverse of ConfigVolumeFromOffset. For example, with length 200, knob_half_width 20 and
  // volume -1500, this gives bar_x + 180 * 1500 / 3000 = bar_x + 90.
  return bar_x + static_cast<int>(int64_t{length - knob_half_width} * (v + 3000) / 3000);
}

// Level 10 sits at offset 0. For example, with width 90 the step is 10, so level 7 gives offset
// 30.
int ConfigAutoOffset(int32_t level, int width) { return (10 - level) * (width / 9); }

AutoDrag ConfigAutoFromX(int x, int left, int right) {
  const int width = std::max(right - left, 0);
  AutoDrag drag;
  drag.offset = std::clamp(x - left, 0, width);
  // A bar under 10 pixels would divide by zero: its step counts as one pixel.
  const int step = std::max(width / 10, 1);
  // For example, left 100 and right 190 give width 90 and step 9. Then x 145 gives offset 45 and
  // level 5, and x past the right end gives offset 90 and level 0.
  drag.level = 10 - drag.offset / step;
  return drag;
}

void SqueezeConfigRows(const Surface& top, const Surface& bottom, int h, Surface& out) {
  // Rows below are written at screen size, so `out` must have that size first.
  if (out.width != kScreenWidth || out.height != kScreenHeight) out.Resize(kScreenWidth, kScreenHeight);
  const int rows = std::clamp(h, 0, kScreenHeight);
  // With h 0 the top part is skipped, because SqueezeInto returns on zero rows, and the bottom
  // fills the whole frame.
  SqueezeInto(top, rows, out, 0);
  SqueezeInto(bottom, kScreenHeight - rows, out, rows);
}

std::array<std::pair<std::string_view, int32_t>, kConfigStoredCount> ConfigStoredValues(const Settings& s) {
  // The entries fill the array in this order, so their count must equal kConfigStoredCount. Any
  // non-zero Delay is stored as 1.
  return {{{"GMode", s.GMode},
           {"SMode", s.SMode},
           {"Seen", s.Seen},
           {"Delay", s.Delay == 0 ? 0 : 1},
           {"BreakonSelect", s.BreakonSelect},
           {"Vol1", s.Vol[0]},
           {"Vol2", s.Vol[1]},
           {"Vol3", s.Vol[2]},
           {"CV1", s.CV1},
           {"CV2", s.CV2},
           {"BGM_ENA", s.BGM_ENA},
           {"SE_ENA", s.SE_ENA},
           {"SE0", s.SE[0]},
           {"SE1", s.SE[1]},
           {"SE2", s.SE[2]},
           {"SE3", s.SE[3]},
           {"SE4", s.SE[4]},
           {"RC_MODE", s.RC_MODE},
           {"WHEEL_MODE", s.WHEEL_MODE},
           {"CS_SWAP", s.CS_SWAP},
           // The defaults button resets these two as well; stored, so that they stay reset.
           {"SkipMode", s.SkipMode},
           {"EFX_CUT", s.EFX_CUT}}};
}

}  // namespace tallow
