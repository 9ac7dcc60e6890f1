// A stage for the frame-effect tests: the scene fixture, a virtual clock
// that keeps every frame sent to the window (its time and a few pixels, or
// the whole frame on request), and the effects wired to hooks that a test
// may set before the first effect runs.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/frame_clock.h"
#include "graphics/frame_effects.h"
#include "graphics/frame_pacer.h"
#include "resources/script_store.h"
#include "tests/graphics/scene_test_support.h"

namespace tallow::test {

/// A virtual millisecond clock whose window is an 800 x 600 surface.
class RecordingClock final : public FrameClock {
 public:
  struct Shown {
    uint32_t ms;
    uint32_t corner;  ///< the window's pixel (0, 0) after the copy
    uint32_t centre;  ///< and (400, 300)
  };

  uint32_t TickCount() override { return now; }
  void Sleep(uint32_t ms) override { now += ms; }
  void ProcessMessages() override {
    ++pumps;
    if (on_pump) on_pump(now);
  }
  void CopyToWindow(const Surface& picture, Rect src, int dst_x, int dst_y) override {
    for (int y = std::max(src.top, 0); y < std::min(src.bottom, picture.height); ++y) {
      const int wy = dst_y + y - src.top;
      if (wy < 0 || wy >= kScreenHeight) continue;
      for (int x = std::max(src.left, 0); x < std::min(src.right, picture.width); ++x) {
        const int wx = dst_x + x - src.left;
        if (wx >= 0 && wx < kScreenWidth) std::memcpy(window.Row(wy) + wx * 3, picture.Row(y) + x * 3, 3);
      }
    }
    shown.push_back({now, PixelAt(window, 0, 0), PixelAt(window, 400, 300)});
    if (keep_frames) frames.push_back(window);
  }

  uint32_t now = 1000;
  int pumps = 0;
  std::function<void(uint32_t now)> on_pump;  ///< runs at every pump: input arrives here
  Surface window{kScreenWidth, kScreenHeight};
  std::vector<Shown> shown;
  bool keep_frames = false;
  std::vector<Surface> frames;  ///< whole windows, while keep_frames
};

class FrameEffectsFixture : public StageFixture {
 public:
  /// The effects, built on first use with `effect_hooks` as they are then.
  FrameEffects& Effects() {
    if (!effects_) {
      effects_ = std::make_unique<FrameEffects>(FrameEffectContext{scene, surfaces, clock, pacer, archives, scripts,
                                                                   definition, vars, flags, effect_hooks});
    }
    return *effects_;
  }

  /// Hooks that load definition scripts from the fixture's archive.
  void LoadScriptsFromArchive() {
    effect_hooks.load_definition_script = [this](std::string_view name) {
      return scripts.Load(archives, name, kDefinitionScript, kKey);
    };
  }

  RecordingClock clock;
  FramePacer pacer{clock};
  ScriptStore scripts;
  FrameEffectHooks effect_hooks;

 private:
  std::unique_ptr<FrameEffects> effects_;
};

}  // namespace tallow::test
