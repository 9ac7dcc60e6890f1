// The row blends: the zero-group rule, the weight pair, the group counts and
// the byte-for-byte agreement of the vector code with the plain loops.
#include "graphics/pixel_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "graphics/pixel_rows_reference.h"
#include "pixel_test_support.h"

namespace tallow {
namespace {

using test::Bytes;

// One row case: A, B and the mask go in as two groups of 8 bytes each, and afterwards the
// destination must equal expected.
struct MaskRowCase {
  const char* name;
  Bytes a, b, mask;
  Bytes expected;
};

// In a group with any nonzero mask byte, each byte becomes (a*(255-m) + b*m) >> 8. The full-mask
// cases show it: 255*255 >> 8 = 254 over white, and any a over black gives 0.
TEST(MaskBlendRowTest, ZeroGroupRuleAndFormula) {
  const Bytes grey(16, 200), white(16, 255);
  Bytes half_mask(16, 0);
  half_mask[9] = 128;  // the second group is touched by one byte
  Bytes half_expected(grey);
  // 200*255 = 51000, and 51000 >> 8 = 199, so blending with m = 0 gives a different result from
  // copying A.
  for (int i = 8; i < 16; ++i) half_expected[i] = (200 * 255) >> 8;  // untouched bytes lose one step
  // 25400 + 32640 = 58040, and shifting that down by 8 gives 226.
  half_expected[9] = (200 * 127 + 255 * 128) >> 8;
  const MaskRowCase cases[] = {
      {"all-zero mask keeps A bit for bit", grey, white, Bytes(16, 0), grey},
      {"full mask over white gives 254", grey, white, Bytes(16, 255), Bytes(16, 254)},
      {"full mask over black gives black", grey, Bytes(16, 0), Bytes(16, 255), Bytes(16, 0)},
      {"a touched group blends all its bytes, an empty one copies", grey, white, half_mask, half_expected},
  };
  for (const MaskRowCase& c : cases) {
    // The destination starts as all 7s, so any byte the blend skipped would show 7 instead of a
    // value taken from A.
    Bytes d(16, 7);
    MaskBlendRow(c.a, c.b, d, c.mask, 2);
    EXPECT_EQ(d, c.expected) << c.name;
  }
}

// If every mask byte is zero and the formula still ran, each nonzero byte x would become x - 1. An
// unchanged row therefore shows that all 12 groups took the copy path, even when A and the
// destination are the same buffer.
TEST(MaskBlendRowTest, InPlaceZeroMaskLeavesDestinationUnchanged) {
  std::mt19937 rng(1);
  Bytes d = test::RandomBytes(rng, 96);
  const Bytes before = d, colour(96, 255), mask(96, 0);
  MaskBlendRow(d, colour, d, mask, 12);
  EXPECT_EQ(d, before);
}

// The number of bytes blended is bounded by the group count and by the whole 8-byte groups the
// spans hold. For example, 5 groups into a 21-byte destination blend 16 bytes.
TEST(MaskBlendRowTest, GroupCountIsClampedToTheSpans) {
  const Bytes a(40, 10), b(40, 250), mask(40, 255);
  struct Case {
    const char* name;
    int groups;
    size_t d_span;
    size_t blended;  // bytes expected to change
  } cases[] = {
      {"negative count blends nothing", -3, 40, 0},
      {"zero count blends nothing", 0, 40, 0},
      {"two groups", 2, 40, 16},
      {"more groups than the rows hold", 1000, 40, 40},
      {"a short destination stops at its last whole group", 5, 21, 16},
  };
  for (const Case& c : cases) {
    Bytes d(48, 1);  // 8 guard bytes past the spans
    // Only the first d_span bytes are passed in. The rest of the 48 bytes are guards and must stay
    // at 1.
    MaskBlendRow(a, b, std::span<uint8_t>(d).first(c.d_span), mask, c.groups);
    // With a mask of 255 this is 63750 >> 8 = 249.
    const uint8_t blended_value = (10 * 0 + 250 * 255) >> 8;
    for (size_t i = 0; i < d.size(); ++i) {
      EXPECT_EQ(d[i], i < c.blended ? blended_value : 1) << c.name << " byte " << i;
    }
  }
}

// Crossfade works on 3-byte pixels in whole 8-byte groups. 10 pixels are 30 bytes, so 3 groups (24
// bytes) are blended and the last 6 bytes keep their 9. Each blended byte is (b*w + a*(256-w)) >>
// 8; for example, 255*64 >> 8 = 63.
TEST(CrossfadeRowTest, SharedPairWeighsBAndLeavesTheTail) {
  const Bytes a(30, 0), b(30, 255);
  struct Case {
    const char* name;
    int w;
    int pixels;
    uint8_t expected;
    size_t blended;
  } cases[] = {
      {"w 256 gives B", 256, 10, 255, 24},
      {"w 0 gives A", 0, 10, 0, 24},
      {"w 128 halves", 128, 10, 127, 24},
      {"10 pixels blend 3 groups and leave 2 pixels", 64, 10, 63, 24},
      {"2 pixels make no whole group", 256, 2, 0, 0},
      {"weights above 256 clamp", 999, 8, 255, 24},
  };
  for (const Case& c : cases) {
    Bytes d(30, 9);
    BlendWeights pair;
    CrossfadeRowPixels(pair, a, b, d, c.w, c.pixels);
    // The pair stores the weight after clamping it to 0..256, so 999 is kept as 256.
    EXPECT_EQ(pair.w, std::clamp(c.w, 0, 256)) << c.name;
    for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i], i < c.blended ? c.expected : 9) << c.name << " " << i;
  }
}

