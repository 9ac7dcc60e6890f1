// Message text cost: one cached glyph selected and drawn (SelectGlyph +
// DrawGlyph) against the bare blends it is made of (two MaskBlendRow passes
// of 36 rows) timed in the same iterations, and the cache pre-fill after a
// font change.
//
// `ratio` is glyph / bare blends (the target is 1.5 or less). The pre-fill
// reports its time per call and per rasterised code.
#include <benchmark/benchmark.h>

#include "bench/bench_rotation.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/pixel_rows.h"
#include "graphics/surface.h"
#include "platform/glyph_service.h"
#include "platform/glyph_service_source.h"
#include "resources/game_definition.h"
#include "resources/settings.h"
#include "script/interpreter.h"
#include "script/variables.h"
#include "text/glyph_renderer.h"

namespace {

using tallow::Surface;

// The engine's message text set-up on the real font.
struct Text {
  tallow::GlyphService service;
  tallow::GlyphServiceSource source{service};
  tallow::Settings settings;
  tallow::LayoutParams layout;
  tallow::Variables vars;
  tallow::InterpreterState interpreter;
  tallow::GlyphRenderer glyphs{source, settings, layout, vars, interpreter};
  Surface screen;

  Text() {
    settings.FontName = "MS Gothic";
    settings.FONTSIZE = 22;
    layout[tallow::TX_PITCH_X] = 13;
    glyphs.CreateGlyphRenderer(Surface{});
    std::mt19937 rng(4);
    screen = Surface(tallow::kScreenWidth, tallow::kScreenHeight);
    for (uint8_t& b : screen.pixels) b = static_cast<uint8_t>(rng());
  }
};

Text& TheText() {
  static Text text;
  return text;
}

using tallow::bench::RunRotated;
using tallow::bench::Timed;

// The baseline: the two passes of 36 rows x 32 pixels into the same screen
// area, with the glyph's own coverage planes as masks.
void BareBlends(Text& t, int x, int y) {
  const tallow::GlyphPlanes& planes = t.glyphs.planes();
  static const std::vector<uint8_t> black(96, 0), white(96, 255);
  for (int r = 0; r < 36; ++r) {
    std::span<uint8_t> row(t.screen.Row(y + r) + (x + 1) * 3, 96);
    tallow::MaskBlendRow(row, black, row, std::span<const uint8_t>(planes.shadow).subspan(r * 96, 96), 12);
  }
  for (int r = 0; r < 36; ++r) {
    std::span<uint8_t> row(t.screen.Row(y + r) + x * 3, 96);
    tallow::MaskBlendRow(row, white, row, std::span<const uint8_t>(planes.glyph).subspan(r * 96, 96), 12);
  }
}

void GlyphBenchmark(benchmark::State& state, std::string_view character) {
  Text& t = TheText();
  if (t.glyphs.CachedGlyphCount() <= 1) {
    state.SkipWithError("no Japanese face installed");
    return;
  }
  t.glyphs.SetTextColour(8);
  t.glyphs.SelectGlyph(character);  // cached from here on
  const int count = t.glyphs.CachedGlyphCount();
  std::vector<Timed> parts = {{[&] { BareBlends(t, 200, 300); }},
                              {[&] {
                                 t.glyphs.SelectGlyph(character);
                                 t.glyphs.DrawGlyph(t.screen, 200, 300);
                               }}};
  RunRotated(state, parts, 1);
  if (t.glyphs.CachedGlyphCount() != count) state.SkipWithError("the glyph was not taken from the cache");
  const double n = static_cast<double>(state.iterations());
  state.counters["glyph_ns"] = parts[1].seconds * 1e9 / n;
  state.counters["blends_ns"] = parts[0].seconds * 1e9 / n;
  state.counters["ratio"] = parts[0].seconds > 0 ? parts[1].seconds / parts[0].seconds : 0;
}

// あ: near the front of the cache.
void BM_CachedGlyphHiragana(benchmark::State& state) { GlyphBenchmark(state, "\x82\xA0"); }
BENCHMARK(BM_CachedGlyphHiragana)->UseManualTime()->Unit(benchmark::kNanosecond);

// 日: the last pre-filled kanji, found after a search of ~190 entries.
void BM_CachedGlyphKanji(benchmark::State& state) { GlyphBenchmark(state, "\x93\xFA"); }
BENCHMARK(BM_CachedGlyphKanji)->UseManualTime()->Unit(benchmark::kNanosecond);

void BM_PrepareGlyphCache(benchmark::State& state) {
  Text& t = TheText();
  for (auto _ : state) {
    t.glyphs.PrepareGlyphCache();
    benchmark::DoNotOptimize(t.glyphs.CachedGlyphCount());
  }
  state.counters["cached"] = t.glyphs.CachedGlyphCount();
  state.counters["s_per_code"] = benchmark::Counter(195.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrepareGlyphCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
