// A stored window place is used only while it can still be reached.
#include "platform/window_place.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace tallow {
namespace {

TEST(WindowPlace, TitleAreaMustLieOnAConnectedDisplay) {
  // The second display spans x 1920..3199 and is only 800 pixels tall.
  const std::vector<DisplayBounds> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 800}};
  struct Case {
    const char* name;
    WindowGeometry window;
    bool on;
  };
  // The two "left of the desktop" cases show the threshold: at x -736 an 800-wide window keeps 64
  // pixels on the desktop, which is accepted, and at -737 only 63. A title at y 900 lies below the
  // second display, and the INT_MAX case must not overflow.
  const Case cases[] = {
      {"centred on the first", {560, 230, 800, 620}, true},
      {"on the second display", {2200, 100, 800, 620}, true},
      {"across both", {1500, 100, 800, 620}, true},
      {"below the second display's bottom", {2200, 900, 800, 620}, false},
      {"right of every display", {3300, 100, 800, 620}, false},
      {"left of the desktop, 64 px still showing", {-736, 100, 800, 620}, true},
      {"left of the desktop, 63 px showing", {-737, 100, 800, 620}, false},
      {"title above the top", {100, -20, 800, 620}, false},
      {"no size", {100, 100, 0, 0}, false},
      {"numbers at the ends of int", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleAreaOnDisplays(c.window, two), c.on) << c.name;
  // With no displays there is nowhere the title can lie.
  EXPECT_FALSE(TitleAreaOnDisplays({0, 0, 800, 620}, {})) << "no display at all";
}

}  // namespace
}  // namespace tallow