// CrossfadeRow blends with whatever weight SetBlendWeights last stored. CrossfadeRowW stores its
// own weight in the pair first and then blends.
TEST(CrossfadeRowTest, RowUsesThePairLastSet) {
  const Bytes a(16, 100), b(16, 200);
  BlendWeights pair;
  SetBlendWeights(pair, 64);
  Bytes d(16);
  CrossfadeRow(pair, a, b, d, 2);
  // 12800 + 19200 = 32000, and shifting that down by 8 gives 125.
  EXPECT_EQ(d, Bytes(16, (200 * 64 + 100 * 192) >> 8));
  CrossfadeRowW(pair, a, b, d, 192, 2);
  EXPECT_EQ(pair.w, 192);
  // 38400 + 6400 = 44800, and 44800 >> 8 = 175.
  EXPECT_EQ(d, Bytes(16, (200 * 192 + 100 * 64) >> 8));
}

// Every vectorised byte run against its plain loop, on random lengths and
// offsets (so loads are unaligned and tails of every length occur), random
// weights and masks, separate and in-place destinations.
using ByteRun = std::function<void(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> d,
                               std::span<const uint8_t> mask, int weight)>;

// Pairs each kernel under test with its plain loop. Both sides take one shared argument list and
// ignore the inputs they do not use.
struct KernelPair {
  const char* name;
  ByteRun vector;
  ByteRun plain;
};

