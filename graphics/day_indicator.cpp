// The day indicator's picture and its draw.
#include "graphics/day_indicator.h"

#include <cstdio>

#include "graphics/picture_loader.h"
#include "graphics/pixel_masked_draw.h"

namespace tallow {

std::string DayPictureName(int day) {
  char name[24];
  std::snprintf(name, sizeof name, "day%02d", day);
  return name;
}

void DayIndicator::Load(const ArchiveSet& archives, int day) {
  // Composing the stage asks for the picture every time; it is read from
  // the archive only when the day changes.
  if (asked_ && day == day_) return;
  asked_ = true;
  day_ = day;
  Surface loaded;
  if (LoadPicture(archives, DayPictureName(day), loaded)) picture_ = std::move(loaded);
}

bool DayIndicator::Draw(Surface& screen) const {
  if (picture_.width <= 0 || picture_.height < 2) return false;
  return DrawMaskedStacked(screen, kDayIndicatorX, kDayIndicatorY, picture_);
}

}  // namespace tallow
