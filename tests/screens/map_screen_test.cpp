// The map screen with a fake host: the map picture by progress, icons of
// available places only, the action marks, the lit square under the
// pointer and the click that leaves for a place.
#include "screens/map_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screens/screen_test_support.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;

// A level drawn through a full mask: (level x 255) >> 8, as grey.
constexpr uint32_t Drawn(uint32_t level) {
  const uint32_t v = level * 255 >> 8;
  return v << 16 | v << 8 | v;
}

// An icon: colour on the left half, a full mask on the right.
Surface Icon(int w, int h, uint8_t level) {
  Surface s(w * 2, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w * 2; ++x) {
      uint8_t* p = s.Row(y) + x * 3;
      p[0] = p[1] = p[2] = x < w ? level : 255;
    }
  }
  return s;
}

class MapHost final : public MapScreenHost {
 public:
  bool LoadPicture(std::string_view name, Surface& out) override {
    const auto it = pictures.find(std::string(name));
    if (it == pictures.end()) return false;
    out = it->second;
    return true;
  }
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override { window.Copy(picture, area, x, y); }
  void DrawDayIndicator(Surface&) override { ++days; }
  void ShowScreen() override { shown = true; }
  void RunTarget(std::string_view script, std::string_view label) override {
    targets.push_back(std::string(script) + "|" + std::string(label));
  }

  std::map<std::string, Surface> pictures;
  test::FakeWindow window;
  int days = 0;
  bool shown = false;
  std::vector<std::string> targets;
};

class MapScreenTest : public ::testing::Test {
 protected:
  MapScreenTest() {
    surfaces.Create();
    host.pictures["map_base1"] = test::Grey(800, 600, 0x10);
    host.pictures["map_base2"] = test::Grey(800, 600, 0x20);
    host.pictures["map_base3"] = test::Grey(800, 600, 0x30);
    host.pictures["mpi11"] = Icon(72, 72, 0x50);
    host.pictures["mpi12"] = Icon(72, 72, 0xA0);
    host.pictures["mpi21"] = Icon(72, 72, 0x51);
    host.pictures["mpi22"] = Icon(72, 72, 0xA1);
    host.pictures["map_act"] = Icon(20, 20, 0xEE);
    const std::vector<std::string_view> lines{"1,150,100,100,inn", "2,151,300,100,well:night"};
    screen.SetPlaces(ReadMapDefinition(lines, nullptr));
    vars.S[150] = 1;  // the inn is open, the well is not
  }

  SurfaceSet surfaces;
  Variables vars;
  MapHost host;
  MapScreen screen{surfaces, vars, host};
};

TEST_F(MapScreenTest, DrawsOnlyAvailablePlaces) {
  screen.Open();
  EXPECT_TRUE(host.shown);
  EXPECT_EQ(host.days, 1);
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 110, 110), Drawn(0x50));  // the inn's normal icon
  EXPECT_EQ(PixelAt(surfaces.SceneSurface, 110, 110), Drawn(0xA0));   // and its lit one
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 310, 110), 0x101010u);  // no well
  EXPECT_EQ(screen.AvailablePlaces(), std::vector<int>{1});
  EXPECT_EQ(screen.PlaceAt(310, 110), 0);
  EXPECT_FALSE(screen.Click(true, 310, 110));
  EXPECT_TRUE(host.targets.empty());
  EXPECT_TRUE(screen.open());
}

TEST_F(MapScreenTest, ProgressChoosesTheMapPicture) {
  struct Case {
    int progress;
    uint32_t pixel;
  };
  // 7 is no map: the previous opening's picture stays.
  const Case cases[] = {{0, 0x101010}, {1, 0x101010}, {2, 0x202020}, {3, 0x303030}, {7, 0x303030}, {-1, 0x303030}};
  for (const Case& c : cases) {
    vars.S[kMapPictureVar] = c.progress;
    screen.Open();
    EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 5, 5), c.pixel) << c.progress;
  }
}

TEST_F(MapScreenTest, DrawsOneMarkPerActionLeft) {
  struct Case {
    int taken;
    int marks;
  };
  const Case cases[] = {{0, 4}, {1, 3}, {3, 1}, {4, 0}, {9, 0}, {-3, 4}};
  for (const Case& c : cases) {
    vars.S[kMapActionsVar] = c.taken;
    screen.Open();
    int drawn = 0;
    for (int k = 0; k < 6; ++k) drawn += PixelAt(surfaces.ScreenSurface, kMapMarkX + 26 * k + 5, kMapMarkY + 5) == Drawn(0xEE);
    EXPECT_EQ(drawn, c.marks) << c.taken;
  }
}

TEST_F(MapScreenTest, HoverLightsThePlaceUnderThePointer) {
  screen.Open();
  screen.Hover(100, 100);  // the square's corner is inside
  EXPECT_EQ(screen.hovered(), 1);
  EXPECT_EQ(PixelAt(host.window.picture, 130, 130), Drawn(0xA0));
  screen.Hover(172, 100);  // x + 72 is outside
  EXPECT_EQ(screen.hovered(), 0);
  EXPECT_EQ(PixelAt(host.window.picture, 130, 130), Drawn(0x50));
}

TEST_F(MapScreenTest, PassStepChecksTheHoverEverySixteenthPass) {
  screen.Open();
  for (int pass = 1; pass < kMapHoverPasses; ++pass) screen.PassStep(110, 110);
  EXPECT_EQ(screen.hovered(), 0);
  screen.PassStep(110, 110);
  EXPECT_EQ(screen.hovered(), 1);
}

TEST_F(MapScreenTest, LeftClickOnAPlaceRunsItsTarget) {
  vars.S[151] = 1;
  screen.Open();
  EXPECT_FALSE(screen.Click(false, 310, 110));  // right button: nothing
  EXPECT_FALSE(screen.Click(true, 10, 10));     // no place
  EXPECT_TRUE(screen.Click(true, 310, 110));
  EXPECT_EQ(host.targets, std::vector<std::string>{"WELL|NIGHT"});
  EXPECT_FALSE(screen.open());
  EXPECT_FALSE(screen.Click(true, 110, 110));  // closed
}

}  // namespace
}  // namespace tallow
