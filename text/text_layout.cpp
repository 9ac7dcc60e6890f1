// The two text layouts and the auto-mode wait.
#include "text/text_layout.h"

#include <algorithm>

namespace tallow {

int ClampCoordinate(int64_t value) {
  constexpr int64_t kLimit = int64_t{1} << 24;
  // Limits every position to plus or minus 2^24, so sums of a few such values cannot overflow an
  // int.
  return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

Rect LayoutRect(int64_t x, int64_t y, int64_t w, int64_t h) {
  // A negative size counts as 0, so the right or bottom edge equals the left or top.
  return Rect{ClampCoordinate(x), ClampCoordinate(y), ClampCoordinate(x + std::max<int64_t>(w, 0)),
              ClampCoordinate(y + std::max<int64_t>(h, 0))};
}

TextLayout WindowTextLayout(const LayoutParams& layout) {
  // The two offsets are added in 64 bits before clamping; pitches and counts are passed through
  // unchanged.
  return TextLayout{true,
                    ClampCoordinate(int64_t{layout[TXW_OFS_X]} + layout[TX_OFS_X]),
                    ClampCoordinate(int64_t{layout[TXW_OFS_Y]} + layout[TX_OFS_Y]),
                    layout[TX_PITCH_X],
                    layout[TX_PITCH_Y],
                    layout[MOJI_MAX_X],
                    layout[MOJI_MAX_Y]};
}

TextLayout FullScreenTextLayout(const LayoutParams& layout) {
  return TextLayout{false,          layout[TX2_OFS_X],   layout[TX2_OFS_Y],  layout[TX2_PITCH_X],
                    layout[TX2_PITCH_Y], layout[MOJI_MAX2_X], layout[MOJI_MAX2_Y]};
}

TextLayout CurrentTextLayout(const LayoutParams& layout, const Variables& vars) {
  return vars.S[kFullScreenLayoutVar] == 0 ? WindowTextLayout(layout) : FullScreenTextLayout(layout);
}

int32_t AutoWaitTicks(int32_t page_chars, int32_t level) {
  const int32_t s = std::clamp(level, 0, 10);
  // With the level clamped to 0..10, the divisor stays between 12 and 22; 100 characters at level
  // 5 give 100 / 17 + 10 + 2 = 17 ticks.
  return page_chars / (22 - s) + 2 * s + 2;
}

}  // namespace tallow