TEST(PixelRowsTest, VectorRunsMatchThePlainLoops) {
  const KernelPair kernels[] = {
      {"MaskBlendBytes", [](auto a, auto b, auto d, auto m, int) { MaskBlendBytes(a, b, d, m); },
       [](auto a, auto b, auto d, auto m, int) { reference::MaskBlendBytes(a, b, d, m); }},
      {"MaskBlendPlainBytes", [](auto a, auto b, auto d, auto m, int) { MaskBlendPlainBytes(a, b, d, m); },
       [](auto a, auto b, auto d, auto m, int) { reference::MaskBlendPlainBytes(a, b, d, m); }},
      {"CrossfadeBytes", [](auto a, auto b, auto d, auto, int w) { CrossfadeBytes(a, b, d, w); },
       [](auto a, auto b, auto d, auto, int w) { reference::CrossfadeBytes(a, b, d, w); }},
      {"ScaleBytes", [](auto a, auto, auto d, auto, int w) { ScaleBytes(a, d, w); },
       [](auto a, auto, auto d, auto, int w) { reference::ScaleBytes(a, d, w); }},
      {"AddBytes", [](auto a, auto b, auto d, auto, int) { AddBytes(a, b, d); },
       [](auto a, auto b, auto d, auto, int) { reference::AddBytes(a, b, d); }},
      {"AddConstantBytes", [](auto a, auto, auto d, auto, int c) { AddConstantBytes(a, d, c); },
       [](auto a, auto, auto d, auto, int c) { reference::AddConstantBytes(a, d, c); }},
      {"SubConstantBytes", [](auto a, auto, auto d, auto, int c) { SubConstantBytes(a, d, c); },
       [](auto a, auto, auto d, auto, int c) { reference::SubConstantBytes(a, d, c); }},
  };
  // The output either goes to a buffer of its own or over one of the inputs, so that reads and
  // writes alias.
  enum class Target { Separate, IntoA, IntoB, IntoMask };
  std::mt19937 rng(20240517);
  // Weights from -8 to 264 reach past 0..256 at both ends, so how the kernels treat out-of-range
  // weights is compared as well.
  std::uniform_int_distribution<int> short_len(0, 70), long_len(0, 2600), offset(0, 15), weight(-8, 264);
  std::uniform_int_distribution<int> target(0, 3);
  for (const KernelPair& k : kernels) {
    for (int trial = 0; trial < 400; ++trial) {
      // One trial in four uses a length up to 2600 so that long vector stretches run. The rest
      // stay short, down to 0, to exercise the tails.
      const size_t n = static_cast<size_t>(trial % 4 == 0 ? long_len(rng) : short_len(rng));
      const size_t off = static_cast<size_t>(offset(rng));
      const int w = trial < 4 ? trial * 85 + 1 : weight(rng);  // 1, 86, 171, 256, then random, some outside
      const Bytes a = test::RandomBytes(rng, n + off), b = test::RandomBytes(rng, n + off);
      const Bytes mask = test::RandomMask(rng, n + off);
      // d0 is 8 bytes longer than the inputs, so a write past the window into the separate buffer
      // changes bytes that get compared.
      const Bytes d0 = test::RandomBytes(rng, n + off + 8);
      const Target t = static_cast<Target>(target(rng));
      Bytes got[2];
      const ByteRun* runs[2] = {&k.vector, &k.plain};
      for (int which = 0; which < 2; ++which) {
        // Each run starts from fresh copies of the same inputs, because an in-place run overwrites
        // one of them.
        Bytes ba = a, bb = b, bm = mask, d = d0;
        auto span_of = [off, n](Bytes& v) { return std::span<uint8_t>(v).subspan(off, n); };
        std::span<uint8_t> dest = t == Target::IntoA   ? span_of(ba)
                                  : t == Target::IntoB ? span_of(bb)
                                  : t == Target::IntoMask ? span_of(bm)
                                                          : span_of(d);
        (*runs[which])(span_of(ba), span_of(bb), dest, span_of(bm), w);
        // The whole buffer is kept, not just the window, so bytes before the offset and past the
        // end are compared too.
        got[which] = t == Target::IntoA ? ba : t == Target::IntoB ? bb : t == Target::IntoMask ? bm : d;
        // When the output went over an input, the separate buffer was never passed in, so it must
        // come back exactly as it was.
        if (t != Target::Separate) {
          EXPECT_EQ(d, d0);  // nothing written elsewhere
        }
      }
      // ASSERT ends the whole test at the first mismatch, so one failing kernel does not flood the
      // log with further failures.
      ASSERT_EQ(got[0], got[1]) << k.name << " n=" << n << " offset=" << off << " w=" << w
                                << " target=" << static_cast<int>(t);
    }
  }
}

}  // namespace
}  // namespace tallow
