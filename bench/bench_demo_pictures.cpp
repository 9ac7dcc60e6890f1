// The demo game's pictures as packed pictures: decode throughput and encoded
// size, each against zlib at its best compression (gzip -9) of the same raw
// pixels, inflated and measured in the same run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "graphics/packed_picture.h"
#include "graphics/packed_picture_encoder.h"
#include "platform/png_file.h"

namespace tallow {
namespace {

using Clock = std::chrono::steady_clock;

// One PNG from the demo folder, held as its decoded pixels, its packed encoding and its level-9
// deflate of the same raw pixel bytes, all built once at load time.
struct DemoPicture {
  std::string name;
  Surface pixels;
  std::vector<uint8_t> packed;
  std::vector<uint8_t> deflated;  // compress2 at level 9
};

// compressBound gives the worst-case output size, so compress2 never runs out of room. Any zlib
// failure returns an empty vector, which then adds zero bytes to the size totals.
std::vector<uint8_t> Deflate9(std::span<const uint8_t> raw) {
  uLongf size = compressBound(raw.size());
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, raw.data(), raw.size(), 9) != Z_OK) return {};
  out.resize(size);
  return out;
}

// PNGs that fail to read are skipped without a message, so a broken file simply drops out of every
// total.
std::vector<DemoPicture> LoadDemoPictures() {
  std::vector<DemoPicture> pictures;
  const std::filesystem::path folder = std::filesystem::path(TALLOW_SOURCE_DIR) / "demo" / "pictures";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".png") continue;
    DemoPicture p;
    p.name = entry.path().stem().string();
    if (!ReadPng(entry.path().string(), p.pixels, nullptr)) continue;
    p.packed = EncodePackedPicture(p.pixels);
    p.deflated = Deflate9(p.pixels.pixels);
    pictures.push_back(std::move(p));
  }
  // directory_iterator has no fixed order, so sorting by name keeps the registered benchmark names
  // and the order they run in stable.
  std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return pictures;
}

// Times the packed decode and the inflate of the same pixels in every
// iteration; the reported time is the packed decode's.
void TimeAgainstInflate(benchmark::State& state, const std::vector<const DemoPicture*>& pictures) {
  // The totals are summed once, outside the timed loop. `raw` also drives the reported bytes per
  // second.
  size_t raw = 0, packed = 0, deflated = 0;
  for (const DemoPicture* p : pictures) {
    raw += p->pixels.pixels.size();
    packed += p->packed.size();
    deflated += p->deflated.size();
  }
  Surface out;
  std::vector<uint8_t> inflated;
  double packed_s = 0, inflate_s = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const DemoPicture* p : pictures) {
      if (!DecodePackedPicture(p->packed, out, nullptr)) state.SkipWithError("packed decode failed");
      benchmark::DoNotOptimize(out.pixels.data());
    }
    const auto t1 = Clock::now();
    for (const DemoPicture* p : pictures) {
      // uncompress needs the full destination capacity up front; `size` goes in as that capacity
      // and comes back as the bytes written.
      inflated.resize(p->pixels.pixels.size());
      uLongf size = inflated.size();
      if (uncompress(inflated.data(), &size, p->deflated.data(), p->deflated.size()) != Z_OK) {
        state.SkipWithError("inflate failed");
      }
      benchmark::DoNotOptimize(inflated.data());
    }
    const auto t2 = Clock::now();
    const double decode = std::chrono::duration<double>(t1 - t0).count();
    packed_s += decode;
    inflate_s += std::chrono::duration<double>(t2 - t1).count();
    // With UseManualTime, only the packed decode's share sets the reported time; the inflate is
    // timed only for the ratio below.
    state.SetIterationTime(decode);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw));
  state.counters["raw_KiB"] = static_cast<double>(raw) / 1024;
  state.counters["packed_KiB"] = static_cast<double>(packed) / 1024;
  state.counters["gzip9_KiB"] = static_cast<double>(deflated) / 1024;
  // Below 1 means packed is smaller: for example, 60 KiB packed against 80 KiB deflated gives
  // 0.75. The guard keeps an empty deflate from dividing by zero.
  state.counters["size_x_gzip9"] = deflated ? static_cast<double>(packed) / static_cast<double>(deflated) : 0;
  state.counters["time_x_inflate"] = inflate_s > 0 ? packed_s / inflate_s : 0;
}

const std::vector<DemoPicture>& Pictures() {
  // Loaded once on first call and kept until exit, so the pointers and references taken in
  // RegisterAll stay valid while the benchmarks run.
  static const std::vector<DemoPicture> pictures = LoadDemoPictures();
  return pictures;
}

void RegisterAll() {
  std::vector<const DemoPicture*> all;
  for (const DemoPicture& p : Pictures()) {
    all.push_back(&p);
    benchmark::RegisterBenchmark(("DemoPicture/" + p.name).c_str(), [&p](benchmark::State& state) {
      TimeAgainstInflate(state, {&p});
    })->UseManualTime();
  }
  // `all` is captured by value because the local vector ends when RegisterAll returns, but the
  // lambda runs later.
  benchmark::RegisterBenchmark("DemoPicture/all", [all](benchmark::State& state) {
    TimeAgainstInflate(state, all);
  })->UseManualTime();
}

}  // namespace
}  // namespace tallow

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Registration sits between Initialize and RunSpecifiedBenchmarks, so the command-line filter
  // also applies to the per-picture benchmarks.
  tallow::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
