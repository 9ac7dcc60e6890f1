// The plug screen: its item table, the page, the hover and the rolls.
#include "screens/plug_screen.h"

#include <algorithm>
#include <cstring>

#include "graphics/frame_pacer.h"
#include "graphics/surface_copy.h"

namespace tallow {

namespace {

// Items 1 to 20 sit in four blocks of five: upper left, upper right, lower left, lower right; each
// is 40 rows tall on a 45-row pitch.
constexpr int kColumnLeft[2] = {35, 402};
constexpr int kColumnRight[2] = {397, 764};
constexpr int kUpperTop = 26;
constexpr int kLowerTop = 258;
constexpr int kItemPitch = 45;
constexpr int kItemHeight = 40;
constexpr int kItemsPerColumn = 5;
// Fixed point with 8 fraction bits: each output row steps kRollScale / rows through the source.
// Example: 300 rows give a step of 512, so row r takes source row 2r; 600 rows give 256, a plain
// copy.
constexpr int kRollScale = kScreenHeight * 256;

void SqueezeInto(const Surface& source, int rows, Surface& out, int first_row) {
  if (rows <= 0) return;
  const int step = kRollScale / rows;
  for (int r = 0; r < rows; ++r) {
    const int from = std::min(r * step / 256, source.height - 1);
    std::memcpy(out.Row(first_row + r), source.Row(from), std::min(out.Stride(), source.Stride()));
  }
}

}  // namespace

Rect PlugItemRect(int item) {
  if (item < 1 || item > kPlugItemCount) return {};
  if (item == 21) return {35, 485, 397, 530};
  if (item == 22) return {402, 490, 764, 535};
  if (item == kPlugExitItem) return {653, 552, 790, 580};
  // Example: item 7 is block 1, k 1, so column 1 and top 26 + 45 = 71, giving {402, 71, 764, 111}.
  const int block = (item - 1) / kItemsPerColumn;  // 0, 1 upper; 2, 3 lower
  const int k = (item - 1) % kItemsPerColumn;
  const int column = block % 2;
  const int top = (block < 2 ? kUpperTop : kLowerTop) + kItemPitch * k;
  return {kColumnLeft[column], top, kColumnRight[column], top + kItemHeight};
}

void SqueezeRoll(const Surface& top, const Surface& bottom, int h, Surface& out) {
  h = std::clamp(h, 0, kScreenHeight);
  // The resize comes before the source check, so `out` is screen-sized even when nothing is drawn
  // into it.
  if (out.width != kScreenWidth || out.height != kScreenHeight) out.Resize(kScreenWidth, kScreenHeight);
  if (!SurfaceUsable(top) || !SurfaceUsable(bottom) || top.height <= 0 || bottom.height <= 0) return;
  SqueezeInto(top, h, out, 0);
  SqueezeInto(bottom, kScreenHeight - h, out, h);
}

bool PlugScreen::Shown(int item) const {
  if (item == kPlugExitItem) return true;
  if (item < 1 || item >= kPlugExitItem) return false;
  // Item 1 reads S119 and item 22 reads S140.
  return vars_.S[static_cast<size_t>(kPlugFirstVar + item - 1)] != 0;
}

std::vector<int> PlugScreen::ShownItems() const {
  std::vector<int> items;
  for (int item = 1; item <= kPlugItemCount; ++item) {
    if (Shown(item)) items.push_back(item);
  }
  return items;
}

void PlugScreen::Roll(const Surface& top, const Surface& bottom) {
  FrameClock& clock = host_.Clock();
  FramePacer pacer(clock);
  pacer.Start();
  Surface frame(kScreenWidth, kScreenHeight);
  // Each pass advances h by 32 rows times what Wait returns; the loop stops before h reaches 600,
  // so Open and Leave draw the finished frame themselves.
  for (int h = kPlugRollStep; h < kScreenHeight; h += kPlugRollStep * pacer.Wait(kPlugRollPeriodMs)) {
    SqueezeRoll(top, bottom, h, frame);
    clock.CopyToWindow(frame, frame.Bounds(), 0, 0);
  }
}

void PlugScreen::Open() {
  host_.LockMenus(true);
  host_.SetBusy(true);
  host_.LoadPicture("plug_0", page_);
  Surface all(kScreenWidth, kScreenHeight);
  host_.LoadPicture("plug_1", all);
  host_.LoadPicture("plug_exp", strips_);
  // Hidden items keep their "plug_0" look; only shown items are copied in from "plug_1".
  for (int item : ShownItems()) {
    const Rect r = PlugItemRect(item);
    CopyRect(all, r, page_, r.left, r.top);
  }
  host_.LoadPicture("plug_2", lit_);
  // The story frame is kept before ScreenSurface takes the page, since Leave restores it and both
  // rolls draw from it.
  CopySurface(surfaces_.ScreenSurface, story_);
  CopySurface(page_, surfaces_.ScreenSurface);
  // The page is the top source, so it grows down over the shrinking story.
  Roll(page_, story_);
  host_.Clock().CopyToWindow(page_, page_.Bounds(), 0, 0);
  host_.SetBusy(false);
  open_ = true;
  hovered_ = 0;
}

int PlugScreen::ItemAt(int x, int y) const {
  for (int item = 1; item <= kPlugItemCount; ++item) {
    if (!Shown(item)) continue;
    const Rect r = PlugItemRect(item);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return item;
  }
  return 0;
}

void PlugScreen::Hover(int x, int y) {
  if (!open_) return;
  const int item = ItemAt(x, y);
  // Same item as before: nothing to redraw.
  if (item == hovered_) return;
  FrameClock& window = host_.Clock();
  const Rect strip_area{kPlugStripX, kPlugStripY, kPlugStripX + kPlugStripWidth, kPlugStripY + kPlugStripHeight};
  if (hovered_ != 0) {
    const Rect old = PlugItemRect(hovered_);
    window.CopyToWindow(page_, old, old.left, old.top);
    // The strip area is wiped only when no item follows, since a new item's strip covers it.
    if (item == 0) window.CopyToWindow(page_, strip_area, strip_area.left, strip_area.top);
  }
  if (item != 0) {
    const Rect lit = PlugItemRect(item);
    window.CopyToWindow(lit_, lit, lit.left, lit.top);
    // Item i's strip starts at row 28 (i - 1); the exit, item 23, reads rows 616 to 643.
    const int strip_top = kPlugStripHeight * (item - 1);
    window.CopyToWindow(strips_, Rect{0, strip_top, kPlugStripWidth, strip_top + kPlugStripHeight}, kPlugStripX,
                        kPlugStripY);
  }
  hovered_ = item;
}

bool PlugScreen::Click(bool left, int x, int y) {
  if (!open_) return false;
  if (left) {
    // Hover first, so a press without an earlier move still finds the item under it.
    Hover(x, y);
    if (hovered_ != kPlugExitItem) return false;
  }
  Leave();
  return true;
}

void PlugScreen::Leave() {
  if (!open_) return;
  host_.SetBusy(true);
  // ScreenSurface gets the story back before the roll, and the window is drawn from it once the
  // roll stops.
  CopySurface(story_, surfaces_.ScreenSurface);
  Roll(story_, page_);
  host_.LockMenus(false);
  host_.Clock().CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
  host_.SetBusy(false);
  open_ = false;
  hovered_ = 0;
  strips_ = Surface{};
  story_ = Surface{};
}

}  // namespace tallow
