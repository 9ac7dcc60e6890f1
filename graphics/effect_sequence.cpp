// The effect sequence player: each step's picture or window move, paced.
#include "graphics/effect_sequence.h"

#include <string>

#include "graphics/effect_busy.h"
#include "graphics/effect_definition.h"
#include "graphics/frame_effects.h"
#include "graphics/pixel_frames.h"

namespace tallow {
namespace {

constexpr const char* kEffectScript = "effect";

void FillColour(Surface& surface, uint32_t rgb) {
  if (surface.width != kScreenWidth || surface.height != kScreenHeight) surface.Resize(kScreenWidth, kScreenHeight);
  // The colour is stored low byte first, so 0x102030 becomes bytes 0x30, 0x20, 0x10 in each pixel,
  // blue first.
  const uint8_t bgr[3] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16)};
  // The bound i + 2 keeps the last three writes inside the buffer even when its size is not a
  // multiple of three.
  for (size_t i = 0; i + 2 < surface.pixels.size(); i += 3) {
    surface.pixels[i] = bgr[0];
    surface.pixels[i + 1] = bgr[1];
    surface.pixels[i + 2] = bgr[2];
  }
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

void InvertFrame(const Surface& source, Surface& dest) {
  if (dest.width != source.width || dest.height != source.height) dest.Resize(source.width, source.height);
  // Each byte is inverted on its own, so a pixel's channels flip independently: (10, 200, 255)
  // becomes (245, 55, 0).
  for (size_t i = 0; i < source.pixels.size(); ++i) dest.pixels[i] = static_cast<uint8_t>(~source.pixels[i]);
}

void EffectSequencePlayer::Run(std::string_view name) {
  FrameEffectContext& c = context_;
  name = Trimmed(name);
  // The definition script is loaded through the hook on every run. Without the hook or the script,
  // nothing is drawn and the window is not moved.
  if (!c.hooks.load_definition_script || !c.hooks.load_definition_script(kEffectScript)) {
    Warn(c.hooks.warn, "effect " + std::string(name) + ": the game has no \"" + kEffectScript + "\" script");
    return;
  }
  const std::vector<std::string_view> lines = c.scripts.DefinitionLines();
  const EffectDefinition definition = ReadEffectDefinition(lines, name);
  // Warnings from reading the block are reported even when the block turns out to be missing.
  for (const std::string& warning : definition.warnings) {
    Warn(c.hooks.warn, std::string(kEffectScript) + " script, " + warning);
  }
  if (!definition.found) {
    Warn(c.hooks.warn, "effect \"" + std::string(name) + "\" is not defined");
    return;
  }

  EffectBusy busy(c.flags);
  // The window's position is read once. Shake steps place the window relative to this start, not
  // to the previous shake, and it is put back here at the end.
  const WindowPosition origin = c.hooks.window_position ? c.hooks.window_position() : WindowPosition{};
  const Surface& screen = c.surfaces.ScreenSurface;
  Surface& blend = c.surfaces.BlendSurface;
  // The negative frame in BlendSurface is built once and reused by later negative steps. A tint
  // step overwrites BlendSurface and clears this flag.
  bool negative_ready = false;
  c.pacer.Start();
  for (const EffectStep& step : definition.steps) {
    // Only the closing-window abort stops the loop, and the final redraw and window placement
    // below still run after it.
    if (c.flags.EffectAbort == kAbortWindowClosing) break;
    switch (step.kind) {
      case EffectStepKind::kShake:
        if (c.hooks.place_window) c.hooks.place_window({origin.left + step.a, origin.top + step.b});
        break;
      case EffectStepKind::kShow:
        c.clock.CopyToWindow(screen, screen.Bounds(), 0, 0);
        break;
      case EffectStepKind::kFill:
        FillColour(colour_, static_cast<uint32_t>(step.a));
        c.clock.CopyToWindow(colour_, colour_.Bounds(), 0, 0);
        break;
      case EffectStepKind::kTint:
        FillColour(colour_, static_cast<uint32_t>(step.a));
        CrossfadeFrame(colour_, screen, blend, step.b);
        negative_ready = false;
        c.clock.CopyToWindow(blend, blend.Bounds(), 0, 0);
        break;
      case EffectStepKind::kNegative:
        if (!negative_ready) InvertFrame(screen, blend);
        negative_ready = true;
        c.clock.CopyToWindow(blend, blend.Bounds(), 0, 0);
        break;
    }
    // Every step kind, shake included, is followed by its wait, paced from the Start call made
    // before the loop.
    c.pacer.Wait(step.duration_ms);
  }
  c.clock.CopyToWindow(screen, screen.Bounds(), 0, 0);
  if (c.hooks.place_window) c.hooks.place_window(origin);
}

}  // namespace tallow
