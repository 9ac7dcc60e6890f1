// One 800 x 600 movie frame decoded and shown by the movie player, against
// libjpeg-turbo's own decode of the same JPEG into a ready buffer and against
// a memcpy of the frame, all timed in the same iterations.
// `vs_decoder` is player / decoder (target 1.2 or less); `vs_memcpy` is
// player / memcpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "graphics/anim_entry.h"
#include "graphics/frame_clock.h"
#include "graphics/frame_effects.h"
#include "graphics/anim_player.h"
#include "graphics/scene.h"
#include "graphics/transitions.h"
#include "tests/graphics/jpeg_test_support.h"

namespace {

using namespace tallow;

constexpr int kFramesPerMovie = 8;

// A clock that never moves, so every frame is due and none is skipped; the
// window is a real 800 x 600 picture the frames are copied into.
class StillClock final : public FrameClock {
 public:
  uint32_t TickCount() override { return 0; }
  void Sleep(uint32_t) override {}
  void ProcessMessages() override {}
  void CopyToWindow(const Surface& picture, Rect src, int dst_x, int dst_y) override {
    const int w = std::min(src.Width(), kScreenWidth - dst_x);
    const int h = std::min(src.Height(), kScreenHeight - dst_y);
    for (int y = 0; y < h; ++y) {
      std::memcpy(window_.Row(dst_y + y) + 3 * dst_x, picture.Row(src.top + y) + 3 * src.left, 3 * size_t(w));
    }
  }

 private:
  Surface window_{kScreenWidth, kScreenHeight};
};

// A drawn-looking picture: gradients, soft shapes and a little grain.
Surface Picture() {
  Surface s(kScreenWidth, kScreenHeight);
  uint32_t seed = 1;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = static_cast<int>(seed >> 29);
      const double r = std::hypot(x - 400.0, y - 260.0);
      uint8_t* p = s.Row(y) + 3 * x;
      p[0] = static_cast<uint8_t>(std::min(255.0, 60 + y / 4.0 + grain));
      p[1] = static_cast<uint8_t>(std::min(255.0, 40 + 120 * std::exp(-r / 180.0) + grain));
      p[2] = static_cast<uint8_t>(std::min(255.0, 30 + x / 5.0 + ((x / 40 + y / 40) % 2) * 30));
    }
  }
  return s;
}

// libjpeg-turbo's decode alone, into a buffer allocated once.
void DecodeOnly(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& out) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  const size_t stride = size_t{cinfo.output_width} * 3;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

void BM_MovieFrameDecodedAndShown(benchmark::State& state) {
  StillClock clock;
  Variables vars;
  SurfaceSet surfaces;
  surfaces.Create();
  PresentationFlags flags;
  ArchiveSet archives;
  GameDefinition definition;
  ScriptStore scripts;
  Transitions transitions(clock, surfaces, vars, flags, nullptr);
  Scene scene(vars, surfaces, archives, definition, transitions, flags);
  FramePacer pacer(clock);
  FrameEffectContext context{scene, surfaces, clock, pacer, archives, scripts, definition, vars, flags, {}};
  AnimPlayer player(context);

  const Surface picture = Picture();
  const std::vector<uint8_t> jpeg = test::EncodeJpeg(picture);
  std::vector<AnimFrameSource> frames(kFramesPerMovie, AnimFrameSource{AnimFrameType::kKey, 0, 0, jpeg});
  const std::vector<uint8_t> entry = WriteAnimEntry(33, kScreenWidth, kScreenHeight, frames, {});
  MovieRequest request;
  request.name = "BENCH";

  std::vector<uint8_t> decoded(picture.pixels.size());
  std::vector<uint8_t> from(picture.pixels.begin(), picture.pixels.end()), to(from.size());
  using Clock = std::chrono::steady_clock;
  double player_s = 0, decoder_s = 0, copy_s = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    player.PlayEntry(request, entry, "", 0);
    benchmark::ClobberMemory();
    const double this_player = std::chrono::duration<double>(Clock::now() - t0).count() / kFramesPerMovie;
    player_s += this_player;
    t0 = Clock::now();
    for (int i = 0; i < kFramesPerMovie; ++i) DecodeOnly(jpeg, decoded);
    benchmark::ClobberMemory();
    decoder_s += std::chrono::duration<double>(Clock::now() - t0).count() / kFramesPerMovie;
    t0 = Clock::now();
    for (int i = 0; i < kFramesPerMovie; ++i) {
      std::memcpy(to.data(), from.data(), from.size());
      benchmark::ClobberMemory();
    }
    copy_s += std::chrono::duration<double>(Clock::now() - t0).count() / kFramesPerMovie;
    state.SetIterationTime(this_player);
  }
  state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
  state.counters["vs_decoder"] = decoder_s > 0 ? player_s / decoder_s : 0;
  state.counters["vs_memcpy"] = copy_s > 0 ? player_s / copy_s : 0;
}
BENCHMARK(BM_MovieFrameDecodedAndShown)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
