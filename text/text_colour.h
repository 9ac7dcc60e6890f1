// The text colour model: the fixed 8-entry colour table, the speaker's
// default colour, and colour values as the game data writes them.
#pragma once

#include <cstdint>

namespace tallow {

/// Colour values as the game data and S037 hold them: 0x00BBGGRR, red in the
/// lowest byte (so 0x00FFFF is yellow).
inline constexpr uint32_t kWhiteColour = 0xFFFFFF;
inline constexpr uint32_t kYellowColour = 0x00FFFF;

/// A colour as the surfaces store it.
struct Bgr {
  uint8_t b = 0;
  uint8_t g = 0;
  uint8_t r = 0;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};

/// The B, G, R bytes of a 0x00BBGGRR colour value (the top byte is ignored).
Bgr BgrFromColourValue(uint32_t value);

/// The colour of a colour index: 0 gives `default_colour` (0x00BBGGRR), any
/// other index takes entry (index mod 8, its low three bits) of the table
/// 0 white, 1 green (0,128,0), 2 red, 3 purple (128,0,128), 4 yellow,
/// 5 blue, 6 cyan, 7 silver (192,192,192); so 8 is white and 9 green.
Bgr TextColourOf(int index, uint32_t default_colour);

/// A text colour for the high-contrast message window (a near-black
/// backdrop): every channel lifted half way to full, so that the colour
/// codes stay apart and each stands out from the backdrop; white stays white.
Bgr HighContrastColour(Bgr colour);

/// The byte the text grid's colour plane keeps for a colour index: 0 for 0,
/// else the low three bits, with 8 for a non-zero multiple of 8 so that it
/// still selects white rather than the default colour.
uint8_t ColourIndexByte(int index);

}  // namespace tallow
