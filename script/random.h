// The random generator behind the scripts' "R" values: a small PCG32
// generator, seeded by the engine at start-up and by tests at will.
#pragma once

#include <cstdint>

namespace tallow {

/// A deterministic 32-bit generator (PCG32, XSH RR): the same seed gives the
/// same sequence on every machine.
class ScriptRandom {
 public:
  ScriptRandom() { Seed(0); }
  explicit ScriptRandom(uint32_t seed) { Seed(seed); }

  /// Restarts the sequence from `seed`; every seed is valid.
  void Seed(uint32_t seed);
  /// The next 32-bit value, uniform over 0..2^32-1.
  uint32_t Next();
  /// A uniform value in 0..n-1; 0 (without drawing) when n <= 0.
  int32_t Below(int32_t n);

 private:
  uint64_t state_ = 0;
};

}  // namespace tallow
