// PCG32 with the reference multiplier and increment.
#include "script/random.h"

namespace tallow {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;
}  // namespace

void ScriptRandom::Seed(uint32_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

uint32_t ScriptRandom::Next() {
  uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rotation = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

int32_t ScriptRandom::Below(int32_t n) {
  if (n <= 0) return 0;
  // Multiply-shift with rejection of the short last stripe: exactly uniform.
  auto bound = static_cast<uint32_t>(n);
  uint32_t threshold = (0u - bound) % bound;
  while (true) {
    uint64_t product = static_cast<uint64_t>(Next()) * bound;
    if (static_cast<uint32_t>(product) >= threshold) return static_cast<int32_t>(product >> 32);
  }
}

}  // namespace tallow
