// `ShowTransition`: reveals the new frame (`ScreenSurface`) over the old one
// (`PrevSurface`) with a numbered effect or a timed crossfade.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

#include "graphics/frame_pacer.h"
#include "graphics/pixel_fades.h"
#include "graphics/presentation_flags.h"
#include "graphics/surface_set.h"
#include "script/variables.h"

namespace tallow {

class FrameClock;

class Transitions {
 public:
  /// `cut_only` tells whether every transition must be a plain cut: the fast
  /// graphics setting (`GMode`) is on or the player is skipping. An empty
  /// function counts as "no". `seed` seeds the random order of effects 8, 14.
  Transitions(FrameClock& clock, SurfaceSet& surfaces, Variables& vars, PresentationFlags& flags,
              std::function<bool()> cut_only, uint32_t seed = 1);

  /// Reveals `ScreenSurface` over what the window shows now (which must be
  /// `PrevSurface`). Effects: negative = 1; 0 nothing; 1 quick, 2 slow,
  /// 3 speed-index crossfade; 4 cut; 5..22 the effect catalogue; 23..127
  /// nothing; 128 and up a crossfade of about that many milliseconds. A cut
  /// replaces every effect while `cut_only` says so. Blocks until done,
  /// processing window messages between frames; a non-zero `EffectAbort`
  /// ends it at once with the new frame shown (and for effects 5..22 but 17
  /// sets `EffectInterrupted`). The speed index S016 is 0 again afterwards;
  /// `EffectAbort` is left as the player set it. Frame surfaces that are not
  /// 800 x 600 are reported on standard error and the new frame is cut in.
  /// Once the host wants the program to end (FrameClock::HostQuit) every
  /// effect ends at its next frame, as after a click.
  void ShowTransition(int effect);

  /// How many transitions so far returned without waiting: cuts (also those
  /// of `cut_only`) and effects 0 and 23..127. Each still composed and
  /// showed a frame without letting input in, so a script step that does
  /// one hands the thread back as after a line that waits. Wraps.
  uint32_t InstantShows() const { return instant_shows_; }

  /// The timed full-frame crossfade from `PrevSurface` to `ScreenSurface`
  /// (the fades of the screens, `FadeBySpeed`): the weight rises by `step`
  /// every `delay_ms` milliseconds; sets and clears `PresentationBusy` and
  /// `EffectRunning`, ends early on `EffectAbort`, shows `ScreenSurface` last.
  void CrossfadeTransition(CrossfadeSpeed speed);

  /// The frame clock the effects run on (started by every transition).
  FramePacer& Pacer() { return pacer_; }

 private:
  bool FramesUsable() const;

  FrameClock& clock_;
  SurfaceSet& surfaces_;
  Variables& vars_;
  PresentationFlags& flags_;
  std::function<bool()> cut_only_;
  FramePacer pacer_;
  std::minstd_rand random_;
  uint32_t instant_shows_ = 0;
};

/// The system variables the transitions read and write.
inline constexpr int kTransitionSpeedVar = 16;   ///< S016, the one-shot speed index

}  // namespace tallow
