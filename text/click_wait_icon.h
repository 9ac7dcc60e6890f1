// The animated click-wait icon: which frame to show, and one frame composed
// over the screen into a small work surface (the screen itself never gets it).
#pragma once

#include <cstdint>

#include "graphics/surface.h"

namespace tallow {

/// The frame shown at a counter value: (counter >> timing) mod patterns.
/// The timing is taken as 0..31 and fewer than 1 pattern shows frame 0.
int ClickWaitFrame(uint32_t counter, int timing, int patterns);

/// Composes frame `frame` of `icons` (frames of work's size side by side in
/// the upper half, their masks at the same places of the lower half) over the
/// screen area at (x, y) into `work`: each row is `MaskBlendRow` over
/// (width x 3) / 8 groups. Screen pixels outside the screen count as black;
/// bytes the icon picture does not cover keep the screen.
void ComposeClickWait(const Surface& screen, int x, int y, const Surface& icons, int frame, Surface& work);

}  // namespace tallow
