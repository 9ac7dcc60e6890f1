// The selection tree's drawing, its two-column hover, the blink and fade of
// a click and the call of the chosen entry's target.
#include "screens/selection_tree.h"

#include <cstdio>

#include "graphics/picture_loader.h"
#include "graphics/pixel_masked_draw.h"
#include "graphics/surface_copy.h"

namespace tallow {

namespace {

// Row geometry in window pixels: rows are 46 high from y 352, and each column is 230 high, room
// for exactly five rows (5 × 46 = 230). The left column spans x 100..380 and the right one x
// 380..710.
constexpr int kRowHeight = 46;
constexpr int kRowTop = 352;
constexpr int kLeftX = 100;
constexpr int kLeftWidth = 280;
constexpr int kRightX = 380;
constexpr int kRightWidth = 330;
constexpr int kColumnHeight = 230;
constexpr int kNamePitch = 12;
// Eight copies alternate unlit and lit, so a click blinks for 8 × 80 = 640 ms.
constexpr int kBlinks = 8;
constexpr int kBlinkMs = 80;

// Three pairs: 0/1 for left rows, 2/3 for the right column's first row and 4/5 for its other rows.
// In each pair DrawRow puts the first picture into the screen (unlit) and the second into the
// scene (lit).
constexpr std::array<const char*, 6> kRowPictures = {"tree1a", "tree1b", "tree2a", "tree2b", "tree3a", "tree3b"};

Rect LeftColumn() { return Rect{kLeftX, kRowTop, kLeftX + kLeftWidth, kRowTop + kColumnHeight}; }
Rect RightColumn() { return Rect{kRightX, kRowTop, kRightX + kRightWidth, kRowTop + kColumnHeight}; }
// Example: RowStrip(1, 2) is x 380..710, y 444..490.
Rect RowStrip(int column, int row) {
  const int x = column == 0 ? kLeftX : kRightX;
  const int w = column == 0 ? kLeftWidth : kRightWidth;
  return Rect{x, kRowTop + kRowHeight * row, x + w, kRowTop + kRowHeight * (row + 1)};
}
// The pointer zone of a row: one pixel below its picture's top.
bool InZone(int column, int row, int x, int y) {
  const int left = column == 0 ? kLeftX : kRightX;
  const int right = column == 0 ? kRightX : 710;
  const int top = 353 + kRowHeight * row;
  return x >= left && x < right && y >= top && y < top + 45;
}

}  // namespace

SelectionTree::SelectionTree(SurfaceSet& surfaces, const ArchiveSet& archives, GlyphRenderer& glyphs,
                             SelectionTreeHost& host)
    : surfaces_(surfaces), archives_(archives), glyphs_(glyphs), host_(host) {}

void SelectionTree::Load(std::span<const std::string_view> lines, bool found) {
  // levels_ is emptied before the check, so a missing definition leaves twelve empty levels and
  // loaded_ false, and Open then refuses.
  loaded_ = found;
  levels_ = {};
  if (!found) return;
  DefinitionWarnings warnings;
  levels_ = ReadSelectionTree(lines, &warnings);
  for (const std::string& w : warnings) host_.Warn(w);
}

bool SelectionTree::Open(int level) {
  if (!loaded_) {
    host_.Warn("seltree: the game has no \"seltree\" definition");
    return false;
  }
  if (level < 0 || level >= kTreeLevelCount) {
    host_.Warn("seltree: level " + std::to_string(level) + " is not 0 to 11");
    return false;
  }
  Surface& scene = surfaces_.SceneSurface;
  // PrevSurface keeps the scene as it was before the tree, so that Click can fade back to it.
  CopySurface(scene, surfaces_.PrevSurface);
  Surface picture;
  if (LoadPicture(archives_, "tree_base", picture)) DrawMaskedStacked(scene, 0, 304, picture);
  char name[16];
  // Level 0 loads "treelv1", level 11 "treelv12". A picture that fails to load is skipped without
  // a warning.
  std::snprintf(name, sizeof name, "treelv%d", level + 1);
  if (LoadPicture(archives_, name, picture)) DrawMaskedStacked(scene, 34, 248, picture);
  for (size_t i = 0; i < rows_.size(); ++i) {
    // The row pictures are loaded on each open and dropped again by ReleasePictures on click or
    // close.
    if (!LoadPicture(archives_, kRowPictures[i], rows_[i])) {
      host_.Warn(std::string("seltree: no picture ") + kRowPictures[i]);
    }
  }
  level_ = level;
  target_.clear();
  top_count_ = 0;
  child_count_ = 0;
  // The screen gets the base and level pictures, but not yet any rows. DrawRow then paints unlit
  // rows into the screen and lit rows into the scene, so the two surfaces become the unlit and lit
  // menus.
  CopySurface(scene, surfaces_.ScreenSurface);
  const std::vector<TreeEntry>& entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    // Only depth-0 entries become left rows. top_ records their index within the level.
    if (entries[i].depth != 0) continue;
    if (top_count_ == kTreeRows) {
      host_.Warn("seltree: level " + std::to_string(level) + " has more than 5 top entries; the rest are not shown");
      break;
    }
    top_[static_cast<size_t>(top_count_)] = static_cast<int>(i);
    DrawRow(0, top_count_++, entries[i]);
  }
  // BgSurface keeps the menu with an empty right column, and ClearRightColumn restores from it.
  CopySurface(surfaces_.ScreenSurface, surfaces_.BgSurface);
  host_.CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
  open_ = true;
  hover_code_ = 0;
  host_.TreeOpened();
  return true;
}

