// The frame background's pure parts: sequence fields and the generated
// (shifted, optionally crossfaded) frames.
#include "graphics/effect_frames.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "graphics/effect_fields.h"
#include "graphics/pixel_rows.h"
#include "tests/graphics/pixel_test_support.h"

namespace tallow {
namespace {

TEST(FrameSequence, DigitsLettersAndOtherCharacters) {
  struct Case {
    const char* digits;
    bool letters;
    std::vector<int> frames;
  };
  const Case cases[] = {
      {"0120", false, {0, 1, 2, 0}},
      {"9", false, {9}},
      {"", false, {}},
      {"0AB1", true, {0, 10, 11, 1}},
      {"0AB1", false, {0, 1}},   // the generated form takes digits only
      {"VZ", true, {31, 35}},    // letters go on past the last slot; the caller drops them
      {"a0-1 2", true, {0, 1, 2}},  // lower case and punctuation are passed over
  };
  for (const Case& c : cases) {
    std::array<uint8_t, kMaxFrameSequence> out{};
    const int n = ParseFrameSequence(c.digits, c.letters, out);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + n), c.frames) << c.digits << " letters " << c.letters;
  }
}

TEST(FrameSequence, StopsAtTheOutputsEnd) {
  std::array<uint8_t, 3> out{};
  EXPECT_EQ(ParseFrameSequence("0123456", false, out), 3);
  EXPECT_EQ(out[2], 2);
}

TEST(EffectFields, SplitAtCommasOnly) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(SplitEffectFields(""), V{});
  EXPECT_EQ(SplitEffectFields("10,a:b,#01"), (V{"10", "a:b", "#01"}));
  EXPECT_EQ(SplitEffectFields("a,"), (V{"a", ""}));
  EXPECT_EQ(EffectFieldNumber(" 12 "), 12);
  EXPECT_EQ(EffectFieldNumber("x", 7), 7);
}

// Every pixel names its own place: B, G the low bytes of x and y, R their
// high bits.
Surface Coordinates(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s.Row(y) + x * 3;
      p[0] = x & 0xFF;
      p[1] = y & 0xFF;
      p[2] = static_cast<uint8_t>(((x >> 8) << 4) | (y >> 8));
    }
  }
  return s;
}

// Where the pixel at (x, y) of a frame made from Coordinates came from.
std::pair<int, int> SourceOf(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + x * 3;
  return {p[0] | ((p[2] >> 4) << 8), p[1] | ((p[2] & 0xF) << 8)};
}

TEST(ShiftedFrame, MovesTheSceneAndRepeatsItsEdges) {
  const Surface scene = Coordinates(kScreenWidth, kScreenHeight);
  struct Case {
    int dx, dy;
    int x, y;           // a pixel of the frame
    int from_x, from_y;  // the scene pixel it shows
  };
  const Case cases[] = {
      {0, 0, 123, 456, 123, 456},
      {3, 2, 10, 10, 7, 8},
      {3, 2, 0, 0, 0, 0},        // uncovered corner: the scene's corner repeated
      {3, 2, 1, 100, 0, 98},     // uncovered left strip: column 0
      {-4, -1, 799, 599, 799, 599},
      {-4, -1, 796, 10, 799, 11},  // uncovered right strip: column 799
      {-4, -1, 795, 10, 799, 11},
      {-4, -1, 794, 10, 798, 11},
      {900, 0, 500, 5, 0, 5},    // moved past the width: all the left column
      {0, -700, 5, 5, 5, 599},
  };
  for (const Case& c : cases) {
    Surface out;
    MakeShiftedFrame(scene, scene, c.dx, c.dy, 0, out);
    ASSERT_EQ(out.width, kScreenWidth);
    ASSERT_EQ(out.height, kScreenHeight);
    EXPECT_EQ(SourceOf(out, c.x, c.y), std::make_pair(c.from_x, c.from_y))
        << "shift " << c.dx << "," << c.dy << " at " << c.x << "," << c.y;
  }
}

TEST(ShiftedFrame, WeightCrossfadesEachRowWithTheMovedScreen) {
  std::mt19937 rng(51);
  const Surface scene = test::RandomSurface(rng, kScreenWidth, kScreenHeight);
  const Surface screen = test::RandomSurface(rng, kScreenWidth, kScreenHeight);
  for (const int weight : {0, 64, 256}) {
    Surface out;
    MakeShiftedFrame(scene, screen, 5, -3, weight, out);
    Surface moved_scene, moved_screen;
    MakeShiftedFrame(scene, scene, 5, -3, 0, moved_scene);
    MakeShiftedFrame(screen, screen, 5, -3, 0, moved_screen);
    if (weight == 0) {
      EXPECT_EQ(out.pixels, moved_scene.pixels);
      continue;
    }
    // The reference: the row crossfade applied to the two moved pictures.
    Surface expected = moved_scene;
    BlendWeights pair;
    for (int y = 0; y < kScreenHeight; ++y) {
      const std::span<uint8_t> row(expected.Row(y), expected.Stride());
      CrossfadeRowPixels(pair, row, std::span<const uint8_t>(moved_screen.Row(y), moved_screen.Stride()), row,
                         weight, kScreenWidth);
    }
    EXPECT_EQ(out.pixels, expected.pixels) << "weight " << weight;
    if (weight == 256) {
      EXPECT_EQ(std::vector<uint8_t>(out.Row(300), out.Row(300) + 30),
                std::vector<uint8_t>(moved_screen.Row(300), moved_screen.Row(300) + 30));
    }
  }
}

}  // namespace
}  // namespace tallow
