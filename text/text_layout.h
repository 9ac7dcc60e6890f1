// The two text layouts of the message window (in a window at the bottom, or
// over the whole darkened scene) and the auto-mode wait of a page.
#pragma once

#include <cstdint>

#include "graphics/surface.h"
#include "resources/game_definition.h"
#include "script/variables.h"

namespace tallow {


/// Where characters go, in pixels and half-width columns.
struct TextLayout {
  bool window = true;  ///< the window layout: row 0 is the speaker name, rows are indented
  int origin_x = 0;
  int origin_y = 0;
  int pitch_x = 0;      ///< pixels per half-width column
  int pitch_y = 0;      ///< pixels per row
  int wrap_column = 0;  ///< half-width columns before a row wraps
  int rows = 0;         ///< rows the redraw walks (`MOJI_MAX_Y` / `MOJI_MAX2_Y`)
};

/// The window layout (`TXW_OFS_*` + `TX_OFS_*`, `TX_PITCH_*`, `MOJI_MAX_*`)
/// or the full-screen one (`TX2_OFS_*`, `TX2_PITCH_*`, `MOJI_MAX2_*`).
TextLayout WindowTextLayout(const LayoutParams& layout);
TextLayout FullScreenTextLayout(const LayoutParams& layout);
/// A pixel position from layout values, clamped to +-2^24 so that values a
/// game definition gets wrong cannot overflow the arithmetic of positions.
int ClampCoordinate(int64_t value);

/// The rectangle at (x, y) of w x h from layout values, with every edge
/// clamped as `ClampCoordinate` does (a negative size gives an empty one).
Rect LayoutRect(int64_t x, int64_t y, int64_t w, int64_t h);

/// The layout S160 selects.
TextLayout CurrentTextLayout(const LayoutParams& layout, const Variables& vars);

/// Ticks of the 55 ms timer that auto mode waits at a click wait:
/// page_chars / (22 - level) + 2 x level + 2. The level is taken as 0..10
/// (a script can store anything in S026; outside that range the divisor could
/// reach 0 or the wait turn negative and never run out).
int32_t AutoWaitTicks(int32_t page_chars, int32_t level);

}  // namespace tallow