// Column 0 is the left one; the right column's first row has pictures of
// its own. Normal look into the screen, lit look into the scene.
void SelectionTree::DrawRow(int column, int row, const TreeEntry& entry) {
  // Column 0 uses pair 0, the right column's row 0 uses pair 2 and its other rows use pair 4.
  const size_t pair = column == 0 ? 0 : row == 0 ? 2 : 4;
  const int x = column == 0 ? kLeftX : kRightX;
  const int y = kRowTop + kRowHeight * row;
  if (rows_[pair].width > 0) DrawMaskedStacked(surfaces_.ScreenSurface, x, y, rows_[pair]);
  if (rows_[pair + 1].width > 0) DrawMaskedStacked(surfaces_.SceneSurface, x, y, rows_[pair + 1]);
  const int centre = column == 0 ? 230 : 560;
  glyphs_.DrawTextCentredPitch(entry.name, centre, kNamePitch, 0, surfaces_.ScreenSurface, y + 8);
  glyphs_.DrawTextCentredPitch(entry.name, centre, kNamePitch, 2, surfaces_.SceneSurface, y + 8);
}

void SelectionTree::ClearRightColumn() {
  const Rect r = RightColumn();
  // Both surfaces are cleared, because DrawRow writes right rows into both.
  CopyRect(surfaces_.BgSurface, r, surfaces_.SceneSurface, r.left, r.top);
  CopyRect(surfaces_.BgSurface, r, surfaces_.ScreenSurface, r.left, r.top);
}

void SelectionTree::Hover(int x, int y) {
  if (!open_) return;
  const int previous = hover_code_;
  int c = 0;
  // Left rows are tested first: left row 2 gives code 3 and right row 0 gives code 6.
  for (int j = 0; j < top_count_ && c == 0; ++j) {
    if (InZone(0, j, x, y)) c = j + 1;
  }
  for (int j = 0; j < child_count_ && c == 0; ++j) {
    if (InZone(1, j, x, y)) c = j + 6;
  }
  // Keeps the light while the pointer travels between the columns.
  if (c == 0 && x >= 360 && x < 730 && y > 322) {
    // Example: coming from a right row with 3 children, the light holds while y < 382 + 138 = 520.
    // Coming from a left row, it holds up to y 611.
    const bool from_left = previous >= 1 && previous <= 5;
    if ((from_left && y < 612) || (!from_left && y < 382 + kRowHeight * child_count_)) c = previous;
  }
  // An unchanged code repaints nothing, so pointer moves inside one row cost no drawing.
  if (c == previous) return;
  if (c == 0) {
    // Leaving every zone drops the children and the target, so a click afterwards does nothing.
    ClearRightColumn();
    host_.CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
    target_.clear();
    child_count_ = 0;
  } else if (c <= 5) {
    LightLeftRow(c - 1);
  } else {
    LightRightRow(c - 6);
  }
  hover_code_ = c;
}

