// Which message font sizes a game's character grid can hold: text is laid
// out at the game's own pitch, so a font larger than a cell runs into the
// next character, the next row and the name plate.
#pragma once

#include <cstdint>

#include "resources/game_definition.h"

namespace tallow {

/// The message font sizes, in points, offered to the player.
struct FontSizeRange {
  int32_t min = 0;
  int32_t max = 0;
};

/// The sizes of the settings' usual range 18..23 (widened down to the game's
/// own `FONT_SIZE`) whose characters fit the game's cells: a full-width
/// character's em may be one pixel wider than two columns of `TX_PITCH_X` (and
/// of `TX2_PITCH_X`) and one pixel taller than a row of `TX_PITCH_Y` (and of
/// `TX2_PITCH_Y`), as a face's ink sits inside its em with that much room and
/// the shadow takes one pixel more. A pitch of 0 sets no bound. The game's own
/// size (18 when it has none) is always offered.
FontSizeRange FittingFontSizes(const LayoutParams& layout);

}  // namespace tallow
