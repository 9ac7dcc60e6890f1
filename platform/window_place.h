// Whether a remembered window place can still be reached: the displays
// connected now may be fewer or smaller than when the place was stored.
#pragma once

#include <span>

#include "platform/platform.h"

namespace tallow {

/// A display's place on the desktop, in desktop pixels.
struct DisplayBounds {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// True when the window at `geometry` keeps enough of its top edge on one of
/// `displays` to be grabbed and moved: at least 64 pixels of its width (all of
/// it when narrower) and its top 32 rows. A window of no size is never on one.
bool TitleAreaOnDisplays(const WindowGeometry& geometry, std::span<const DisplayBounds> displays);

}  // namespace tallow
