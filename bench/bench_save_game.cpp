// SaveGame and LoadGame of a full slot through the whole engine (a headless
// TForm1 with a full backlog, page history and read marks), against one
// write() and one read() of the same 220,738 bytes on a file kept open,
// timed in the same iterations. Writes skip the flush to the disk, which
// measures the disk rather than the engine.
//
// `save_ratio` and `load_ratio` are the engine's time over the one call.
// Both include what a save or load does besides the slot file: the
// thumbnail, the system data (save0.dat and kaiso.dat read and merged,
// written when they changed) and, for a load, the stage rebuilt and shown
// with its transition (argument 0) or at once (argument 1).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "bench/bench_rotation.h"

namespace {

using tallow::bench::RunRotated;
using tallow::bench::Timed;

constexpr int kSlot = 30;

// A late-game engine: every backlog line and page of history in use, read
// marks and variables scattered.
void FillState(tallow::TForm1& form) {
  std::mt19937 rng(7);
  for (auto& line : form.backlog.slots) {
    for (size_t i = 0; i + 1 < line.size(); ++i) line[i] = static_cast<char>('A' + rng() % 26);
  }
  form.backlog.count = tallow::kBacklogLines;
  for (auto& page : form.page_history.pages) {
    for (auto& c : page.grid) c = static_cast<char>('a' + rng() % 26);
  }
  form.page_history.counter = 120;
  for (auto& b : form.play.ReadMarks.bytes()) b = static_cast<uint8_t>(rng());
  for (auto& v : form.vars.V) v = static_cast<int32_t>(rng());
}

// Argument 1: transitions off (the player's "no effects" setting), so that
// the load's figure is the engine's work without the fade it shows.
void BM_SaveAndLoadGame(benchmark::State& state) {
  tallow::bench::BenchEngine engine(tallow::bench::EngineLines("!S028=1\nbench page\n\\\n"));
  tallow::TForm1& form = *engine.form;
  form.settings.GMode = static_cast<int32_t>(state.range(0));
  form.interpreter.RunScriptStep();
  FillState(form);
  tallow::AtomicWriteOptions no_flush;
  no_flush.flush = false;
  form.saves.SetWriteOptions(no_flush);
  if (!form.SaveGame(kSlot, true)) {
    state.SkipWithError("the slot could not be written");
    return;
  }
  const std::string plain = engine.game.folder + "/plain.dat";
  const int fd = open(plain.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::vector<uint8_t> bytes(tallow::kSlotFileBytes, 0x5A);
  bool ok = fd >= 0;
  std::vector<Timed> parts = {
      {[&] { ok &= pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()); }},
      {[&] { ok &= form.SaveGame(kSlot, true); }},
      {[&] { ok &= pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()); }},
      {[&] { ok &= form.LoadGame(kSlot, true); }},
  };
  RunRotated(state, parts, 1);
  if (fd >= 0) close(fd);
  if (!ok) state.SkipWithError("a save, load, write or read failed");
  const double n = static_cast<double>(state.iterations());
  state.counters["write_us"] = parts[0].seconds / n * 1e6;
  state.counters["save_us"] = parts[1].seconds / n * 1e6;
  state.counters["read_us"] = parts[2].seconds / n * 1e6;
  state.counters["load_us"] = parts[3].seconds / n * 1e6;
  state.counters["save_ratio"] = parts[1].seconds / parts[0].seconds;
  state.counters["load_ratio"] = parts[3].seconds / parts[2].seconds;
}
BENCHMARK(BM_SaveAndLoadGame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
