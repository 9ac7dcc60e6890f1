// The gallery viewer on the demo's own pictures: opening a view (the set's
// two full pictures, plates and percentage, up to the window copy) and a
// frame-loop pass while the pointer sweeps across the grid.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "resources/settings.h"
#include "screens/gallery_viewer.h"
#include "script/interpreter.h"
#include "text/glyph_renderer.h"
#include "text/glyph_source.h"

namespace tallow {
namespace {

// Glyphs play no part in a picture view; an empty one keeps the bench alone.
class NoGlyphs final : public GlyphSource {
 public:
  GreyGlyph Render(uint32_t, const GlyphStyle&) override { return {}; }
  int Measure(std::string_view, const GlyphStyle&) override { return 0; }
  TextBitmap RenderString(std::string_view, const GlyphStyle&) override { return {}; }
};

// Copies into a window picture as the platform does, and marks every
// picture seen so that no plate hides a cell.
class BenchHost final : public GalleryViewerHost {
 public:
  std::vector<std::string_view> ViewDefinitionLines() override { return {lines.begin(), lines.end()}; }
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override {
    for (int row = area.top; row < area.bottom; ++row) {
      const int dy = y + row - area.top;
      if (row < 0 || row >= picture.height || dy < 0 || dy >= window.height) continue;
      std::copy_n(picture.Row(row) + area.left * 3, area.Width() * 3, window.Row(dy) + x * 3);
    }
  }
  std::vector<std::string> lines;
  Surface window{kScreenWidth, kScreenHeight};
};

struct DemoGallery {
  ArchiveSet archives;
  SurfaceSet surfaces;
  SceneUnlocks unlocks;
  Settings settings;
  LayoutParams layout;
  Variables vars;
  InterpreterState interpreter;
  NoGlyphs source;
  GlyphRenderer glyphs{source, settings, layout, vars, interpreter};
  BenchHost host;
  GalleryViewer viewer{surfaces, archives, glyphs, unlocks, host};

  DemoGallery() {
    surfaces.Create();
    archives.ReadDataIndexes(std::string(TALLOW_BINARY_DIR) + "/demo-game", "NULL", {}, {});
    std::ifstream in(std::string(TALLOW_SOURCE_DIR) + "/demo/scripts/view.txt");
    for (std::string line; std::getline(in, line);) host.lines.push_back(line);
    std::vector<std::string_view> views(host.lines.begin(), host.lines.end());
    viewer.ReadStartupLists(views);
    unlocks.MarkPictureSeen("A_HEYA");
  }
};

void BM_GalleryOpen(benchmark::State& state) {
  DemoGallery g;
  for (auto _ : state) {
    if (!g.viewer.Open("VIEW_1")) state.SkipWithError("the demo game is not built (build/demo-game)");
    benchmark::DoNotOptimize(g.host.window.pixels.data());
  }
}
BENCHMARK(BM_GalleryOpen)->Unit(benchmark::kMillisecond);

// One frame-loop pass: the pointer moves 8 pixels along a line across the
// three cells and back, the hover step runs, then the frame step fades.
void BM_GalleryHoverPass(benchmark::State& state) {
  DemoGallery g;
  if (!g.viewer.Open("VIEW_1")) state.SkipWithError("the demo game is not built (build/demo-game)");
  int x = 0;
  int dx = 8;
  for (auto _ : state) {
    g.viewer.Hover(x, 225);
    g.viewer.FrameStep();
    x += dx;
    if (x <= 0 || x >= kScreenWidth - 8) dx = -dx;
  }
}
BENCHMARK(BM_GalleryHoverPass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallow

BENCHMARK_MAIN();
