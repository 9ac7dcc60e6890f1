// Dispatch of the numbered transition effects and the timed crossfade.
#include "graphics/transition_effects.h"
#include "graphics/frame_clock.h"

#include "graphics/transition_effect_steps.h"

namespace tallow {

namespace effects {

// The rectangle `r` is also the window position, since its own left and top are passed as the
// destination.
void Show(EffectRun& run, const Surface& s, Rect r) { run.clock.CopyToWindow(s, r, r.left, r.top); }

void ShowAll(EffectRun& run, const Surface& s) { Show(run, s, s.Bounds()); }

}  // namespace effects

// The pacer is started here, so callers need not start it first. `present` shows each blended
// frame and returns how many pacer periods passed. It returns 0 as soon as an abort is seen,
// either before or after the wait.
bool RunCrossfade(EffectRun& run, CrossfadeSpeed speed) {
  run.pacer.Start();
  const auto present = [&run](const Surface& frame, int delay_ms) {
    effects::ShowAll(run, frame);
    if (effects::Aborted(run)) return 0;
    const int periods = run.pacer.Wait(delay_ms);
    return effects::Aborted(run) ? 0 : periods;
  };
  CrossfadeTransition(run.prev, run.screen, run.blend, speed, present);
  // The new frame is shown again after the blend, so the window ends on exactly `screen` wherever
  // the fade loop stopped.
  effects::ShowAll(run, run.screen);
  run.clock.ProcessMessages();
  // The abort check comes after message processing, so the result reflects the flags as they stand
  // after the window has handled its messages.
  return !effects::Aborted(run);
}

namespace {

bool Dispatch(int effect, EffectRun& run) {
  using namespace effects;
  switch (effect) {
    // Fixed speeds: weight step 16 every 10 ms, or step 8 every 15 ms. Case 3 takes both values
    // from the speed index table.
    case 1: return RunCrossfade(run, {16, 10});
    case 2: return RunCrossfade(run, {8, 15});
    case 3: return RunCrossfade(run, {run.timing.step, run.timing.delay_ms});
    // The cut neither waits nor polls the flags, so it always reports completion.
    case 4: ShowAll(run, run.screen); return true;
    case 5: return RuleWipe(run);
    case 6: return VerticalBlinds(run);
    case 7: return Iris(run);
    case 8: return RandomTiles(run);
    case 9: return HorizontalInterlace(run);
    case 10: return VerticalInterlace(run);
    case 11: return GrowingSquares(run);
    case 12: return MosaicOutIn(run);
    case 13: return SoftEdgeWipe(run);
    case 14: return TornRows(run);
    case 15: return SoftBand(run);
    case 16: return DiagonalBlinds(run);
    case 17: return DitheredCrossfade(run);
    case 18: return HalvesSlideIn(run);
    case 19: return PushRight(run);
    case 20: return Zoom(run);
    case 21: return SlidingFade(run, true);
    case 22: return SlidingFade(run, false);
    default: return true;  // 0 and 23 and above show nothing
  }
}

}  // namespace

// On a cut-short run the window is repainted with `screen`, so no partial frame of the effect
// stays visible. The false result still reaches the caller.
bool RunTransitionEffect(int effect, EffectRun& run) {
  if (Dispatch(effect, run)) return true;
  // Cut short: the new frame at once.
  effects::ShowAll(run, run.screen);
  return false;
}

}  // namespace tallow
