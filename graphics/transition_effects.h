// The catalogue of numbered transition effects: wipes, blinds, iris, tiles,
// interlace, mosaic, soft edges, slides and zooms from the old to the new frame.
#pragma once

#include <cstdint>
#include <random>

#include "graphics/frame_pacer.h"
#include "graphics/pixel_fades.h"
#include "graphics/presentation_flags.h"
#include "graphics/surface.h"
#include "graphics/transition_timing.h"

namespace tallow {

class FrameClock;

/// Everything one effect run works with. `prev` (the frame on screen) and
/// `screen` (the new frame) and `blend` must be 800 x 600; effects 15 and 16
/// draw into `prev`. `wipe` is the rule picture of effect 5, any size (only
/// the part it shares with the frame is used; the rest of the mask keeps
/// whatever `blend` held).
struct EffectRun {
  FrameClock& clock;
  FramePacer& pacer;
  Surface& prev;
  const Surface& screen;
  Surface& blend;
  const Surface& wipe;
  const PresentationFlags& flags;  ///< polled after every frame
  TransitionTiming timing;         ///< from the speed index
  int32_t speed_index = 0;         ///< S016 as set, for the level count of effect 17
  std::minstd_rand& random;        ///< effects 8 and 14
};

/// Runs effect 1..22 into the window (23 and above, and 0, show nothing).
/// The pacer must have been started. Returns false when `EffectAbort` cut it
/// short; the window then already shows `screen`. A completed effect leaves
/// exactly `screen` in the window.
bool RunTransitionEffect(int effect, EffectRun& run);

/// The timed full-frame crossfade from `prev` to `screen` at `speed`, paced by
/// run.pacer (started here), ended early by `EffectAbort`; finally shows
/// `screen` and lets the window process its messages. Returns false when cut
/// short.
bool RunCrossfade(EffectRun& run, CrossfadeSpeed speed);

}  // namespace tallow
