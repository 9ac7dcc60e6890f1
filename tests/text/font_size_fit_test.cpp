// The message font sizes a game's character grid can hold.
#include "text/font_size_fit.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

// Each case sets the font size and both pitch pairs, TX and TX2, on a fresh layout; a zero pitch
// puts no bound on the range, and a game's own size is offered as a bound even past 23 or when it
// does not fit.
TEST(FittingFontSizes, OnlySizesWhoseCharactersFitTheGamesCells) {
  struct Case {
    const char* name;
    int font_size, pitch_x, pitch_y, pitch2_x, pitch2_y;
    int32_t min, max;
  };
  // Points to em pixels: 16 -> 21, 17 -> 23, 18 -> 24, 19 -> 25, 20 -> 27, 21 -> 28, 23 -> 31.
  for (const Case& c : {
           Case{"the demo: 20-pixel columns hold its own 16 only", 16, 10, 28, 13, 32, 16, 16},
           Case{"24-pixel columns take 18 and 19", 18, 12, 30, 12, 30, 18, 19},
           Case{"the full-screen grid bounds it too", 18, 14, 40, 12, 40, 18, 19},
           Case{"26-pixel rows stop at 20", 18, 20, 26, 20, 26, 18, 20},
           Case{"no pitch, no size: the usual 18 to 23", 0, 0, 0, 0, 0, 18, 23},
           Case{"a game's own size above 23 stays offered", 25, 20, 40, 20, 40, 18, 25},
           Case{"a game's own size is offered even when it does not fit", 20, 8, 20, 8, 20, 18, 20},
       }) {
    // Prints the case name with any failure inside this loop pass.
    SCOPED_TRACE(c.name);
    LayoutParams layout;
    layout[FONT_SIZE] = c.font_size;
    layout[TX_PITCH_X] = c.pitch_x;
    layout[TX_PITCH_Y] = c.pitch_y;
    layout[TX2_PITCH_X] = c.pitch2_x;
    layout[TX2_PITCH_Y] = c.pitch2_y;
    // min and max are both offered sizes: "18 and 19" expects min 18, max 19.
    const FontSizeRange range = FittingFontSizes(layout);
    EXPECT_EQ(range.min, c.min);
    EXPECT_EQ(range.max, c.max);
  }
}

}  // namespace
}  // namespace tallow
