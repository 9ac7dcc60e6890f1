// What the map screen asks of the engine around it: pictures, the window,
// the day indicator, showing the opened map and running a place's target.
#pragma once

#include <string_view>

#include "graphics/surface.h"

namespace tallow {

/// Every hook has a harmless default, so that a test host overrides only what
/// it looks at. The engine implements them all.
class MapScreenHost {
 public:
  virtual ~MapScreenHost() = default;
  /// Loads a picture by name into `out`; false leaves `out` as it was.
  virtual bool LoadPicture(std::string_view /*name*/, Surface& /*out*/) { return false; }
  /// Copies `area` of `picture` to the window's picture at (x, y).
  virtual void CopyToWindow(const Surface& /*picture*/, Rect /*area*/, int /*x*/, int /*y*/) {}
  /// Draws the day indicator into `screen` when the story shows one.
  virtual void DrawDayIndicator(Surface& /*screen*/) {}
  /// Shows `ScreenSurface` over `PrevSurface` (a cut, paced as transitions are).
  virtual void ShowScreen() {}
  /// Leaves the map for a place: `script` from its start or from `label`.
  virtual void RunTarget(std::string_view /*script*/, std::string_view /*label*/) {}
};

}  // namespace tallow
