// The day indicator: the picture "day%02d" of the story's day, colour over
// mask, in the top-left corner of the story screen.
#pragma once

#include <string>

#include "graphics/surface.h"
#include "resources/archive_set.h"

namespace tallow {

inline constexpr int kDayIndicatorX = 15;
inline constexpr int kDayIndicatorY = 15;

/// "day01" for day 1; "day-1" for day -1 (no such picture, as the engine
/// has always named it).
std::string DayPictureName(int day);

class DayIndicator {
 public:
  /// Makes the picture of `day` current, loading it when another day's is
  /// held. A missing picture keeps the one held before.
  void Load(const ArchiveSet& archives, int day);
  /// Draws the current picture into `screen` at (15, 15). False, drawing
  /// nothing, when there is none or it does not fit.
  bool Draw(Surface& screen) const;

  int day() const { return day_; }

 private:
  Surface picture_;
  int day_ = -1;
  bool asked_ = false;
};

}  // namespace tallow
