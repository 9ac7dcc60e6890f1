// Composing a scene (a background and two sprites) and the screen from it,
// against memcpy of one 800 x 600 frame timed in the same iterations.
// `ratio` is compose / memcpy; the target is 8 or less.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/scene.h"
#include "graphics/transitions.h"
#include "platform/platform.h"

namespace {

using namespace tallow;

// Composition never touches the platform; the transitions only need one to
// exist.
class NoPlatform final : public Platform {
 public:
  // Each override returns a fixed neutral answer: the clock stays at 0, quit is never requested,
  // full screen fails and every message is answered Ok.
  uint32_t TickCount() override { return 0; }
  void Sleep(uint32_t) override {}
  void SetEventSink(WindowEvents*) override {}
  void ProcessMessages() override {}
  bool HostQuit() override { return false; }
  void CopyToWindow(const Surface&, Rect, int, int) override {}
  void FillWindow(Rect, uint32_t) override {}
  void ReadWindow(Surface&) override {}
  void SetCaption(std::string_view) override {}
  void DesktopSize(int& w, int& h) override { w = h = 0; }
  WindowGeometry GetWindowGeometry() override { return {}; }
  void SetWindowGeometry(const WindowGeometry&) override {}
  bool OnConnectedDisplay(const WindowGeometry&) override { return true; }
  void SetBorderless(bool) override {}
  void SetResizable(bool) override {}
  bool EnterFullScreen() override { return false; }
  void LeaveFullScreen() override {}
  void SetMenuBar(const std::vector<MenuItem>&) override {}
  void SetMenuBarVisible(bool) override {}
  void SetTopBar(const std::vector<MenuItem>&, bool) override {}
  MessageAnswer ShowMessage(std::string_view, std::string_view, MessageKind) override { return MessageAnswer::Ok; }
  bool IsOpticalDrive(const std::string&) override { return false; }
};

// Fills every byte with a uniform value in 0..255; with the fixed seed 3 below, each run composes
// the same pixels.
void Randomise(Surface& s, std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(0, 255);
  for (uint8_t& b : s.pixels) b = static_cast<uint8_t>(byte(rng));
}

// A sprite mask as characters have them: clear at the sides, opaque in the
// middle, a soft edge between.
void SpriteMask(Surface& mask) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const int d = std::abs(x - mask.width / 2);
      // d is the distance from the centre column: below 60 the sprite is fully opaque, from 60 to
      // 69 the mask falls by 25 per pixel (d 60 gives 250, d 65 gives 125, d 69 gives 25), and
      // from 70 it is clear.
      const uint8_t m = d < 60 ? 255 : d < 70 ? static_cast<uint8_t>((70 - d) * 25) : 0;
      // All three bytes of the pixel get the same mask value.
      std::memset(mask.Row(y) + x * 3, m, 3);
    }
  }
}

void BM_ComposeSceneAndScreen(benchmark::State& state) {
  NoPlatform platform;
  Variables vars;
  SurfaceSet surfaces;
  surfaces.Create();
  PresentationFlags flags;
  ArchiveSet archives;
  GameDefinition definition;
  Transitions transitions(platform, surfaces, vars, flags, nullptr);
  Scene scene(vars, surfaces, archives, definition, transitions, flags);
  scene.ResetSpritePositions();

  std::mt19937 rng(3);
  Randomise(surfaces.BgSurface, rng);
  for (int i = 0; i < 2; ++i) {
    SpriteSlot& slot = surfaces.SpriteSlots[static_cast<size_t>(i)];
    slot.name = i == 0 ? "B01" : "B02";
    Randomise(slot.colour, rng);
    SpriteMask(slot.mask);
  }
  scene.SetSpriteSet("B01,B02");

  // The memcpy baseline moves exactly as many bytes as the background surface holds, from a copy
  // of it into a separate buffer.
  std::vector<uint8_t> from(surfaces.BgSurface.pixels.begin(), surfaces.BgSurface.pixels.end()), to(from.size());
  using Clock = std::chrono::steady_clock;
  double compose_s = 0;
  double copy_s = 0;
  // Flipped after every iteration so that neither part always runs on the caches the other left.
  bool copy_first = false;
  for (auto _ : state) {
    double this_compose = 0;
    for (int k = 0; k < 2; ++k) {
      const auto t0 = Clock::now();
      // With copy_first false, k 0 composes and k 1 copies; in the next iteration the order is
      // reversed.
      if ((k == 0) == copy_first) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
        copy_s += std::chrono::duration<double>(Clock::now() - t0).count();
      } else {
        scene.ComposeScene();
        scene.ComposeScreen();
        benchmark::ClobberMemory();
        this_compose = std::chrono::duration<double>(Clock::now() - t0).count();
        compose_s += this_compose;
      }
    }
    copy_first = !copy_first;
    // Exactly one of the two turns composes, so this_compose always holds this iteration's compose
    // time, the only time reported to the framework.
    state.SetIterationTime(this_compose);
  }
  // A ratio of the summed totals, not a mean of per-iteration ratios; with no copy time it reports
  // 0 instead of dividing by zero.
  state.counters["ratio"] = copy_s > 0 ? compose_s / copy_s : 0;
}
BENCHMARK(BM_ComposeSceneAndScreen)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
