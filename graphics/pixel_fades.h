// The timed full-frame crossfade and its speed table, split into the pixel
// work (here) and the presenting and pacing (the caller's presenter).
#pragma once

#include <functional>

#include "graphics/surface.h"

namespace tallow {

/// The pace of a timed crossfade: the weight rises by `step` for every period
/// of `delay_ms` milliseconds that has passed.
struct CrossfadeSpeed {
  int step = 16;
  int delay_ms = 10;
};

/// The crossfade speed of a screen fade type: 1 (24, 40), 2 (12, 40),
/// 3 (5, 50), 4 (2, 50), any other value (12, 40).
CrossfadeSpeed FadeBySpeed(int type);

/// Shows one frame of a fade and waits for the next: the caller copies
/// `frame` to the window, waits with its frame pacer for `delay_ms`, and
/// returns the number of whole periods that passed (at least 1), or 0 when the
/// player cut the fade short.
using FramePresenter = std::function<int(const Surface& frame, int delay_ms)>;

/// The frame loop of the timed crossfade from `prev` (the frame on screen) to
/// `screen` (the new frame): with w from 0, `CrossfadeFrame` (screen, prev, w)
/// into `blend`, hand `blend` to `present`; stop when it returns 0 or less,
/// else w += step x the periods it reports; continue while w <= 256. So w = 0
/// shows the old frame and a last w of 256 the new one; a slow machine skips
/// steps instead of slowing down. A step below 1 counts as 1.
///
/// The caller owns the rest: it starts its pacer and sets its busy and effect
/// flags before, and afterwards clears them and shows `screen` itself (the
/// loop can end on a weight below 256). Returns the last weight drawn.
int CrossfadeTransition(const Surface& prev, const Surface& screen, Surface& blend, CrossfadeSpeed speed,
                        const FramePresenter& present);

}  // namespace tallow
