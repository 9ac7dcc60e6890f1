// Decoder throughput of packed pictures and WADY sounds, each reported as a
// ratio to a memcpy of its output size measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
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

// The baseline of the ratios: memcpy of `bytes` bytes, each iteration.
void MemcpyLoop(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> from(bytes, 1);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_MemcpyPicture(benchmark::State& state) { MemcpyLoop(state, size_t{kScreenWidth} * kScreenHeight * 3); }
BENCHMARK(BM_MemcpyPicture);

// CPU time of this thread: a busy machine that takes the core away between
// two clock reads does not count against the code between them.
double ThreadNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Each iteration times one memcpy of the picture's size (the second of two,
// so it runs from a warm cache as a memcpy at its best would) and one decode,
// both in thread CPU time; x_memcpy is the ratio of their medians, so a share
// of the machine lost to other work shifts both sides alike.
void BM_DecodePackedPicture(benchmark::State& state) {
  const Surface picture = MakePicture(static_cast<Picture>(state.range(0)));
  const std::vector<uint8_t> entry = EncodePackedPicture(picture);
  const size_t bytes = picture.pixels.size();
  std::vector<uint8_t> from(bytes, 1);
  std::vector<uint8_t> to(bytes);
  std::vector<double> copy_ns;
  std::vector<double> decode_ns;
  Surface out;
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
    const double t0 = ThreadNanoseconds();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const double t1 = ThreadNanoseconds();
    DecodePackedPicture(entry, out, nullptr);
    benchmark::DoNotOptimize(out.pixels.data());
    const double t2 = ThreadNanoseconds();
    copy_ns.push_back(t1 - t0);
    decode_ns.push_back(t2 - t1);
    state.SetIterationTime((t2 - t1) * 1e-9);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["x_memcpy"] = Median(decode_ns) / Median(copy_ns);
  state.counters["entry_bytes"] = static_cast<double>(entry.size());
  state.counters["entry_pct"] = 100.0 * static_cast<double>(entry.size()) / static_cast<double>(bytes);
  state.counters["run_length"] = (entry[2] & kPackedRunLengthFlag) ? 1 : 0;
  state.counters["delta"] = (entry[2] & kPackedDeltaFlag) ? 1 : 0;
  if (out.pixels != picture.pixels) state.SkipWithError("decoded picture differs");
}
BENCHMARK(BM_DecodePackedPicture)->UseManualTime()->ArgName("picture")->Arg(kMixed)->Arg(kSoftGradient)->Arg(kFlatPanels);

// Five seconds of an effect-like sound at 22,050 frames a second, stereo
// (channels 2) or mono.
std::vector<int16_t> MakeSound(int channels = 2) {
  std::vector<int16_t> s;
  uint32_t state = 7;
  for (int f = 0; f < 5 * 22050; ++f) {
    const double envelope = std::exp(-f / 30000.0);
    for (int c = 0; c < channels; ++c) {
      const double tone = 9000 * std::sin(f * 0.031 + c) + 3000 * std::sin(f * 0.17);
      const int grain = static_cast<int>(NextRandom(state) % 401) - 200;
      s.push_back(static_cast<int16_t>(envelope * tone + grain));
    }
  }
  return s;
}

// The memcpy every WADY ratio is read against, timed as a benchmark too, so
// that CPU-time ratios can be read from one run on a busy machine.
void BM_MemcpyWadySound(benchmark::State& state) {
  MemcpyLoop(state, MakeSound(static_cast<int>(state.range(0))).size() * 2);
}
BENCHMARK(BM_MemcpyWadySound)->ArgName("channels")->Arg(1)->Arg(2);

// The block decoder alone, each channel into a buffer the caller keeps.
void BM_DecodeWadyBlocks(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const std::vector<int16_t> sound = MakeSound(channels);
  const WadyEncoded encoded = EncodeWadyBlockSound(sound, channels, 22050);
  const auto data = std::span(encoded.entry).subspan(kWadyHeaderSize);
  std::vector<int16_t> pcm(sound.size());
  bool ok = true;
  TimeAgainstMemcpy(state, sound.size() * 2, [&] {
    if (channels == 1) {
      ok &= DecodeWadyBlocks(data, pcm, 1, nullptr);
    } else {
      // L, the left block from 4 to 8 + L, the right block after it.
      const size_t l = size_t{data[0]} | (size_t{data[1]} << 8) | (size_t{data[2]} << 16) | (size_t{data[3]} << 24);
      ok &= DecodeWadyBlocks(data.subspan(4, l + 4), pcm, 2, nullptr);
      ok &= DecodeWadyBlocks(data.subspan(l + 8), std::span(pcm).subspan(1), 2, nullptr);
    }
    benchmark::DoNotOptimize(pcm.data());
  });
  state.counters["entry_pct"] = 100.0 * encoded.entry.size() / (sound.size() * 2.0);
  if (!ok || pcm != encoded.reconstruction) state.SkipWithError("decoded sound differs");
}
BENCHMARK(BM_DecodeWadyBlocks)->ArgName("channels")->Arg(1)->Arg(2);

// The whole one-shot path: header, measuring both blocks, sizing the output.
void BM_DecodeWadyBlockSound(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const std::vector<int16_t> sound = MakeSound(channels);
  const WadyEncoded encoded = EncodeWadyBlockSound(sound, channels, 22050);
  std::vector<int16_t> pcm;
  TimeAgainstMemcpy(state, sound.size() * 2, [&] {
    DecodeWadyBlockSound(encoded.entry, pcm, nullptr);
    benchmark::DoNotOptimize(pcm.data());
  });
  if (pcm != encoded.reconstruction) state.SkipWithError("decoded sound differs");
}
BENCHMARK(BM_DecodeWadyBlockSound)->ArgName("channels")->Arg(1)->Arg(2);

void BM_DecodeWadyBytes(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const std::vector<int16_t> sound = MakeSound(channels);
  const WadyEncoded encoded = EncodeWadyByteSound(sound, channels, 22050);
  const auto coded = std::span(encoded.entry).subspan(kWadyHeaderSize);
  // The stream's way: into a buffer it keeps, predictors carried along.
  std::vector<int16_t> pcm(sound.size());
  TimeAgainstMemcpy(state, sound.size() * 2, [&] {
    WadyPredictors predictors;
    DecodeWadyBytes(coded, pcm, encoded.entry[5], predictors, channels, sound.size() / channels, false);
    benchmark::DoNotOptimize(pcm.data());
  });
  if (pcm != encoded.reconstruction) state.SkipWithError("decoded sound differs");
}
BENCHMARK(BM_DecodeWadyBytes)->ArgName("channels")->Arg(1)->Arg(2);

}  // namespace
}  // namespace tallow

BENCHMARK_MAIN();
