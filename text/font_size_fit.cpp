// The message font sizes that fit a game's character grid.
#include "text/font_size_fit.h"

#include <algorithm>

#include "text/glyph_types.h"

namespace tallow {

namespace {

constexpr int32_t kUsualMinPoints = 18;
constexpr int32_t kUsualMaxPoints = 23;

// Whether an em of `em` pixels fits a cell `cell` pixels long (0: no bound).
bool FitsCell(int em, int32_t cell) { return cell <= 0 || em <= cell + 1; }

bool Fits(const LayoutParams& layout, int32_t points) {
  const int em = FontSize::Points(points).em_pixels;
  return FitsCell(em, 2 * layout[TX_PITCH_X]) && FitsCell(em, 2 * layout[TX2_PITCH_X]) &&
         FitsCell(em, layout[TX_PITCH_Y]) && FitsCell(em, layout[TX2_PITCH_Y]);
}

}  // namespace

FontSizeRange FittingFontSizes(const LayoutParams& layout) {
  const int32_t own = layout[FONT_SIZE] > 0 ? layout[FONT_SIZE] : kUsualMinPoints;
  FontSizeRange range{std::min(kUsualMinPoints, own), own};
  for (int32_t points = own + 1; points <= kUsualMaxPoints && Fits(layout, points); ++points) range.max = points;
  return range;
}

}  // namespace tallow
