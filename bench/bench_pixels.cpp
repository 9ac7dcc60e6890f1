// Full-frame pixel operations on 800 x 600 against memcpy of the same number
// of bytes read and written, and the glyph-sized mask blend row.
//
// Each ratio benchmark times, in every iteration, a memcpy of
// (bytes read + bytes written) / 2 bytes, the operation, and its plain byte
// loop; `ratio` is operation / memcpy (the target is 3 or less) and `speedup`
// is plain loop / operation.
#include <benchmark/benchmark.h>

#include "bench/bench_rotation.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <span>
#include <vector>

#include "graphics/pixel_frames.h"
#include "graphics/pixel_rows.h"
#include "graphics/pixel_rows_reference.h"
#include "graphics/surface.h"

namespace {

using tallow::Surface;

Surface RandomFrame(std::mt19937& rng) {
  Surface s(tallow::kScreenWidth, tallow::kScreenHeight);
  std::uniform_int_distribution<int> byte(0, 255);
  for (uint8_t& b : s.pixels) b = static_cast<uint8_t>(byte(rng));
  return s;
}

struct Frames {
  Surface a, b, mask, d;
  Frames() {
    std::mt19937 rng(1);
    a = RandomFrame(rng);
    b = RandomFrame(rng);
    mask = RandomFrame(rng);
    d = RandomFrame(rng);
  }
  size_t Bytes() const { return a.pixels.size(); }
};

Frames& TheFrames() {
  static Frames frames;
  return frames;
}

using tallow::bench::RunRotated;
using tallow::bench::Timed;

void RatioBenchmark(benchmark::State& state, double frames_moved, const std::function<void(Frames&)>& op,
                    const std::function<void(Frames&)>& plain) {
  Frames& f = TheFrames();
  const size_t copy_bytes = static_cast<size_t>(frames_moved * static_cast<double>(f.Bytes()));
  std::vector<uint8_t> from(copy_bytes, 1), to(copy_bytes, 2);
  std::vector<Timed> parts = {{[&] { std::memcpy(to.data(), from.data(), copy_bytes); }},
                              {[&] { op(f); }},
                              {[&] { plain(f); }}};
  RunRotated(state, parts, 1);
  const double n = static_cast<double>(state.iterations());
  const double copy_s = parts[0].seconds, op_s = parts[1].seconds, plain_s = parts[2].seconds;
  state.counters["memcpy_us"] = copy_s * 1e6 / n;
  state.counters["op_us"] = op_s * 1e6 / n;
  state.counters["plain_us"] = plain_s * 1e6 / n;
  state.counters["ratio"] = copy_s > 0 ? op_s / copy_s : 0;
  state.counters["speedup"] = op_s > 0 ? plain_s / op_s : 0;
}

std::span<uint8_t> All(Surface& s) { return s.pixels; }

// Reads A and B, writes D: 3 frames moved, memcpy of 1.5 frames.
void BM_CrossfadeFrame(benchmark::State& state) {
  RatioBenchmark(
      state, 1.5, [](Frames& f) { tallow::CrossfadeFrame(f.a, f.b, f.d, 97); },
      [](Frames& f) { tallow::reference::CrossfadeBytes(All(f.a), All(f.b), All(f.d), 97); });
}
BENCHMARK(BM_CrossfadeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Reads A, B and the mask, writes D: 4 frames moved, memcpy of 2 frames.
void BM_MaskBlendFrame(benchmark::State& state) {
  RatioBenchmark(
      state, 2.0, [](Frames& f) { tallow::MaskBlendFrame(f.a, f.b, f.mask, f.d); },
      [](Frames& f) { tallow::reference::MaskBlendPlainBytes(All(f.a), All(f.b), All(f.d), All(f.mask)); });
}
BENCHMARK(BM_MaskBlendFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Reads A, writes D: 2 frames moved, memcpy of 1 frame.
void BM_ScaleFrame(benchmark::State& state) {
  RatioBenchmark(
      state, 1.0, [](Frames& f) { tallow::ScaleFrame(f.a, f.d, 40); },
      [](Frames& f) { tallow::reference::ScaleBytes(All(f.a), All(f.d), 40); });
}
BENCHMARK(BM_ScaleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Reads A and B, writes D: 3 frames moved, memcpy of 1.5 frames.
void BM_AddFrames(benchmark::State& state) {
  RatioBenchmark(
      state, 1.5, [](Frames& f) { tallow::AddFrames(f.a, f.b, f.d); },
      [](Frames& f) { tallow::reference::AddBytes(All(f.a), All(f.b), All(f.d)); });
}
BENCHMARK(BM_AddFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One glyph as text drawing blends it: 36 rows of 32 pixels (96 bytes), a
// shadow pass and a colour pass, with a coverage that leaves a third of the
// groups empty. Counters per row; `ratio` against a 96-byte memcpy per row.
struct Glyph {
  std::vector<uint8_t> surface, colour, coverage;
  Glyph() : surface(36 * 96), colour(96, 255), coverage(36 * 96) {
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint8_t& b : surface) b = static_cast<uint8_t>(byte(rng));
    for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = (i / 8) % 3 == 0 ? 0 : static_cast<uint8_t>(byte(rng));
  }
};

void DrawGlyphRows(Glyph& g) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int r = 0; r < 36; ++r) {
      std::span<uint8_t> row(g.surface.data() + r * 96, 96);
      tallow::MaskBlendRow(row, g.colour, row, std::span<const uint8_t>(g.coverage).subspan(r * 96, 96), 12);
    }
  }
}

void DrawGlyphRowsPlain(Glyph& g) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int r = 0; r < 36; ++r) {
      std::span<uint8_t> row(g.surface.data() + r * 96, 96);
      tallow::reference::MaskBlendBytes(row, g.colour, row, std::span<const uint8_t>(g.coverage).subspan(r * 96, 96));
    }
  }
}

void BM_MaskBlendRowGlyph(benchmark::State& state) {
  Glyph g;
  std::vector<uint8_t> from(36 * 96 * 2, 1), to(36 * 96 * 2, 2);
  std::vector<Timed> parts = {
      {[&] {
         for (int row = 0; row < 72; ++row) std::memcpy(to.data() + row * 96, from.data() + row * 96, 96);
       }},
      {[&] { DrawGlyphRows(g); }},
      {[&] { DrawGlyphRowsPlain(g); }}};
  RunRotated(state, parts, 1);
  const double rows = 72.0 * static_cast<double>(state.iterations());
  const double copy_s = parts[0].seconds, op_s = parts[1].seconds, plain_s = parts[2].seconds;
  state.counters["row_ns"] = op_s * 1e9 / rows;
  state.counters["plain_row_ns"] = plain_s * 1e9 / rows;
  state.counters["memcpy_row_ns"] = copy_s * 1e9 / rows;
  state.counters["ratio"] = copy_s > 0 ? op_s / copy_s : 0;
  state.counters["speedup"] = op_s > 0 ? plain_s / op_s : 0;
}
BENCHMARK(BM_MaskBlendRowGlyph)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
