// Finding the script key of the demo's script archive, re-masked with a key
// that is not the built-in one (as a player's game is), against reading and
// unmasking the same scripts once. Goal: at most 3 times the plain read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/archive_set.h"
#include "resources/archive_writer.h"
#include "resources/script_key_choice.h"
#include "resources/script_mask.h"
#include "resources/settings_store.h"

namespace {

constexpr std::string_view kGameKey = "r9#Lq";

// The demo's qz_data.tlw with every script re-masked with kGameKey, in a
// temporary game folder removed at exit.
struct MaskedDemo {
  std::string folder;
  tallow::ArchiveSet archives;

  MaskedDemo() {
    const tallow::ArchiveIndex demo =
        tallow::ReadArchiveIndex(std::string(TALLOW_BINARY_DIR) + "/demo-game/qz_data.tlw", tallow::IndexFormat::Fixed);
    if (demo.Count == 0) {
      std::fprintf(stderr, "bench_script_key: build the demo game first (target demo-game)\n");
      std::exit(1);
    }
    std::vector<tallow::ArchiveEntrySource> entries;
    for (int i = 0; i < demo.Count; ++i) {
      std::vector<uint8_t> bytes;
      if (!demo.ReadEntry(i, bytes)) std::abort();
      tallow::ApplyScriptMask(bytes, tallow::kDefaultScriptKey);
      tallow::ApplyScriptMask(bytes, kGameKey);
      entries.push_back({demo.Names[i], std::move(bytes)});
    }
    std::vector<uint8_t> archive;
    if (!tallow::BuildFixedArchive(entries, archive, nullptr)) std::abort();
    std::string pattern = std::filesystem::temp_directory_path().string() + "/tallow_bench_XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::ofstream(folder + "/qz_data.tlw", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    archives.ReadScriptIndexes(folder);
  }
  ~MaskedDemo() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
};

const MaskedDemo& Demo() {
  static const MaskedDemo demo;
  return demo;
}

// The floor: every script read and unmasked once, as loading them all does.
size_t ReadAndUnmask(const tallow::ArchiveSet& archives) {
  size_t bytes = 0;
  std::vector<uint8_t> entry;
  for (int i = 0; i < archives.data.Count; ++i) {
    if (!archives.data.ReadEntry(i, entry)) std::abort();
    tallow::ApplyScriptMask(entry, kGameKey);
    bytes += entry.size();
  }
  return bytes;
}

// A first start: the built-in key fails, nothing is remembered, the key is recovered.
std::string Recover(const MaskedDemo& demo) {
  const tallow::SettingsStore store(demo.folder + "/no-settings.ini");
  const tallow::ScriptKeyChoice choice = tallow::ChooseScriptKey(demo.archives, store);
  if (choice.key != kGameKey) std::abort();
  return choice.key;
}

void BM_ReadAndUnmask(benchmark::State& state) {
  const MaskedDemo& demo = Demo();
  for (auto _ : state) benchmark::DoNotOptimize(ReadAndUnmask(demo.archives));
  state.counters["scripts"] = demo.archives.data.Count;
}
BENCHMARK(BM_ReadAndUnmask)->Unit(benchmark::kMicrosecond);

void BM_RecoverKey(benchmark::State& state) {
  const MaskedDemo& demo = Demo();
  for (auto _ : state) benchmark::DoNotOptimize(Recover(demo));
}
BENCHMARK(BM_RecoverKey)->Unit(benchmark::kMicrosecond);

// Both in the same iterations, so the ratio compares like with like (warm page cache for both).
void BM_RecoverOverReadRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const MaskedDemo& demo = Demo();
  double read_seconds = 0, recover_seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ReadAndUnmask(demo.archives));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(Recover(demo));
    const auto t2 = Clock::now();
    read_seconds += std::chrono::duration<double>(t1 - t0).count();
    recover_seconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["read_us"] = benchmark::Counter(read_seconds * 1e6 / state.iterations());
  state.counters["recover_us"] = benchmark::Counter(recover_seconds * 1e6 / state.iterations());
  state.counters["ratio"] = read_seconds > 0 ? recover_seconds / read_seconds : 0;
}
BENCHMARK(BM_RecoverOverReadRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
