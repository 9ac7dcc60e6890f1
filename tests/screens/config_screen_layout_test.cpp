// The config screen's pure geometry: the element under a point (order,
// edges, left-out elements), knob values and positions, the rolled frame.
#include "screens/config_screen_layout.h"

#include <gtest/gtest.h>

#include "tests/screens/config_screen_fixture.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

TEST(ConfigScreenLayout, ThePointFindsItsElement) {
  const GameDefinition def = test::ConfigDefinition();
  const struct {
    int x, y, item;
  } cases[] = {
      {100, 100, kCfgWindow},          // the top-left corner belongs to the rectangle
      {149, 119, kCfgWindow},          // the last pixel inside
      {150, 100, kCfgNone},            // right and bottom are outside
      {100, 120, kCfgNone},
      {170, 105, kCfgFullScreen},
      {105, 135, kCfgGraphicsNormal},
      {165, 135, kCfgGraphicsFast},
      {105, 165, kCfgTextByChar},
      {165, 165, kCfgTextAtOnce},
      {105, 195, kCfgSkipStops},
      {165, 195, kCfgSkipGoesOn},
      {105, 225, kCfgWheelPages},
      {165, 225, kCfgWheelLog},
      {610, 560, kCfgDetail},
      {710, 560, kCfgClose},
      {310, 560, kCfgVoiceTest},
      {410, 560, kCfgVolumeDefaults},
      {510, 560, kCfgDefaults},
      {400, 100, kCfgVolumeFirst},     // the master bar from its left end
      {599, 115, kCfgVolumeFirst},     // to its length and height
      {600, 100, kCfgNone},
      {450, 135, kCfgVolumeFirst + 1},
      {450, 165, kCfgVolumeFirst + 2},
      {450, 195, kCfgVolumeLast},
      {400, 400, kCfgAuto},
      {589, 419, kCfgAuto},
      {100, 300, kCfgRightClickFirst},
      {300, 300, kCfgRightClickFirst + 4},
      {139, 319, kCfgRightClickFirst},
      {140, 300, kCfgNone},            // between two buttons
      {150, 330, kCfgEffectFirst + 1},
      {300, 330, kCfgEffectFirst + 4},
      {100, 360, kCfgMusicSwitch},
      {150, 360, kCfgVoiceSwitch},
      {200, 360, kCfgEffectSwitch},
      {250, 360, kCfgVoice2Switch},
      {100, 450, kCfgPresetFirst},     // V200 := 0
      {180, 450, kCfgPresetFirst + 2}, // V200 := 2
      {140, 480, kCfgPresetFirst + 4}, // V201 := 1
      {180, 510, kCfgPresetLast},      // V202 := 2
      {0, 0, kCfgNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConfigItemAt(def, c.x, c.y), c.item) << "at (" << c.x << ", " << c.y << ")";
  }
}

// Where elements overlap, the fixed order decides: the rectangles first, the
// volume bars before the auto bar, the auto bar before the buttons.
TEST(ConfigScreenLayout, OverlapsGoToTheFirstInTheOrder) {
  GameDefinition def = test::ConfigDefinition();
  def.ConfigRects[CFG_DEFAULT] = {100, 220, 150, 240};   // over the wheel's first rectangle
  def.ConfigRects[CFG_AUTO] = {400, 100, 600, 120};      // over the master bar
  def.ConfigButtonRows[0][2] = 400;                      // right-click 0 over the auto bar
  def.ConfigButtonRows[0][3] = 100;
  EXPECT_EQ(ConfigItemAt(def, 105, 225), kCfgDefaults);
  EXPECT_EQ(ConfigItemAt(def, 405, 105), kCfgVolumeFirst);
  def.ConfigVolumeRows[0] = {0, 0};
  EXPECT_EQ(ConfigItemAt(def, 405, 105), kCfgAuto);
}

TEST(ConfigScreenLayout, ZeroesLeaveElementsOut) {
  GameDefinition def = test::ConfigDefinition();
  def.ConfigRects[CFG_AUTO][0] = 0;           // a first value of 0: no auto bar even where it reaches
  def.ConfigRects[CFG_AUTO][2] = 590;
  def.ConfigRects[CFG_AUTO][1] = 0;
  def.ConfigButtonRows[0][0] = 0;             // no right-click width: no right-click buttons
  def.ConfigButtonRows[1][4] = 0;             // effect category 1 at (0, 0): left out
  def.ConfigButtonRows[1][5] = 0;
  def.ConfigVolumeRows[2] = {0, 0};           // the effects bar left out
  EXPECT_EQ(ConfigItemAt(def, 10, 10), kCfgNone);
  EXPECT_EQ(ConfigItemAt(def, 400, 405), kCfgNone);
  EXPECT_EQ(ConfigItemAt(def, 100, 300), kCfgNone);
  EXPECT_EQ(ConfigItemAt(def, 0, 0), kCfgNone);
  EXPECT_EQ(ConfigItemAt(def, 150, 330), kCfgNone);
  EXPECT_EQ(ConfigItemAt(def, 450, 165), kCfgNone);
  EXPECT_FALSE(ConfigAutoDefined(def));
  EXPECT_FALSE(ConfigVolumeBarDefined(def, 2));
}

