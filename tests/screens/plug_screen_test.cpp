// The plug screen with a fake clock: the item table, the page of unlocked
// items, the lit item and its explanation strip, the presses that leave and
// the rolls between the page and the story.
#include "screens/plug_screen.h"

#include <gtest/gtest.h>

#include "tests/screens/roll_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;

class PlugHost final : public PlugScreenHost {
 public:
  FrameClock& Clock() override { return roll.Clock(); }
  bool LoadPicture(std::string_view name, Surface& out) override { return roll.LoadPicture(name, out); }
  void LockMenus(bool locked) override { locks.push_back(locked); }
  void SetBusy(bool on) override { busy = on; }

  test::RollHost roll;
  std::vector<bool> locks;
  bool busy = false;
};

// The explanation strips: strip i filled with level 10 i.
Surface Strips() {
  Surface s(kPlugStripWidth, kPlugStripHeight * kPlugItemCount);
  for (int y = 0; y < s.height; ++y) std::fill_n(s.Row(y), s.Stride(), static_cast<uint8_t>(10 * (y / 28 + 1)));
  return s;
}

class PlugScreenTest : public ::testing::Test {
 protected:
  PlugScreenTest() {
    surfaces.Create();
    std::fill(surfaces.ScreenSurface.pixels.begin(), surfaces.ScreenSurface.pixels.end(), 0x05);
    auto& pictures = host.roll.pictures;
    pictures["plug_0"] = test::Grey(800, 600, 0x11);
    pictures["plug_1"] = test::Grey(800, 600, 0x22);
    pictures["plug_2"] = test::Grey(800, 600, 0x33);
    pictures["plug_exp"] = Strips();
    vars.S[kPlugFirstVar] = 1;       // item 1
    vars.S[kPlugFirstVar + 21] = 1;  // item 22
  }

  /// The centre of item `item`.
  static std::pair<int, int> Centre(int item) {
    const Rect r = PlugItemRect(item);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  uint32_t WindowAtItem(int item) {
    const auto [x, y] = Centre(item);
    return PixelAt(host.roll.window.picture, x, y);
  }

  SurfaceSet surfaces;
  Variables vars;
  PlugHost host;
  PlugScreen screen{surfaces, vars, host};
};

TEST(PlugItemRectTest, FollowsTheTable) {
  struct Case {
    int item;
    Rect r;
  };
  const Case cases[] = {
      {1, {35, 26, 397, 66}},    {5, {35, 206, 397, 246}},    {6, {402, 26, 764, 66}},  {10, {402, 206, 764, 246}},
      {11, {35, 258, 397, 298}}, {15, {35, 438, 397, 478}},   {16, {402, 258, 764, 298}}, {20, {402, 438, 764, 478}},
      {21, {35, 485, 397, 530}}, {22, {402, 490, 764, 535}},  {23, {653, 552, 790, 580}}, {0, {}},
      {24, {}},
  };
  for (const Case& c : cases) {
    const Rect r = PlugItemRect(c.item);
    EXPECT_EQ(r.left, c.r.left) << c.item;
    EXPECT_EQ(r.top, c.r.top) << c.item;
    EXPECT_EQ(r.right, c.r.right) << c.item;
    EXPECT_EQ(r.bottom, c.r.bottom) << c.item;
  }
}

TEST_F(PlugScreenTest, PageShowsExactlyTheUnlockedItems) {
  screen.Open();
  EXPECT_EQ(screen.ShownItems(), (std::vector<int>{1, 22, 23}));
  for (int item = 1; item <= kPlugItemCount; ++item) {
    const bool shown = item == 1 || item == 22 || item == 23;
    EXPECT_EQ(WindowAtItem(item), shown ? 0x222222u : 0x111111u) << item;
  }
  EXPECT_EQ(host.locks, std::vector<bool>{true});
  EXPECT_FALSE(host.busy);
  EXPECT_EQ(screen.ItemAt(Centre(2).first, Centre(2).second), 0);  // locked: not hoverable
}

TEST_F(PlugScreenTest, RollInTakesEighteenPeriods) {
  const uint32_t start = host.roll.now;
  screen.Open();
  // h = 32, 64, ..., 576: 18 frames, each followed by one 10-ms period.
  EXPECT_EQ(host.roll.now - start, 18u * 10);
}

TEST_F(PlugScreenTest, HoverLightsTheItemAndItsStrip) {
  screen.Open();
  const auto [x1, y1] = Centre(1);
  screen.Hover(x1, y1);
  EXPECT_EQ(WindowAtItem(1), 0x333333u);
  EXPECT_EQ(PixelAt(host.roll.window.picture, kPlugStripX + 5, kPlugStripY + 5), 0x0A0A0Au);  // strip 1
  const auto [x22, y22] = Centre(22);
  screen.Hover(x22, y22);
  EXPECT_EQ(WindowAtItem(1), 0x222222u);
  EXPECT_EQ(WindowAtItem(22), 0x333333u);
  EXPECT_EQ(PixelAt(host.roll.window.picture, kPlugStripX + 5, kPlugStripY + 5), 0xDCDCDCu);  // strip 22
  screen.Hover(5, 5);  // empty space: the item and the strip area look as the page does
  EXPECT_EQ(WindowAtItem(22), 0x222222u);
  EXPECT_EQ(PixelAt(host.roll.window.picture, kPlugStripX + 5, kPlugStripY + 5), 0x111111u);
}

TEST_F(PlugScreenTest, OnlyTheExitOrAnotherButtonLeaves) {
  screen.Open();
  const auto [x1, y1] = Centre(1);
  EXPECT_FALSE(screen.Click(true, x1, y1));
  EXPECT_FALSE(screen.Click(true, 5, 5));
  EXPECT_TRUE(screen.open());
  const auto [xe, ye] = Centre(kPlugExitItem);
  EXPECT_TRUE(screen.Click(true, xe, ye));
  EXPECT_FALSE(screen.open());
  // The story frame is back on the screen and the window.
  EXPECT_EQ(PixelAt(host.roll.window.picture, 400, 300), 0x050505u);
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 400, 300), 0x050505u);
  EXPECT_EQ(host.locks, (std::vector<bool>{true, false}));

  screen.Open();
  EXPECT_TRUE(screen.Click(false, 5, 5));  // a right press anywhere
  EXPECT_FALSE(screen.open());
}

TEST(SqueezeRollTest, SplitsTheFrameAtH) {
  const Surface top = test::Grey(800, 600, 0xAA);
  const Surface bottom = test::Grey(800, 600, 0x55);
  Surface out;
  SqueezeRoll(top, bottom, 100, out);
  EXPECT_EQ(PixelAt(out, 0, 99), 0xAAAAAAu);
  EXPECT_EQ(PixelAt(out, 0, 100), 0x555555u);
  SqueezeRoll(top, bottom, 900, out);  // clamped: all top
  EXPECT_EQ(PixelAt(out, 0, 599), 0xAAAAAAu);
}

}  // namespace
}  // namespace tallow
