// Whole-surface operations: their formulas against per-byte arithmetic, the
// exact ends of the crossfade, the extent rules, the tile and the mosaic.
#include "graphics/pixel_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "pixel_test_support.h"

namespace tallow {
namespace {

using test::Bytes;
using test::Filled;
using test::RandomSurface;

// CrossfadeFrame gives a weight w and b weight 256-w. So 256 must reproduce a exactly, 0 must
// reproduce b, and weights outside that range clamp to the nearer end.
TEST(CrossfadeFrameTest, EndsReproduceTheirSourceExactly) {
  std::mt19937 rng(3);
  const Surface a = RandomSurface(rng, 801, 3), b = RandomSurface(rng, 801, 3);
  struct Case {
    int w;
    const Surface* expected;
  } cases[] = {{0, &b}, {256, &a}, {-40, &b}, {300, &a}};
  for (const Case& c : cases) {
    Surface d(801, 3);
    BlendWeights shared;
    CrossfadeFrame(a, b, d, c.w, &shared);
    EXPECT_EQ(d.pixels, c.expected->pixels) << "w=" << c.w;
    // The optional BlendWeights argument receives the clamped weight that was used, for example
    // 256 for 300.
    EXPECT_EQ(shared.w, std::clamp(c.w, 0, 256));
  }
}

// One frame operation and the value it must give each byte.
struct FrameCase {
  const char* name;
  // run applies the operation under test to the inputs, and byte gives the value each destination
  // byte must then hold.
  std::function<void(const Surface& a, const Surface& b, const Surface& m, Surface& d)> run;
  std::function<int(int a, int b, int m)> byte;
};

// The formulas shift right by 8. For example, CrossfadeFrame with w=77 on a=255 and b=0 gives
// (255*77)>>8 = 76. MaskBlendFrame with m=255 keeps only b's share, (b*255)>>8.
TEST(FrameOpsTest, EveryByteFollowsItsFormula) {
  const FrameCase cases[] = {
      {"CrossfadeFrame w 77", [](auto& a, auto& b, auto&, auto& d) { CrossfadeFrame(a, b, d, 77); },
       [](int a, int b, int) { return (a * 77 + b * 179) >> 8; }},
      {"MaskBlendFrame", [](auto& a, auto& b, auto& m, auto& d) { MaskBlendFrame(a, b, m, d); },
       [](int a, int b, int m) { return (a * (255 - m) + b * m) >> 8; }},
      {"ScaleFrame 40", [](auto& a, auto&, auto&, auto& d) { ScaleFrame(a, d, 40); },
       [](int a, int, int) { return (a * 40) >> 8; }},
      {"AddFrames", [](auto& a, auto& b, auto&, auto& d) { AddFrames(a, b, d); },
       [](int a, int b, int) { return std::min(255, a + b); }},
      {"AddConstant 100", [](auto& a, auto&, auto&, auto& d) { AddConstant(a, d, 100); },
       [](int a, int, int) { return std::min(255, a + 100); }},
      {"SubConstant 100", [](auto& a, auto&, auto&, auto& d) { SubConstant(a, d, 100); },
       [](int a, int, int) { return std::max(0, a - 100); }},
  };
  std::mt19937 rng(4);
  // 800 and 8 pixels fill whole groups; the add family leaves a row's last
  // bytes alone otherwise, which FrameExtentTest covers.
  for (const int width : {800, 8}) {
    const Surface a = RandomSurface(rng, width, 7), b = RandomSurface(rng, width, 7);
    const Surface m = test::MaskSurface(rng, width, 7);
    for (const FrameCase& c : cases) {
      // The destination starts random, so any byte the operation skips almost surely fails the
      // comparison.
      Surface d = RandomSurface(rng, width, 7);
      c.run(a, b, m, d);
      for (size_t i = 0; i < d.pixels.size(); ++i) {
        ASSERT_EQ(d.pixels[i], c.byte(a.pixels[i], b.pixels[i], m.pixels[i])) << c.name << " byte " << i;
      }
    }
  }
}

TEST(FrameOpsTest, ConstantExtremesGiveWhiteAndBlack) {
  std::mt19937 rng(5);
  const Surface a = RandomSurface(rng, 16, 5);
  Surface d(16, 5);
  // Adding 255 saturates every byte to 255, and subtracting 255 clamps every byte to 0.
  AddConstant(a, d, 255);
  EXPECT_EQ(d.pixels, Filled(16, 5, 255).pixels);
  SubConstant(a, d, 255);
  EXPECT_EQ(d.pixels, Filled(16, 5, 0).pixels);
}

TEST(FrameOpsTest, RuleWipeMaskMayBeTheDestination) {
  std::mt19937 rng(6);
  const Surface prev = RandomSurface(rng, 33, 9), screen = RandomSurface(rng, 33, 9);
  Surface blend = test::MaskSurface(rng, 33, 9);
  const Surface mask = blend;
  // The mask and the destination are the same surface here. The copy saved in `mask` gives each
  // byte's mask value from before it was overwritten.
  MaskBlendFrame(prev, screen, blend, blend);
  for (size_t i = 0; i < blend.pixels.size(); ++i) {
    const int m = mask.pixels[i];
    ASSERT_EQ(blend.pixels[i], (prev.pixels[i] * (255 - m) + screen.pixels[i] * m) >> 8) << i;
  }
}

// Which bytes of the destination an operation writes: the shared top-left
// area, and for the add family only the whole groups of A's rows.
TEST(FrameExtentTest, OnlyTheSharedAreaIsWritten) {
  // The expected extents work out as follows. 3 pixels make 9 bytes per row, one whole 8-byte
  // group, so 8 bytes are written. 11 pixels make 33 bytes, four groups, so 32 bytes. 1 pixel
  // makes 3 bytes, no group, so nothing. The other operations cover only the area shared by source
  // and destination: 5x3 inside 9x6, and 4x2 and 3x2 for the narrower destinations.
  struct Case {
    const char* name;
    int aw, ah, dw, dh;
    std::function<void(const Surface& a, Surface& d)> run;
    int written_bytes_per_row;  // of d, from the left
    int written_rows;
  } cases[] = {
      {"add keeps the last byte of a 3-pixel row", 3, 4, 3, 4, [](auto& a, auto& d) { AddFrames(a, a, d); }, 8, 4},
      {"add constant: 11 pixels, 4 whole groups", 11, 2, 11, 2, [](auto& a, auto& d) { AddConstant(a, d, 1); }, 32, 2},
      {"sub constant on 1 pixel does nothing", 1, 1, 1, 1, [](auto& a, auto& d) { SubConstant(a, d, 1); }, 0, 0},
      {"crossfade into a wider destination", 5, 3, 9, 6, [](auto& a, auto& d) { CrossfadeFrame(a, a, d, 9); }, 15, 3},
      {"scale into a narrower destination", 9, 6, 4, 2, [](auto& a, auto& d) { ScaleFrame(a, d, 256); }, 12, 2},
      {"mask blend of mismatched sizes", 6, 2, 3, 5, [](auto& a, auto& d) { MaskBlendFrame(a, a, a, d); }, 9, 2},
  };
  for (const Case& c : cases) {
    const Surface a = Filled(c.aw, c.ah, 255);
    // The source is all 255 and the destination all 3. Every case here writes a value other than
    // 3, so a changed byte is exactly a written byte.
    Surface d = Filled(c.dw, c.dh, 3);
    c.run(a, d);
    for (int y = 0; y < c.dh; ++y) {
      for (int i = 0; i < c.dw * 3; ++i) {
        const bool written = y < c.written_rows && i < c.written_bytes_per_row;
        ASSERT_EQ(d.Row(y)[i] != 3, written) << c.name << " row " << y << " byte " << i;
      }
    }
  }
}

// A tile is 80x60 pixels at (x, y), clipped to the 800x600 surface, and is blended with prev
// weighted by w. For example, w=128 gives (200*128 + 100*128)>>8 = 150 inside the tile.
TEST(CrossfadeTileTest, BlendsOnlyItsTileClippedToTheSurface) {
  const Surface prev = Filled(800, 600, 200), screen = Filled(800, 600, 100);
  struct Case {
    int x, y, w;
    Rect expected;
  } cases[] = {
      {160, 120, 128, {160, 120, 240, 180}},
      {760, 570, 0, {760, 570, 800, 600}},
      {-30, -20, 256, {0, 0, 50, 40}},
      {800, 0, 64, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Surface blend = Filled(800, 600, 7);
    CrossfadeTile(prev, screen, blend, c.x, c.y, c.w);
    const uint8_t value = static_cast<uint8_t>((200 * c.w + 100 * (256 - c.w)) >> 8);
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        const bool inside = x >= c.expected.left && x < c.expected.right && y >= c.expected.top &&
                            y < c.expected.bottom;
        ASSERT_EQ(blend.Row(y)[x * 3], inside ? value : 7) << c.x << "," << c.y << " at " << x << "," << y;
      }
    }
  }
}

// Each pixel must copy the source pixel at the top-left corner of its block. With block 5, x=12
// takes column 10. Blocks of 13 and 40 cover the whole 13x11 surface, so every pixel takes pixel
// (0,0).
TEST(MosaicTest, BlocksTakeTheirTopLeftPixel) {
  std::mt19937 rng(8);
  const Surface source = RandomSurface(rng, 13, 11);
  for (const int block : {1, 2, 3, 5, 13, 40}) {
    Surface blend(13, 11);
    Mosaic(source, blend, block);
    for (int y = 0; y < 11; ++y) {
      for (int x = 0; x < 13; ++x) {
        const uint8_t* got = blend.Row(y) + x * 3;
        const uint8_t* corner = source.Row(y / block * block) + (x / block * block) * 3;
        ASSERT_TRUE(std::equal(got, got + 3, corner)) << "block " << block << " at " << x << "," << y;
      }
    }
  }
}

TEST(MosaicTest, BlockBelowOneLeavesTheSurface) {
  std::mt19937 rng(9);
  const Surface source = RandomSurface(rng, 4, 4);
  Surface blend = Filled(4, 4, 9);
  // Block sizes of 0 and -3 leave the destination exactly as it was.
  Mosaic(source, blend, 0);
  Mosaic(source, blend, -3);
  EXPECT_EQ(blend.pixels, Filled(4, 4, 9).pixels);
}

}  // namespace
}  // namespace tallow