void SelectionTree::LightLeftRow(int row) {
  // Order matters. The right column is emptied and the whole left column shown unlit, which
  // removes the previous lit row. Then the lit strip is shown, the children are drawn into both
  // surfaces, and the unlit right column is shown.
  ClearRightColumn();
  const Rect column = LeftColumn();
  host_.CopyToWindow(surfaces_.ScreenSurface, column, column.left, column.top);
  const Rect strip = RowStrip(0, row);
  host_.CopyToWindow(surfaces_.SceneSurface, strip, strip.left, strip.top);
  const int e = top_[static_cast<size_t>(row)];
  target_ = Entries()[static_cast<size_t>(e)].target;
  ListChildren(e);
  const Rect right = RightColumn();
  host_.CopyToWindow(surfaces_.ScreenSurface, right, right.left, right.top);
}

// The entries after `top_index` of the depth of the one right after it, up
// to the first of a smaller depth.
void SelectionTree::ListChildren(int top_index) {
  child_count_ = 0;
  const std::vector<TreeEntry>& entries = Entries();
  const size_t first = static_cast<size_t>(top_index) + 1;
  // The last entry of a level has nothing after it, so it lists no children.
  if (first >= entries.size()) return;
  const int depth = entries[first].depth;
  for (size_t i = first; i < entries.size(); ++i) {
    if (entries[i].depth < depth) break;
    if (entries[i].depth != depth) continue;
    if (child_count_ == kTreeRows) {
      host_.Warn("seltree: an entry has more than 5 sub-entries; the rest are not shown");
      break;
    }
    children_[static_cast<size_t>(child_count_)] = static_cast<int>(i);
    DrawRow(1, child_count_++, entries[i]);
  }
}

void SelectionTree::LightRightRow(int row) {
  // Copying the unlit right column removes the previous lit right row. The lit left row stays on
  // the window because nothing repaints it here.
  if (row >= child_count_) return;
  const Rect right = RightColumn();
  host_.CopyToWindow(surfaces_.ScreenSurface, right, right.left, right.top);
  const Rect strip = RowStrip(1, row);
  host_.CopyToWindow(surfaces_.SceneSurface, strip, strip.left, strip.top);
  target_ = Entries()[static_cast<size_t>(children_[static_cast<size_t>(row)])].target;
}

bool SelectionTree::Click() {
  // A row's target must be non-empty, so an entry without a target can be lit but never chosen.
  if (!open_ || target_.empty()) return false;
  // The blink lets the window's messages run: the tree takes no more input.
  open_ = false;
  // Left row r gives k = r and right row r gives k = r + 5. Example: code 7 gives k 6, which is
  // column 1, row 1.
  const int k = hover_code_ - 1;
  const Rect strip = RowStrip(k > 4 ? 1 : 0, k % 5);
  for (int i = 0; i < kBlinks; ++i) {
    // Even steps show the unlit strip and odd steps the lit one, so the eighth copy leaves it lit.
    const Surface& from = i % 2 == 0 ? surfaces_.ScreenSurface : surfaces_.SceneSurface;
    host_.CopyToWindow(from, strip, strip.left, strip.top);
    host_.Sleep(kBlinkMs);
  }
  // A rotation through three copies: the menu ends up in PrevSurface and the scene from before the
  // tree in ScreenSurface, so the crossfade runs from menu to scene. The scene is then copied back
  // into SceneSurface.
  CopySurface(surfaces_.ScreenSurface, surfaces_.SceneSurface);
  CopySurface(surfaces_.PrevSurface, surfaces_.ScreenSurface);
  CopySurface(surfaces_.SceneSurface, surfaces_.PrevSurface);
  host_.CrossfadeToScene();
  CopySurface(surfaces_.ScreenSurface, surfaces_.SceneSurface);
  // split holds views into this local copy, so they stay valid even if target_ changes while
  // CallTarget runs.
  const std::string target = target_;
  ReleasePictures();
  const TreeTarget split = SplitTreeTarget(target);
  host_.CallTarget(split.script, split.label);
  return true;
}

void SelectionTree::Close() {
  // After a click open_ is already false, so Close does not report TreeClosed again.
  if (!open_) return;
  ReleasePictures();
  open_ = false;
  host_.TreeClosed();
}

void SelectionTree::ReleasePictures() {
  for (Surface& s : rows_) s = Surface();
}

}  // namespace tallow
