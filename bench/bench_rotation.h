// Times several parts of one benchmark in the same iterations, so that their
// figures share one machine state and can be compared as ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace tallow::bench {

/// One timed part and the seconds it has taken so far.
struct Timed {
  std::function<void()> run;
  double seconds = 0;
};

/// Runs every part once per iteration, rotating their order so that none
/// always runs on the caches another left; the iteration time reported to
/// the framework is part `reported`'s.
inline void RunRotated(benchmark::State& state, std::vector<Timed>& parts, size_t reported) {
  using Clock = std::chrono::steady_clock;
  size_t turn = 0;
  for (auto _ : state) {
    double reported_seconds = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
      const size_t i = (turn + k) % parts.size();
      const auto t0 = Clock::now();
      parts[i].run();
      benchmark::ClobberMemory();
      const double s = std::chrono::duration<double>(Clock::now() - t0).count();
      parts[i].seconds += s;
      if (i == reported) reported_seconds = s;
    }
    ++turn;
    state.SetIterationTime(reported_seconds);
  }
}

}  // namespace tallow::bench
