// The transition sequence around the effect catalogue: flags, the fast
// graphics cut, timed crossfades and the one-shot speed index.
#include "graphics/transitions.h"
#include "graphics/frame_clock.h"

#include <cstdio>

#include "graphics/transition_effects.h"
#include "graphics/transition_timing.h"

namespace tallow {

namespace {

constexpr int kCut = 4;
constexpr int kLastCatalogueEffect = 22;

// The effects that take their time on the frame clock: the catalogue but
// its cut, and the timed crossfades.
bool Waits(int effect) {
  // Effects 0, 4 and 23..127 return without waiting and so are counted in `instant_shows_`.
  return (effect >= 1 && effect <= kLastCatalogueEffect && effect != kCut) || effect >= kTimedCrossfadeFirst;
}

bool IsFrame(const Surface& s) {
  // The buffer must also hold exactly `height` rows of `Stride()` bytes, since the effects copy
  // whole row spans through `Row(y)`.
  return s.width == kScreenWidth && s.height == kScreenHeight && s.pixels.size() == s.Stride() * s.height;
}

}  // namespace

// A seed of 0 is replaced by 1.
Transitions::Transitions(FrameClock& clock, SurfaceSet& surfaces, Variables& vars, PresentationFlags& flags,
                         std::function<bool()> cut_only, uint32_t seed)
    : clock_(clock),
      surfaces_(surfaces),
      vars_(vars),
      flags_(flags),
      cut_only_(std::move(cut_only)),
      pacer_(clock),
      random_(seed == 0 ? 1 : seed) {}

bool Transitions::FramesUsable() const {
  return IsFrame(surfaces_.PrevSurface) && IsFrame(surfaces_.ScreenSurface) && IsFrame(surfaces_.BlendSurface);
}

void Transitions::ShowTransition(int effect) {
  // Clearing `EffectAbort` first means an abort left over from earlier cannot end this transition
  // at its first frame.
  flags_.EffectAbort = 0;
  flags_.EffectInterrupted = false;
  flags_.PresentationBusy = 1;
  flags_.EffectRunning = true;
  if (effect < 0) effect = 1;
  // The fast-graphics cut is chosen before the size check, so while `cut_only` holds, bad frame
  // sizes are never reported.
  if (cut_only_ && cut_only_()) effect = kCut;
  if (effect != kCut && !FramesUsable()) {
    std::fprintf(stderr, "tallow: transition %d: the frame surfaces are not 800 x 600; cutting\n", effect);
    effect = kCut;
  }

  // S016 is read once and used twice: raw, for the level count of effect 17, and through the
  // timing table.
  const int32_t speed_index = vars_.S[kTransitionSpeedVar];
  EffectRun run{clock_,
                pacer_,
                surfaces_.PrevSurface,
                surfaces_.ScreenSurface,
                surfaces_.BlendSurface,
                surfaces_.WipeSurface,
                flags_,
                TransitionTimingFor(speed_index),
                speed_index,
                random_};
  // Timed crossfades bypass the catalogue. Their result is ignored, so they never set
  // `EffectInterrupted`.
  if (effect >= kTimedCrossfadeFirst) {
    RunCrossfade(run, TimedCrossfadeSpeed(effect));
  } else {
    pacer_.Start();
    const bool completed = RunTransitionEffect(effect, run);
    // Crossfades 1..3 and the cut (below 5), and effect 17, never set `EffectInterrupted` even
    // when cut short.
    if (!completed && effect >= 5 && effect != 17) flags_.EffectInterrupted = true;
  }

  // The test uses the effect after any replacement, so cuts forced by `cut_only` or by bad frame
  // sizes count as instant.
  if (!Waits(effect)) ++instant_shows_;
  vars_.S[kTransitionSpeedVar] = 0;
  // With the full-screen layout variable non-zero, `PrevSurface` is assigned `ScreenSurface`, so
  // the next transition starts from the frame now shown.
  if (vars_.S[kFullScreenLayoutVar] != 0) surfaces_.PrevSurface = surfaces_.ScreenSurface;
  flags_.PresentationBusy = 0;
  flags_.EffectRunning = false;
}

void Transitions::CrossfadeTransition(CrossfadeSpeed speed) {
  flags_.PresentationBusy = 1;
  flags_.EffectRunning = true;
  flags_.EffectAbort = 0;
  if (FramesUsable()) {
    // Default timing and speed index 0 are passed, because only `speed` drives the crossfade. S016
    // is neither read nor reset here.
    EffectRun run{clock_, pacer_, surfaces_.PrevSurface, surfaces_.ScreenSurface, surfaces_.BlendSurface,
                  surfaces_.WipeSurface, flags_, TransitionTiming{}, 0, random_};
    RunCrossfade(run, speed);
  } else {
    // Unusable frame sizes fall back to a direct copy of the new frame, with no message printed.
    clock_.CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
  }
  flags_.PresentationBusy = 0;
  flags_.EffectRunning = false;
}

}  // namespace tallow
