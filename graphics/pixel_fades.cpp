// The timed crossfade loop and the screen fade speeds.
#include "graphics/pixel_fades.h"

#include <algorithm>

#include "graphics/pixel_frames.h"

namespace tallow {

CrossfadeSpeed FadeBySpeed(int type) {
  switch (type) {
    case 1: return {24, 40};
    case 2: return {12, 40};
    case 3: return {5, 50};
    case 4: return {2, 50};
    default: return {12, 40};
  }
}

int CrossfadeTransition(const Surface& prev, const Surface& screen, Surface& blend, CrossfadeSpeed speed,
                        const FramePresenter& present) {
  // A zero step would never reach the new frame.
  const int step = std::max(speed.step, 1);
  int w = 0;
  int last = 0;
  while (w <= 256) {
    CrossfadeFrame(screen, prev, blend, w);
    last = w;
    const int periods = present(blend, speed.delay_ms);
    if (periods <= 0) break;
    // Periods and steps come from a pacer and a table; keep a wild count from wrapping.
    w += static_cast<int>(std::min<long long>(static_cast<long long>(step) * periods, 257));
  }
  return last;
}

}  // namespace tallow
