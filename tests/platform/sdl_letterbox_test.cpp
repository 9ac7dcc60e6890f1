// Placing the scaled picture in the window and mapping the mouse back.
#include "platform/letterbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace tallow {
namespace {

struct FitCase {
  int x, y, width, height;
  PictureArea expected;
};

TEST(LetterboxTest, FitsKeepingTheAspectCentred) {
  const FitCase cases[] = {
      {0, 20, 800, 600, {0, 20, 800, 600}},     // the normal window under its menu bar
      {0, 0, 1000, 600, {100, 0, 800, 600}},    // too wide: bars left and right
      {0, 20, 800, 900, {0, 170, 800, 600}},    // too tall: bars above and below
      {0, 0, 1600, 1200, {0, 0, 1600, 1200}},   // exactly twice
      {0, 0, 1920, 1080, {240, 0, 1440, 1080}}, // a 16:9 screen
      {0, 0, 401, 300, {0, 0, 400, 300}},       // odd sizes round, then centre
  };
  for (const FitCase& c : cases) {
    const PictureArea got = FitPicture(c.x, c.y, c.width, c.height);
    EXPECT_EQ(got.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(got.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(got.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(got.height, c.expected.height) << c.width << "x" << c.height;
  }
}

TEST(LetterboxTest, SharpScalingTakesTheLargestWholeFactorThatFits) {
  const FitCase cases[] = {
      {0, 20, 800, 600, {0, 20, 800, 600}},       // factor 1 exactly
      {0, 0, 1599, 1199, {399, 299, 800, 600}},   // just short of 2: stays at 1, centred
      {0, 0, 1600, 1200, {0, 0, 1600, 1200}},     // factor 2 exactly
      {0, 0, 1920, 1080, {560, 240, 800, 600}},   // 16:9 desktop: the height allows only 1
      {0, 0, 2560, 1440, {480, 120, 1600, 1200}}, // 1440p: 2
      {0, 0, 3840, 2160, {720, 180, 2400, 1800}}, // 2160p: 3
      {0, 20, 1280, 960, {240, 200, 800, 600}},   // a resized window under its bar
      {0, 0, 640, 480, {0, 0, 640, 480}},         // smaller than factor 1: the smooth fit
      {0, 0, 800, 599, {0, 0, 799, 599}},         // one row short: the smooth fit too
  };
  for (const FitCase& c : cases) {
    const PictureArea got = PlacePicture(ScaleFilter::Sharp, c.x, c.y, c.width, c.height);
    EXPECT_EQ(got.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(got.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(got.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(got.height, c.expected.height) << c.width << "x" << c.height;
  }
  // The stored setting: only 1 is sharp; a damaged value falls back to smooth.
  EXPECT_EQ(ScaleFilterFromSetting(1), ScaleFilter::Sharp);
  for (int v : {0, 2, -1, 1000}) EXPECT_EQ(ScaleFilterFromSetting(v), ScaleFilter::Smooth) << v;
}

TEST(LetterboxTest, EmptyAndHugeAreasAreSafe) {
  EXPECT_EQ(FitPicture(0, 20, 800, 0).width, 0);
  EXPECT_EQ(FitPicture(0, 20, -5, 600).height, 0);
  const PictureArea huge = FitPicture(0, 0, INT_MAX, INT_MAX);
  EXPECT_GT(huge.width, 0);
  EXPECT_EQ(huge.width, INT_MAX);
  EXPECT_LE(huge.height, INT_MAX);
}

struct MapCase {
  int window_x, window_y;
  bool inside;
  int picture_x, picture_y;
};

TEST(LetterboxTest, MapsWindowPointsToPicturePixels) {
  // A picture drawn at twice its size below a 20-pixel bar, 100 pixels in.
  const PictureArea area{100, 20, 1600, 1200};
  const MapCase cases[] = {
      {100, 20, true, 0, 0},        {101, 21, true, 0, 0},          // both halves of pixel 0
      {102, 22, true, 1, 1},        {1699, 1219, true, 799, 599},   // the last pixel
      {1700, 1220, false, 799, 599}, {99, 19, false, 0, 0},          // just outside: clamped
      {-50000, 5, false, 0, 0},     {INT_MAX, INT_MIN, false, 799, 0},
  };
  for (const MapCase& c : cases) {
    int px = -1;
    int py = -1;
    EXPECT_EQ(WindowToPicture(area, c.window_x, c.window_y, px, py), c.inside) << c.window_x << "," << c.window_y;
    EXPECT_EQ(px, c.picture_x) << c.window_x << "," << c.window_y;
    EXPECT_EQ(py, c.picture_y) << c.window_x << "," << c.window_y;
  }
}

TEST(LetterboxTest, ShrunkPictureReachesEveryEdge) {
  const PictureArea area = FitPicture(0, 0, 400, 300);
  int px = 0;
  int py = 0;
  EXPECT_TRUE(WindowToPicture(area, 399, 299, px, py));
  EXPECT_EQ(px, 798);
  EXPECT_EQ(py, 598);
  EXPECT_FALSE(WindowToPicture(PictureArea{}, 0, 0, px, py));
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
}

// Warping the pointer: a picture point goes to a window point that maps
// back to it (to the pixel beside it when the picture is drawn smaller).
TEST(LetterboxTest, PicturePointsGoBackToTheWindowPointsThatMapToThem) {
  struct Case {
    PictureArea area;
    int slack;
  };
  const Case cases[] = {
      {{0, 20, 800, 600}, 0}, {{100, 20, 1600, 1200}, 0}, {{240, 0, 1440, 1080}, 0}, {{0, 0, 400, 300}, 1},
  };
  const int points[][2] = {{0, 0}, {1, 1}, {493, 331}, {799, 599}, {-5, 900}};
  for (const Case& c : cases) {
    for (const auto& p : points) {
      int wx = 0;
      int wy = 0;
      PictureToWindow(c.area, p[0], p[1], wx, wy);
      int px = -1;
      int py = -1;
      EXPECT_TRUE(WindowToPicture(c.area, wx, wy, px, py)) << c.area.width << ": " << p[0] << "," << p[1];
      EXPECT_NEAR(px, std::clamp(p[0], 0, 799), c.slack) << c.area.width << ": " << p[0];
      EXPECT_NEAR(py, std::clamp(p[1], 0, 599), c.slack) << c.area.width << ": " << p[1];
    }
  }
}

}  // namespace
}  // namespace tallow
