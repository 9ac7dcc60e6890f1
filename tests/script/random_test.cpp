// The script random generator: reproducible, bounded and evenly spread.
#include "script/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace tallow {
namespace {

// Equal seeds must give equal draws, and reseeding two generators alike brings them back into
// step; more than 90 of 100 draws must differ between seeds 42 and 43.
TEST(ScriptRandomTest, SameSeedSameSequenceDifferentSeedDifferentSequence) {
  ScriptRandom a(42), b(42), c(43);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    uint32_t value = a.Next();
    EXPECT_EQ(value, b.Next());
    differences += value != c.Next();
  }
  EXPECT_GT(differences, 90);

  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.Next(), b.Next());
}

// Every bound from 1 up to the largest int32_t keeps draws within [0, n); a bound of 0 or less,
// down to the smallest int32_t, returns 0.
TEST(ScriptRandomTest, BelowStaysInRangeAndGivesZeroForNoBound) {
  ScriptRandom random(1);
  for (int32_t n : {1, 2, 3, 10, 1000, 999999, std::numeric_limits<int32_t>::max()}) {
    for (int i = 0; i < 2000; ++i) {
      int32_t value = random.Below(n);
      ASSERT_GE(value, 0) << n;
      ASSERT_LT(value, n) << n;
    }
  }
  for (int32_t n : {0, -1, -5, std::numeric_limits<int32_t>::min()}) EXPECT_EQ(random.Below(n), 0) << n;
}

TEST(ScriptRandomTest, BelowIsEvenlySpread) {
  ScriptRandom random(12345);
  constexpr int kDraws = 100000;
  std::array<int, 10> counts{};
  for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(random.Below(10))];
  // Chi-square with 9 degrees of freedom; 27.9 is the 0.1 % tail.
  double chi_square = 0;
  for (int count : counts) {
    // Each of the 10 buckets expects 10000 of the 100000 draws; a bucket holding 10300 adds 300
    // squared over 10000, which is 9.
    double delta = count - kDraws / 10.0;
    chi_square += delta * delta / (kDraws / 10.0);
  }
  EXPECT_LT(chi_square, 27.9);
}

}  // namespace
}  // namespace tallow
