// Glyph rasterising cost: one uncached kanji, and the 195 codes the message
// text pre-renders at start-up and after a font change, each against the
// cost of taking the same cells from a glyph cache.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/glyph_service.h"

namespace {

using tallow::GlyphService;
using tallow::GlyphStyle;

constexpr uint32_t kKan = 0x8ABF;  // 漢
constexpr size_t kCellBytes = 32 * 72;

// The pre-rendered codes in the order the glyph cache is filled.
std::vector<uint32_t> CommonCodes() {
  std::vector<uint32_t> codes{0x9B95};
  for (uint32_t c = 0x829F; c <= 0x82F1; ++c) codes.push_back(c);
  for (uint32_t c = 0x8340; c <= 0x8396; ++c) codes.push_back(c);
  for (uint32_t c = 0x824F; c <= 0x8258; ++c) codes.push_back(c);
  for (uint32_t c : {0x8140, 0x8175, 0x8176, 0x8169, 0x816A, 0x8163, 0x8142, 0x8141, 0x8145, 0x8149,
                     0x8148, 0x93FA, 0x8177, 0x8178}) {
    codes.push_back(c);
  }
  return codes;
}

GlyphStyle MessageStyle() { return {"MS Gothic", tallow::FontSize::Points(22), false, true}; }

// The baseline: a cache hit, a linear search of the codes and a cell copy.
struct CellCache {
  std::vector<uint32_t> codes = CommonCodes();
  std::vector<std::array<uint8_t, kCellBytes>> cells =
      std::vector<std::array<uint8_t, kCellBytes>>(codes.size());
  std::array<uint8_t, kCellBytes> working{};

  void Take(uint32_t code) {
    for (size_t i = 0; i < codes.size(); ++i) {
      if (codes[i] != code) continue;
      std::memcpy(working.data(), cells[i].data(), kCellBytes);
      benchmark::DoNotOptimize(working.data());
      return;
    }
  }
};

size_t RenderAll(GlyphService& service, const std::vector<uint32_t>& codes, const GlyphStyle& style) {
  size_t bytes = 0;
  for (uint32_t code : codes) bytes += service.RenderGlyph(code, style).ByteSize();
  return bytes;
}

void BM_CacheHitKanji(benchmark::State& state) {
  CellCache cache;
  cache.codes.back() = kKan;  // the last entry: the longest search
  for (auto _ : state) cache.Take(kKan);
}
BENCHMARK(BM_CacheHitKanji);

void BM_RenderKanjiUncached(benchmark::State& state) {
  GlyphService service;
  const GlyphStyle style = MessageStyle();
  service.RenderGlyph(kKan, style);  // face lookup out of the loop
  for (auto _ : state) benchmark::DoNotOptimize(service.RenderGlyph(kKan, style).ByteSize());
}
BENCHMARK(BM_RenderKanjiUncached)->Unit(benchmark::kMicrosecond);

void BM_RenderKanjiUncachedBold(benchmark::State& state) {
  GlyphService service;
  GlyphStyle style = MessageStyle();
  style.bold = true;
  service.RenderGlyph(kKan, style);
  for (auto _ : state) benchmark::DoNotOptimize(service.RenderGlyph(kKan, style).ByteSize());
}
BENCHMARK(BM_RenderKanjiUncachedBold)->Unit(benchmark::kMicrosecond);

void BM_Render195Common(benchmark::State& state) {
  GlyphService service;
  const GlyphStyle style = MessageStyle();
  const std::vector<uint32_t> codes = CommonCodes();
  service.RenderGlyph(kKan, style);
  for (auto _ : state) benchmark::DoNotOptimize(RenderAll(service, codes, style));
  state.counters["codes"] = static_cast<double>(codes.size());
}
BENCHMARK(BM_Render195Common)->Unit(benchmark::kMillisecond);

// A fresh service: fontconfig's configuration, the face file and the 195 codes,
// what the first start-up fill costs.
void BM_FirstFill195(benchmark::State& state) {
  const std::vector<uint32_t> codes = CommonCodes();
  for (auto _ : state) {
    GlyphService service;
    benchmark::DoNotOptimize(RenderAll(service, codes, MessageStyle()));
  }
}
BENCHMARK(BM_FirstFill195)->Unit(benchmark::kMillisecond)->Iterations(10);

// Rasterising against cache hits in the same iterations, as ratios.
void BM_RasterOverCacheRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  GlyphService service;
  const GlyphStyle style = MessageStyle();
  CellCache cache;
  const std::vector<uint32_t>& codes = cache.codes;
  service.RenderGlyph(kKan, style);
  double cache_seconds = 0, kanji_seconds = 0, fill_seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (uint32_t code : codes) cache.Take(code);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(RenderAll(service, codes, style));
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(service.RenderGlyph(kKan, style).ByteSize());
    const auto t3 = Clock::now();
    cache_seconds += std::chrono::duration<double>(t1 - t0).count();
    fill_seconds += std::chrono::duration<double>(t2 - t1).count();
    kanji_seconds += std::chrono::duration<double>(t3 - t2).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  const double n = static_cast<double>(state.iterations());
  const double per_hit = cache_seconds / n / static_cast<double>(codes.size());
  state.counters["cache_hit_us"] = per_hit * 1e6;
  state.counters["kanji_us"] = kanji_seconds / n * 1e6;
  state.counters["fill195_ms"] = fill_seconds / n * 1e3;
  state.counters["kanji_over_hit"] = per_hit > 0 ? kanji_seconds / n / per_hit : 0;
  state.counters["fill_over_hits"] = cache_seconds > 0 ? fill_seconds / cache_seconds : 0;
}
BENCHMARK(BM_RasterOverCacheRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
