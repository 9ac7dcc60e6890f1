// The recollection screen on the demo game: how long opening it takes, and
// one frame-loop pass while the pointer sweeps across the entry grid (every
// entry seen, so each move lights or restores a cell).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/tform1.h"
#include "platform/headless/headless_platform.h"
#include "resources/script_mask.h"

namespace tallow {
namespace {

struct DemoEngine {
  std::string folder;
  EngineOptions options;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<TForm1> form;

  DemoEngine() {
    folder = (std::filesystem::temp_directory_path() / "tallow-bench-recollection").string();
    options.game_dir = std::string(TALLOW_BINARY_DIR) + "/demo-game";
    options.config_dir = folder + "/config";
    options.save_dir = folder + "/saves";
    options.script_key = std::string(kDefaultScriptKey);
    options.headless = true;
    platform = std::make_unique<HeadlessPlatform>(HeadlessConfig{});
    form = std::make_unique<TForm1>(*platform, options);
    platform->SetEventSink(form.get());
    form->FormCreate();
    form->AppIdle();
    for (int i = 0; i < kRecollectionEntries; ++i) form->unlocks.RecollectionFlags.Set(i);
  }
  ~DemoEngine() {
    form.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void BM_OpenRecollection(benchmark::State& state) {
  DemoEngine demo;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    demo.form->OpenRecollection();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    demo.form->gates.GameMode = kModeStory;
  }
}
BENCHMARK(BM_OpenRecollection)->UseManualTime()->Unit(benchmark::kMillisecond);

// One pass = one pointer move to the next grid cell (or between two cells)
// and one idle pass of the frame loop in game mode 8.
void BM_HoverPass(benchmark::State& state) {
  DemoEngine demo;
  demo.form->OpenRecollection();
  int step = 0;
  for (auto _ : state) {
    const int k = step % 12;  // the demo's first page fills the first four rows
    const int x = 30 + 166 * (k % 3) + (step / 12 % 2) * 80;
    const int y = 158 + 15 * (k / 3);
    ++step;
    const auto start = std::chrono::steady_clock::now();
    demo.form->PBMouseMove(x, y);
    demo.form->AppIdle();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_HoverPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallow

BENCHMARK_MAIN();
