// Decoder throughput of packed pictures and WADY sounds, each reported as a
// ratio to a memcpy of its output size measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio/wady.h"
#include "audio/wady_encoder.h"
#include "graphics/packed_picture.h"
#include "graphics/packed_picture_encoder.h"

namespace tallow {
namespace {

using Clock = std::chrono::steady_clock;

uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// 800 x 600 test pictures: what backgrounds and system pictures look like.
enum Picture { kMixed, kSoftGradient, kFlatPanels };

Surface MakePicture(Picture kind) {
  Surface s(kScreenWidth, kScreenHeight);
  uint32_t state = 42;
  for (int y = 0; y < s.height; ++y) {
    uint8_t* row = s.Row(y);
    for (int x = 0; x < s.width; ++x) {
      uint8_t* p = row + x * 3;
      const int grain = static_cast<int>(NextRandom(state) % 7) - 3;
      switch (kind) {
        case kMixed:  // a flat sky, a gradient, and a noisy ground
          if (y < 200) {
            p[0] = 230, p[1] = 180, p[2] = 120;
          } else if (y < 400) {
            p[0] = static_cast<uint8_t>(x * 255 / 800), p[1] = static_cast<uint8_t>(y), p[2] = 90;
          } else {
            const uint32_t r = NextRandom(state);
            p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(r >> 8), p[2] = static_cast<uint8_t>(r >> 16);
          }
          break;
        case kSoftGradient:  // a photograph-like smooth field with grain
          p[0] = static_cast<uint8_t>(std::clamp(x / 4 + y / 5 + grain, 0, 255));
          p[1] = static_cast<uint8_t>(std::clamp(128 + static_cast<int>(60 * std::sin(x * 0.01 + y * 0.02)) + grain, 0, 255));
          p[2] = static_cast<uint8_t>(std::clamp(200 - y / 3 + grain, 0, 255));
          break;
        case kFlatPanels:  // window frames and buttons
          p[0] = p[1] = p[2] = static_cast<uint8_t>(((x / 100) ^ (y / 75)) & 1 ? 40 : 220);
          if (x % 100 < 2 || y % 75 < 2) p[0] = 255, p[1] = 255, p[2] = 255;
          break;
      }
    }
  }
  return s;
}

// Nanoseconds one memcpy of `bytes` takes here, best of several tries.
double MemcpyNanoseconds(size_t bytes) {
  std::vector<uint8_t> from(bytes, 1);
  std::vector<uint8_t> to(bytes);
  double best = 1e300;
  for (int i = 0; i < 50; ++i) {
    const auto start = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  return best;
}

// Runs `decode` in the benchmark loop and reports its time against memcpy.
template <typename Decode>
void TimeAgainstMemcpy(benchmark::State& state, size_t output_bytes, Decode decode) {
  const double baseline = MemcpyNanoseconds(output_bytes);
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    decode();
    total += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * output_bytes));
  state.counters["x_memcpy"] = total / static_cast<double>(state.iterations()) / baseline;
}

void BM_MemcpyPicture(benchmark::State& state) {
  const size_t bytes = size_t{kScreenWidth} * kScreenHeight * 3;
  std::vector<uint8_t> from(bytes, 1);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyPicture);

void BM_DecodePackedPicture(benchmark::State& state) {
  const Surface picture = MakePicture(static_cast<Picture>(state.range(0)));
  const std::vector<uint8_t> entry = EncodePackedPicture(picture);
  Surface out;
  TimeAgainstMemcpy(state, picture.pixels.size(), [&] {
    DecodePackedPicture(entry, out, nullptr);
    benchmark::DoNotOptimize(out.pixels.data());
  });
  state.counters["entry_bytes"] = static_cast<double>(entry.size());
  state.counters["entry_pct"] = 100.0 * static_cast<double>(entry.size()) / static_cast<double>(picture.pixels.size());
  state.counters["run_length"] = (entry[2] & kPackedRunLengthFlag) ? 1 : 0;
  state.counters["delta"] = (entry[2] & kPackedDeltaFlag) ? 1 : 0;
  if (out.pixels != picture.pixels) state.SkipWithError("decoded picture differs");
}
BENCHMARK(BM_DecodePackedPicture)->ArgName("picture")->Arg(kMixed)->Arg(kSoftGradient)->Arg(kFlatPanels);

// Five seconds of a stereo effect-like sound at 22,050 frames a second.
std::vector<int16_t> MakeSound() {
  std::vector<int16_t> s;
  uint32_t state = 7;
  for (int f = 0; f < 5 * 22050; ++f) {
    const double envelope = std::exp(-f / 30000.0);
    for (int c = 0; c < 2; ++c) {
      const double tone = 9000 * std::sin(f * 0.031 + c) + 3000 * std::sin(f * 0.17);
      const int grain = static_cast<int>(NextRandom(state) % 401) - 200;
      s.push_back(static_cast<int16_t>(envelope * tone + grain));
    }
  }
  return s;
}

void BM_DecodeWadyBlocks(benchmark::State& state) {
  const std::vector<int16_t> sound = MakeSound();
  const WadyEncoded encoded = EncodeWadyBlockSound(sound, 2, 22050);
  std::vector<int16_t> pcm;
  TimeAgainstMemcpy(state, sound.size() * 2, [&] {
    DecodeWadyBlockSound(encoded.entry, pcm, nullptr);
    benchmark::DoNotOptimize(pcm.data());
  });
  state.counters["entry_pct"] = 100.0 * encoded.entry.size() / (sound.size() * 2.0);
}
BENCHMARK(BM_DecodeWadyBlocks);

void BM_DecodeWadyBytes(benchmark::State& state) {
  const std::vector<int16_t> sound = MakeSound();
  const WadyEncoded encoded = EncodeWadyByteSound(sound, 2, 22050);
  const auto coded = std::span(encoded.entry).subspan(kWadyHeaderSize);
  // The stream's way: into a buffer it keeps, predictors carried along.
  std::vector<int16_t> pcm(sound.size());
  TimeAgainstMemcpy(state, sound.size() * 2, [&] {
    WadyPredictors predictors;
    DecodeWadyBytes(coded, pcm, encoded.entry[5], predictors, 2, sound.size() / 2, false);
    benchmark::DoNotOptimize(pcm.data());
  });
}
BENCHMARK(BM_DecodeWadyBytes);

}  // namespace
}  // namespace tallow

BENCHMARK_MAIN();
