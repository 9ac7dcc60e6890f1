// Start-up cost of reading archive indexes: 20 variable-format archives of
// 5,000 entries each, against reading the same bytes with one read a file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/archive_index.h"
#include "resources/archive_writer.h"

namespace {

constexpr int kArchives = 20;
// 20 archives of 5000 entries give the 100,000 entries that ReadIndexes insists on.
constexpr int kEntries = 5000;

// The archives, made once in a temporary folder and removed at exit.
struct ArchiveFiles {
  std::string folder;
  std::vector<std::string> paths;
  std::vector<size_t> index_bytes;  // header and records: what ReadArchiveIndex reads

  ArchiveFiles() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/tallow_bench_XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    for (int a = 0; a < kArchives; ++a) {
      std::vector<tallow::ArchiveEntrySource> entries(kEntries);
      for (int e = 0; e < kEntries; ++e) {
        char name[32];
        // Names such as bg03_00042 stay distinct across all archives; every entry carries the same
        // four bytes, so the files are mostly index.
        std::snprintf(name, sizeof name, "bg%02d_%05d", a, e);
        entries[e] = {name, {1, 2, 3, 4}};
      }
      std::vector<uint8_t> bytes;
      if (!tallow::BuildVariableArchive(entries, 0, bytes, nullptr)) std::abort();
      const std::string path = folder + "/qz_" + std::to_string(a) + ".tlw";
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
      // The 16-bit little-endian value at offsets 4 and 5 of the built archive sets each record's
      // size as width + 8.
      const size_t width = bytes[4] | bytes[5] << 8;
      paths.push_back(path);
      // An 8-byte header plus one record per entry: with width 16 this is 8 + 24 × 5000 = 120,008
      // bytes. It must fit the 1 MiB buffer that ReadRaw reads into, which holds for any width up
      // to 201.
      index_bytes.push_back(8 + (width + 8) * kEntries);
    }
  }
  ~ArchiveFiles() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
};

// Built on the first call only, so the archives are written once per process and shared by all
// three benchmarks; the folder is removed when the static is destroyed at exit.
const ArchiveFiles& Files() {
  static const ArchiveFiles files;
  return files;
}

// The floor: open, one read of the index bytes, close.
size_t ReadRaw(const ArchiveFiles& files, std::vector<uint8_t>& buffer) {
  size_t total = 0;
  for (size_t i = 0; i < files.paths.size(); ++i) {
    const int fd = open(files.paths[i].c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    // Every file is read into the start of the same buffer; only the byte count is kept.
    const ssize_t got = read(fd, buffer.data(), files.index_bytes[i]);
    close(fd);
    // A failed read adds 0 rather than wrapping a negative count into size_t.
    total += got > 0 ? static_cast<size_t>(got) : 0;
  }
  return total;
}

size_t ReadIndexes(const ArchiveFiles& files) {
  size_t entries = 0;
  for (const std::string& path : files.paths) {
    entries += static_cast<size_t>(tallow::ReadArchiveIndex(path, tallow::IndexFormat::Variable).Count);
  }
  // Aborts if any index came back short, so a failed parse can never pass for a fast one.
  if (entries != static_cast<size_t>(kArchives) * kEntries) std::abort();
  return entries;
}

void BM_RawIndexBytes(benchmark::State& state) {
  const ArchiveFiles& files = Files();
  std::vector<uint8_t> buffer(1 << 20);
  for (auto _ : state) benchmark::DoNotOptimize(ReadRaw(files, buffer));
}
BENCHMARK(BM_RawIndexBytes)->Unit(benchmark::kMillisecond);

void BM_ReadArchiveIndex(benchmark::State& state) {
  const ArchiveFiles& files = Files();
  for (auto _ : state) benchmark::DoNotOptimize(ReadIndexes(files));
  state.counters["entries"] = kArchives * kEntries;
}
BENCHMARK(BM_ReadArchiveIndex)->Unit(benchmark::kMillisecond);

// Both in the same iterations, so the ratio compares like with like (warm page cache for both).
void BM_IndexOverRawRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const ArchiveFiles& files = Files();
  std::vector<uint8_t> buffer(1 << 20);
  double raw_seconds = 0, index_seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ReadRaw(files, buffer));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(ReadIndexes(files));
    const auto t2 = Clock::now();
    raw_seconds += std::chrono::duration<double>(t1 - t0).count();
    index_seconds += std::chrono::duration<double>(t2 - t1).count();
    // Only the index time is reported per iteration; the raw read runs in the same iteration so
    // that both see the same page cache state.
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["raw_ms"] = benchmark::Counter(raw_seconds * 1e3 / state.iterations());
  state.counters["index_ms"] = benchmark::Counter(index_seconds * 1e3 / state.iterations());
  // Totals over all iterations; 0 when no raw time was recorded.
  state.counters["ratio"] = raw_seconds > 0 ? index_seconds / raw_seconds : 0;
}
BENCHMARK(BM_IndexOverRawRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
