// The yes/no panel's darkening and hit tests.
#include "screens/confirm_panel_rules.h"

#include <span>

#include "graphics/pixel_rows.h"

namespace tallow {

namespace {

constexpr int kEdgeStep = 12;
constexpr int kOuterWeight = 255;
constexpr int kMiddleWeight = 63;
constexpr int kUntouched = 256;

// The word "はい" as the built-in panel lays it out.
constexpr Rect kBuiltInYes{300, 194, 370, 224};

}  // namespace

int BandRowWeight(int row) {
  if (row < 0 || row >= kBandHeight) return kUntouched;
  // Distance to the nearer band edge: rows 0 and 87 both give 0.
  const int from_edge = row < kBandHeight / 2 ? row : kBandHeight - 1 - row;
  if (from_edge >= kBandEdgeRows) return kMiddleWeight;
  // For example, row 5 keeps 255 - 60 = 195 of 256.
  return kOuterWeight - kEdgeStep * from_edge;
}

void DarkenBand(Surface& band) {
  // Capped at 88, so a taller surface keeps its lower rows as they are.
  const int rows = band.height < kBandHeight ? band.height : kBandHeight;
  for (int r = 0; r < rows; ++r) {
    const std::span<uint8_t> row(band.Row(r), band.Stride());
    ScaleBytes(row, row, BandRowWeight(r));
  }
}

bool RectHolds(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

int BuiltInPanelChoice(int x, int y) { return RectHolds(kBuiltInYes, x, y) ? kYesChoice : kNoChoice; }

int PicturePanelChoice(int x, int y, const Rect& yes, const Rect& no) {
  int choice = kNoChoice;
  if (RectHolds(yes, x, y)) choice = kYesChoice;
  // Tested after yes, so where the two overlap, no replaces yes.
  if (RectHolds(no, x, y)) choice = kNoButtonChoice;
  return choice;
}

}  // namespace tallow