// A bar 200 long with a knob picture 20 wide (half-width 10, so q = 5).
TEST(ConfigScreenLayout, VolumeFromThePointerAndBack) {
  const struct {
    int d;
    int32_t volume;
  } cases[] = {
      {-50, -3000}, {0, -3000}, {5, -3000},   // up to q from the left end: silent
      {6, -2985},                             // (1 x 3000) / 190 - 3000
      {100, -1500},                           // (95 x 3000) / 190 - 3000
      {194, -16},                             // the last step below full
      {195, 0}, {200, 0}, {900, 0},           // from length - q on: full
  };
  for (const auto& c : cases) EXPECT_EQ(ConfigVolumeFromOffset(c.d, 200, 10), c.volume) << "d " << c.d;
  EXPECT_EQ(ConfigVolumeKnobX(400, 200, 10, -3000), 400);
  EXPECT_EQ(ConfigVolumeKnobX(400, 200, 10, 0), 590);
  EXPECT_EQ(ConfigVolumeKnobX(400, 200, 10, -1500), 495);
  EXPECT_EQ(ConfigVolumeKnobX(400, 200, 10, -9000), 400) << "a quieter master volume sits at the left end";
  // Without a knob picture the whole bar counts.
  EXPECT_EQ(ConfigVolumeFromOffset(0, 200, 0), -3000);
  EXPECT_EQ(ConfigVolumeFromOffset(100, 200, 0), -1500);
  EXPECT_EQ(ConfigVolumeFromOffset(200, 200, 0), 0);
}

TEST(ConfigScreenLayout, TheAutoKnob) {
  // A bar 190 wide: the knob steps 21 pixels a level, the drag 19.
  EXPECT_EQ(ConfigAutoOffset(10, 190), 0);
  EXPECT_EQ(ConfigAutoOffset(5, 190), 105);
  EXPECT_EQ(ConfigAutoOffset(1, 190), 189);
  const struct {
    int x, left, right, offset;
    int32_t level;
  } cases[] = {
      {400, 400, 590, 0, 10},     // the left end: the slowest level
      {300, 400, 590, 0, 10},     // beyond it, clamped
      {418, 400, 590, 18, 10},
      {419, 400, 590, 19, 9},
      {590, 400, 590, 190, 0},    // the right end (the screen raises 0 to 1 as it draws)
      {999, 400, 590, 190, 0},
      {405, 400, 405, 5, 5},      // a bar under 10 pixels: no division by zero
      {405, 400, 400, 0, 10},     // an empty bar
  };
  for (const auto& c : cases) {
    const AutoDrag drag = ConfigAutoFromX(c.x, c.left, c.right);
    EXPECT_EQ(drag.offset, c.offset) << "x " << c.x << " bar " << c.left << ".." << c.right;
    EXPECT_EQ(drag.level, c.level) << "x " << c.x << " bar " << c.left << ".." << c.right;
  }
}

// Each row of the two sources holds its own row number, so the rolled frame
// shows which source row each of its rows took.
TEST(ConfigScreenLayout, TheRollSqueezesBothPictures) {
  Surface top(kScreenWidth, kScreenHeight), bottom(kScreenWidth, kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    top.Row(y)[0] = static_cast<uint8_t>(y % 256);
    top.Row(y)[1] = static_cast<uint8_t>(y / 256);
    top.Row(y)[2] = 1;
    bottom.Row(y)[0] = static_cast<uint8_t>(y % 256);
    bottom.Row(y)[1] = static_cast<uint8_t>(y / 256);
    bottom.Row(y)[2] = 2;
  }
  auto source = [](const Surface& s, int row) {
    return std::pair{s.Row(row)[2], s.Row(row)[0] + 256 * s.Row(row)[1]};
  };
  Surface out;
  SqueezeConfigRows(top, bottom, 32, out);
  ASSERT_EQ(out.width, kScreenWidth);
  const struct {
    int row, from_picture, from_row;
  } cases[] = {
      {0, 1, 0}, {1, 1, 18}, {31, 1, 581},    // 153600 / 32 = 4800: row r takes (r x 4800) / 256
      {32, 2, 0}, {33, 2, 1}, {599, 2, 598},  // 153600 / 568 = 270: row r takes (r x 270) / 256
  };
  for (const auto& c : cases) {
    EXPECT_EQ(source(out, c.row), std::pair(static_cast<uint8_t>(c.from_picture), c.from_row)) << "row " << c.row;
  }
  SqueezeConfigRows(top, bottom, 600, out);
  EXPECT_EQ(test::DifferingPixels(out, top), 0) << "the whole screen";
  SqueezeConfigRows(top, bottom, -40, out);
  EXPECT_EQ(test::DifferingPixels(out, bottom), 0) << "the whole old frame";
  SqueezeConfigRows(top, Surface{}, 300, out);
  EXPECT_EQ(out.Row(450)[0], 0) << "an old frame that could not be read rolls in black";
}

TEST(ConfigScreenLayout, ClosingStoresTheScreensValuesByName) {
  Settings s;
  s.Delay = 3;  // anything but 0 types at once, and is stored as 1
  s.Vol = {-100, -200, -300, -400};
  s.SE = {1, 0, 1, 0, 1};
  s.RC_MODE = 4;
  const auto values = ConfigStoredValues(s);
  auto value = [&](std::string_view name) {
    for (const auto& [n, v] : values) {
      if (n == name) return v;
    }
    ADD_FAILURE() << name << " is not stored";
    return -1;
  };
  EXPECT_EQ(value("Delay"), 1);
  EXPECT_EQ(value("Vol1"), -100);
  EXPECT_EQ(value("Vol3"), -300);
  EXPECT_EQ(value("SE1"), 0);
  EXPECT_EQ(value("SE4"), 1);
  EXPECT_EQ(value("RC_MODE"), 4);
  for (const auto& [n, v] : values) EXPECT_NE(n, "Vol4") << "the fourth volume is not the screen's";
}

}  // namespace
}  // namespace tallow
