// Saving and loading one slot file against the plain system calls that move
// the same 220,738 bytes, timed in the same iterations.
//
// Save: encode + atomic write (temporary file, rename; the flush to the disk
// skipped, since it measures the disk rather than the code). Load: read
// (checks, exact size) + decode. Each is set against one write() or read()
// of the same bytes on a file kept open (`ratio` = codec / that call) and
// against open, that call and close of a plain file (`ratio_file`).
// `codec_only_us` is the encoding or decoding alone, without the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_rotation.h"
#include "screens/save_files.h"
#include "screens/save_slot.h"

namespace {

using tallow::bench::RunRotated;
using tallow::bench::Timed;

/// A temporary folder removed with its contents when the object goes.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallow-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// A slot with every block filled, as a late-game save would be.
std::unique_ptr<tallow::SaveSlot> BusySlot() {
  auto slot = std::make_unique<tallow::SaveSlot>();
  std::mt19937 rng(5);
  for (auto& b : slot->read_marks) b = static_cast<uint8_t>(rng());
  for (auto& v : slot->v) v = static_cast<int32_t>(rng());
  for (auto& page : slot->pages) {
    for (auto& c : page.grid) c = static_cast<char>(rng());
  }
  for (auto& b : slot->thumbnail) b = static_cast<uint8_t>(rng());
  slot->names.current_script = {'M', 'A', 'I', 'N'};
  slot->names.loaded_script = {'M', 'A', 'I', 'N'};
  slot->snapshot[tallow::snapshot_word::kScriptSize] = 1000;
  return slot;
}

/// A file kept open for the one-call baselines.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

/// Replaces a plain file's contents: open with truncation, one write, close.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
  close(fd);
}

void ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  benchmark::DoNotOptimize(read(fd, bytes.data(), bytes.size()));
  close(fd);
}

/// Parts: 0 the one call, 1 the plain file, 2 the codec with its file, 3 the codec alone.
void Report(benchmark::State& state, const std::vector<Timed>& parts) {
  const double n = static_cast<double>(state.iterations());
  const double call_s = parts[0].seconds, file_s = parts[1].seconds, codec_s = parts[2].seconds;
  state.counters["call_us"] = call_s * 1e6 / n;
  state.counters["file_us"] = file_s * 1e6 / n;
  state.counters["codec_us"] = codec_s * 1e6 / n;
  state.counters["codec_only_us"] = parts[3].seconds * 1e6 / n;
  state.counters["ratio"] = call_s > 0 ? codec_s / call_s : 0;
  state.counters["ratio_file"] = file_s > 0 ? codec_s / file_s : 0;
}

void BM_SaveSlot(benchmark::State& state) {
  BenchFolder folder;
  tallow::AtomicWriteOptions unflushed;
  unflushed.flush = false;
  const tallow::SaveFiles files(folder.path(), unflushed);
  const auto slot = BusySlot();
  std::vector<uint8_t> image(tallow::kSlotFileBytes);
  std::vector<uint8_t> plain(tallow::kSlotFileBytes, 1);
  const std::string plain_path = folder.path() + "/plain.dat";
  const OpenFile kept(folder.path() + "/kept.dat");
  std::vector<Timed> parts = {
      {[&] { benchmark::DoNotOptimize(pwrite(kept.fd(), plain.data(), plain.size(), 0)); }},
      {[&] { WriteFile(plain_path, plain); }},
      {[&] {
        tallow::EncodeSaveSlot(*slot, std::span<uint8_t, tallow::kSlotFileBytes>(image.data(), image.size()));
        files.WriteSlot(7, image);
      }},
      {[&] {
        tallow::EncodeSaveSlot(*slot, std::span<uint8_t, tallow::kSlotFileBytes>(image.data(), image.size()));
      }},
  };
  RunRotated(state, parts, 2);
  Report(state, parts);
}
BENCHMARK(BM_SaveSlot)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LoadSlot(benchmark::State& state) {
  BenchFolder folder;
  const tallow::SaveFiles files(folder.path());
  const auto slot = BusySlot();
  std::vector<uint8_t> image(tallow::kSlotFileBytes);
  tallow::EncodeSaveSlot(*slot, std::span<uint8_t, tallow::kSlotFileBytes>(image.data(), image.size()));
  files.WriteSlot(7, image);
  const std::string plain_path = folder.path() + "/plain.dat";
  WriteFile(plain_path, image);
  const OpenFile kept(plain_path);
  std::vector<uint8_t> plain(tallow::kSlotFileBytes);
  std::vector<uint8_t> bytes;
  auto loaded = std::make_unique<tallow::SaveSlot>();
  std::string error;
  bool ok = true;
  std::vector<Timed> parts = {
      {[&] { benchmark::DoNotOptimize(pread(kept.fd(), plain.data(), plain.size(), 0)); }},
      {[&] { ReadFile(plain_path, plain); }},
      {[&] {
        if (!files.ReadSlot(7, bytes, error) || !tallow::DecodeSaveSlot(bytes, *loaded, error)) ok = false;
      }},
      {[&] {
        if (!tallow::DecodeSaveSlot(image, *loaded, error)) ok = false;
      }},
  };
  RunRotated(state, parts, 2);
  if (!ok) state.SkipWithError(error.c_str());
  Report(state, parts);
}
BENCHMARK(BM_LoadSlot)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
