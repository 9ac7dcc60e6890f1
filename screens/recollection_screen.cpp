// The recollection screen: drawing, the pointer, record slots and the queue.
#include "screens/recollection_screen.h"

#include <algorithm>
#include <cstdio>

#include "graphics/picture_loader.h"
#include "graphics/surface_copy.h"
#include "resources/name_case.h"
#include "text/proportional_text.h"

namespace tallow {

namespace {

// The font face given to every GlyphStyle on this screen.
constexpr const char* kFace = "ＭＳ Ｐゴシック";
// Text heights in pixels: grid entries, slot entries and the slot name.
constexpr int kEntryHeight = 11;
constexpr int kSlotEntryHeight = 12;
constexpr int kSlotNameHeight = 17;
constexpr int kSlotTextX = 572;
constexpr int kTabX = recollection_layout::kTabLeft;
constexpr int kTabTop = recollection_layout::kTabTop;
constexpr int kTabWidth = recollection_layout::kTabWidth;
constexpr int kTabStep = recollection_layout::kTabStep;
constexpr int kCellWidth = recollection_layout::kCellWidth;
constexpr int kCellHeight = recollection_layout::kCellHeight;
// A page shows at most this many entry lines after its label.
constexpr int kPageWalkLines = 150;
// Only the first five categories have buttons, even when the definition lists up to eight.
constexpr int kShownCategoryButtons = 5;
// Added to the pointer, less the grab offset, to find where a dragged entry is dropped.
constexpr int kDropShiftX = 50;
constexpr int kDropShiftY = 10;

// Colours are 0x00BBGGRR.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kUnseenGrey = 0xC0C0C0;
constexpr uint32_t kSelectedRed = 0x3000FF;
constexpr uint32_t kHoverGreen = 0x00FF00;
constexpr uint32_t kHoverBlue = 0xFF0000;

constexpr std::string_view kUnseenText = "\x81\x48\x81\x48\x81\x48";  // "？？？"

// Half-open: the right and bottom edges are outside.
bool Inside(Rect r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void LoadScreenPicture(const ArchiveSet& archives, const char* name, Surface& into) {
  if (LoadPicture(archives, name, into)) return;
  // The surface is emptied so that no earlier picture is drawn.
  into = Surface();
  std::fprintf(stderr, "tallow: recollection: picture \"%s\" is missing; it is drawn as nothing\n", name);
}

}  // namespace

namespace layout = recollection_layout;

RecollectionScreen::RecollectionScreen(const RecollectionDefinition& definition, const RecollectionSeenFlags& seen,
                                       RecollectionData& slots, PlayQueue queue, Surface& screen,
                                       GlyphSource& glyphs, RecollectionHost& host)
    : definition_(definition), seen_(seen), slots_(slots), queue_(queue), screen_(screen), glyphs_(glyphs),
      host_(host) {
  // -1 marks a grid cell that holds no playable entry, so the pointer finds nothing there.
  cells_.fill(-1);
}

void RecollectionScreen::LoadPictures(const ArchiveSet& archives) {
  LoadScreenPicture(archives, "ss_kaiso", pictures_.base);
  LoadScreenPicture(archives, "ss_kaiso2", pictures_.lit);
  LoadScreenPicture(archives, "ss_kaiso_p", pictures_.tabs);
}

void RecollectionScreen::Open() {
  const RecollectionPages& pages = definition_.pages;
  // The category is kept within the shown buttons and each page within its category's pages: with
  // 7 categories category_ stays in 0..4, and with none it becomes 0.
  category_ = std::clamp(category_, 0, std::max(0, std::min(pages.category_count, kShownCategoryButtons) - 1));
  for (int c = 0; c < kRecollectionCategories; ++c) {
    pages_[c] = std::clamp(pages_[c], 0, std::max(0, pages.page_count[c] - 1));
  }
  // Hover, selection, a drag and a pending double click from an earlier visit are cleared before
  // anything is drawn.
  host_.Opened();
  hover_ = {};
  selected_ = 0;
  drag_entry_ = 0;
  drag_from_place_ = -1;
  countdown_ = 0;
  DrawAll();
}

void RecollectionScreen::DrawAll() {
  // The category area clears the whole screen, so it comes first. The page and the slot panel are
  // drawn over it, then everything is shown at once.
  DrawCategoryArea();
  DrawPage();
  DrawSlotPanel();
  PresentArea(screen_.Bounds());
}

// The same rectangle of screen_ is copied to the window at the same place.
void RecollectionScreen::PresentArea(Rect area) { host_.CopyToWindow(screen_, area, area.left, area.top); }

void RecollectionScreen::DrawText(std::string_view sjis, int height, bool bold, uint32_t colour, Surface& into,
                                  int x, int y) {
  const GlyphStyle style{kFace, FontSize::Pixels(height), bold, true};
  // A black shadow one pixel right and down, then the text in its colour over it.
  DrawProportionalText(glyphs_, sjis, style, kBlack, into, x + 1, y + 1);
  DrawProportionalText(glyphs_, sjis, style, colour, into, x, y);
}

void RecollectionScreen::DrawCategoryArea() {
  // A missing base picture leaves black, never a screen of another size.
  std::fill(screen_.pixels.begin(), screen_.pixels.end(), uint8_t{0});
  CopyRect(pictures_.base, pictures_.base.Bounds(), screen_, 0, 0);
  const Rect button = layout::CategoryButton(category_);
  CopyRect(pictures_.lit, button, screen_, button.left, button.top);
  const int count = definition_.pages.page_count[category_];
  if (count > 1) {
    // The left column of "ss_kaiso_p" draws every tab; the right column redraws only the current
    // page's tab. With 3 pages on page 1, {0,0,W,3*step} is drawn, then {W,step,2W,2*step} at
    // kTabTop + step.
    CopyRect(pictures_.tabs, Rect{0, 0, kTabWidth, count * kTabStep}, screen_, kTabX, kTabTop);
    const int page = pages_[category_];
    CopyRect(pictures_.tabs, Rect{kTabWidth, page * kTabStep, 2 * kTabWidth, (page + 1) * kTabStep}, screen_, kTabX,
             kTabTop + page * kTabStep);
  }
  // Every category redraw quiets the story, including the one done when the screen opens.
  host_.QuietStory();
}

void RecollectionScreen::DrawPage() {
  // The grid's click area reaches under the page tabs; the page restores
  // only what lies left of them, so the tabs drawn before it stay.
  const Rect grid{layout::kGridArea.left, layout::kGridArea.top, kTabX, layout::kGridArea.bottom};
  CopyRect(pictures_.base, grid, screen_, grid.left, grid.top);
  // Cleared before any early return, so an empty page leaves no stale clickable cells.
  cells_.fill(-1);
  if (category_ >= definition_.pages.category_count || definition_.pages.page_count[category_] == 0) return;
  const std::string& label = definition_.pages.labels[category_][pages_[category_]];
  const int first = FindPageLine(definition_, std::string_view(label).substr(1));
  if (first < 0) return;
  // The walk ends at the list's end or kPageWalkLines lines after the label, whichever comes
  // first.
  const int last = std::min<int>(static_cast<int>(definition_.texts.size()), first + 1 + kPageWalkLines);
  int k = 0;
  for (int i = first + 1; i < last && k < kRecollectionGridCells; ++i) {
    const std::string& text = definition_.texts[i];
    if (!text.empty() && text[0] == ':') break;
    if (!text.empty() && text[0] == '*') {
      // A heading starts a new row: k is rounded up to a multiple of the column count, and a k
      // already at a row start stays.
      k = (k + kRecollectionGridColumns - 1) / kRecollectionGridColumns * kRecollectionGridColumns;
      if (k >= kRecollectionGridCells) break;
      // A bare "*" only breaks the row and takes no row of its own.
      if (!IsShownHeading(text)) continue;
      const Rect row = layout::GridCell(k);
      // A heading fills a whole row whether or not it is seen; only a seen one is drawn.
      if (seen_.Test(i)) DrawText(std::string_view(text).substr(1), kEntryHeight, true, kWhite, screen_, row.left, row.top);
      k += kRecollectionGridColumns;
      continue;
    }
    const Rect at = layout::GridCell(k);
    // An unseen entry, or one without a script, is shown as the grey placeholder and gets no cell,
    // so it can be neither hovered nor dragged.
    if (seen_.Test(i) && !definition_.scripts[i].empty()) {
      cells_[k] = i;
      DrawText(text, kEntryHeight, false, kWhite, screen_, at.left, at.top);
    } else {
      DrawText(kUnseenText, kEntryHeight, false, kUnseenGrey, screen_, at.left, at.top);
    }
    ++k;
  }
}

void RecollectionScreen::DrawSlotPanel() {
  CopyRect(pictures_.base, layout::kSlotPanel, screen_, layout::kSlotPanel.left, layout::kSlotPanel.top);
  const Rect buttons{layout::SlotButton(0).left, layout::SlotButton(0).top, layout::SlotButton(kRecordSlots - 1).right,
                     layout::SlotButton(0).bottom};
  CopyRect(pictures_.base, buttons, screen_, buttons.left, buttons.top);
  // The current slot's button comes from the lit picture; the others were restored from the base.
  const Rect current = layout::SlotButton(slot_);
  CopyRect(pictures_.lit, current, screen_, current.left, current.top);
  CopyRect(pictures_.base, layout::kSlotNameArea, screen_, layout::kSlotNameArea.left, layout::kSlotNameArea.top);
  DrawText(RecordSlotName(slots_, slot_), kSlotNameHeight, false, kWhite, screen_, 84, 564);
  const auto slot = CurrentSlot();
  // A slot's places are read up to the first 0, which ends the list.
  for (int place = 0; place < kShownSlotPlaces && slot[place] != 0; ++place) {
    const int32_t entry = slot[place];
    // An index outside the list is skipped, but the places after it are still drawn.
    if (entry < 0 || static_cast<size_t>(entry) >= definition_.texts.size()) continue;
    // selected_ is a 1-based place; 0 selects none.
    const uint32_t colour = place + 1 == selected_ ? kSelectedRed : kWhite;
    DrawText(definition_.texts[entry], kSlotEntryHeight, false, colour, screen_, kSlotTextX,
             layout::SlotPlace(place).top);
  }
}

void RecollectionScreen::PresentSlotPanel() {
  PresentArea(layout::kSlotPanel);
  // The row of slot buttons, which lies outside the panel.
  PresentArea(Rect{72, 514, 512, 557});
  PresentArea(layout::kSlotNameArea);
}

RecollectionElement RecollectionScreen::ElementAt(int x, int y) const {
  using Kind = RecollectionElement::Kind;
  if (Inside(layout::kGridArea, x, y)) {
    // The column is clamped, so a point right of the last whole column counts as the last column.
    const int column = std::min((x - layout::kGridArea.left) / kCellWidth, kRecollectionGridColumns - 1);
    const int k = (y - layout::kGridArea.top) / kCellHeight * kRecollectionGridColumns + column;
    if (k < kRecollectionGridCells && cells_[k] >= 0) return {Kind::Cell, k};
  }
  if (Inside(layout::kSlotPanel, x, y)) {
    const int place = (y - layout::kSlotPanel.top) / layout::kSlotRowHeight;
    // Only a place holding an entry is an element.
    if (place < kShownSlotPlaces && slots_.slots[slot_][place] != 0) return {Kind::SlotPlace, place};
  }
  for (int b = kExitButton; b <= kRenameSlotButton; ++b) {
    if (Inside(layout::Button(b), x, y)) return {Kind::Button, b};
  }
  for (int s = 0; s < kRecordSlots; ++s) {
    // The current slot's button is not an element, so it is never lit or pressed.
    if (s != slot_ && Inside(layout::SlotButton(s), x, y)) return {Kind::SlotButton, s};
  }
  return {};
}

namespace {

Rect ElementArea(const RecollectionElement& e) {
  using Kind = RecollectionElement::Kind;
  switch (e.kind) {
    case Kind::Cell: return layout::GridCell(e.index);
    case Kind::SlotPlace: return layout::SlotPlace(e.index);
    case Kind::Button: return layout::Button(e.index);
    case Kind::SlotButton: return layout::SlotButton(e.index);
    default: return {};
  }
}

}  // namespace

void RecollectionScreen::LightElement(const RecollectionElement& e) {
  using Kind = RecollectionElement::Kind;
  const Rect area = ElementArea(e);
  if (e.kind == Kind::Button || e.kind == Kind::SlotButton) {
    // Buttons are lit only in the window; screen_ keeps the unlit look, which RestoreElement
    // copies back.
    host_.CopyToWindow(pictures_.lit, area, area.left, area.top);
    return;
  }
  if (e.kind != Kind::Cell && e.kind != Kind::SlotPlace) return;
  // Cells and places are lit on a copy of their area in scratch_, so screen_ stays unlit.
  scratch_.Resize(area.Width(), area.Height());
  CopyRect(screen_, area, scratch_, 0, 0);
  if (e.kind == Kind::Cell) {
    DrawText(definition_.texts[cells_[e.index]], kEntryHeight, false, kHoverGreen, scratch_, 0, 0);
  } else {
    const int32_t entry = slots_.slots[slot_][e.index];
    if (entry > 0 && static_cast<size_t>(entry) < definition_.texts.size()) {
      // The slot text's x is made relative to the area, since scratch_ starts at area.left.
      DrawText(definition_.texts[entry], kSlotEntryHeight, false, kHoverBlue, scratch_, kSlotTextX - area.left, 0);
    }
  }
  host_.CopyToWindow(scratch_, scratch_.Bounds(), area.left, area.top);
}

void RecollectionScreen::RestoreElement(const RecollectionElement& e) {
  if (e.kind == RecollectionElement::Kind::None) return;
  PresentArea(ElementArea(e));
}

void RecollectionScreen::MouseMove(int x, int y) {
  // During a drag only the image moves; hover is not updated.
  if (dragging()) {
    MoveDragImage(x, y);
    return;
  }
  const RecollectionElement e = ElementAt(x, y);
  if (e == hover_) return;
  RestoreElement(hover_);
  hover_ = e;
  LightElement(e);
}

void RecollectionScreen::MoveDragImage(int x, int y) {
  // The previous image is erased by showing screen_ under it, then the image is drawn so that the
  // grab point stays under the pointer.
  EndDragImage();
  const int left = x - grab_x_;
  const int top = y - grab_y_;
  host_.CopyToWindow(drag_image_, drag_image_.Bounds(), left, top);
  drag_shown_ = Rect{left, top, left + drag_image_.width, top + drag_image_.height};
}

void RecollectionScreen::EndDragImage() {
  if (drag_shown_.Empty()) return;
  // Clipped to the screen, since the image may hang off its edges.
  const Rect on_screen{std::max(0, drag_shown_.left), std::max(0, drag_shown_.top),
                       std::min(kScreenWidth, drag_shown_.right), std::min(kScreenHeight, drag_shown_.bottom)};
  if (!on_screen.Empty()) PresentArea(on_screen);
  drag_shown_ = {};
}

void RecollectionScreen::MouseDown(bool right, int x, int y) {
  using Kind = RecollectionElement::Kind;
  // Presses are ignored until the current drag is dropped.
  if (dragging()) return;
  const RecollectionPages& pages = definition_.pages;
  for (int k = 0; k < std::min(pages.category_count, kShownCategoryButtons); ++k) {
    if (k == category_ || !Inside(layout::CategoryButton(k), x, y)) continue;
    category_ = k;
    hover_ = {};
    DrawAll();
    return;
  }
  const int count = pages.page_count[category_];
  // A tab is hit by its row: with kTabStep 20, y = kTabTop + 45 picks page 2, if there are more
  // than 2 pages.
  if (count > 1 && x >= kTabX && x < kTabX + kTabWidth && y >= kTabTop && (y - kTabTop) / kTabStep < count) {
    pages_[category_] = (y - kTabTop) / kTabStep;
    hover_ = {};
    DrawAll();
    return;
  }
  // A press takes what is under it even when no move came first.
  MouseMove(x, y);
  const RecollectionElement e = hover_;
  // A second left press on a cell while the countdown started by the first one still runs plays
  // that cell's scene.
  if (e.kind == Kind::Cell && !right && countdown_ > 0) {
    TryHovered();
    return;
  }
  if (e.kind == Kind::Cell && right) {
    host_.Preview(definition_.scripts[cells_[e.index]]);
    hover_ = {};
    DrawAll();
    return;
  }
  if (right) return;
  if (e.kind == Kind::Cell || e.kind == Kind::SlotPlace) {
    const Rect area = ElementArea(e);
    // -1 marks a drag from the grid; a slot place gives its index, which the drop removes.
    drag_from_place_ = e.kind == Kind::SlotPlace ? e.index : -1;
    drag_entry_ = e.kind == Kind::Cell ? cells_[e.index] : slots_.slots[slot_][e.index];
    grab_x_ = x - area.left;
    grab_y_ = y - area.top;
    // Starts the double-click window that Tick counts down.
    countdown_ = kDoubleClickTicks;
    // A slot read from a damaged file may hold an index past the list: it
    // can still be dragged out, it just has no text to show.
    const bool listed = drag_entry_ > 0 && static_cast<size_t>(drag_entry_) < definition_.texts.size();
    const std::string_view text = listed ? std::string_view(definition_.texts[drag_entry_]) : std::string_view();
    const GlyphStyle style{kFace, FontSize::Pixels(kEntryHeight), false, true};
    // Two pixels wider than the text for the shadow, and no wider than a cell.
    drag_image_ = Surface(std::clamp(MeasureProportionalText(glyphs_, text, style) + 2, 2, kCellWidth), kCellHeight);
    DrawText(text, kEntryHeight, false, kWhite, drag_image_, 0, 0);
    if (drag_from_place_ >= 0) {
      // Dragging from a slot also selects that place.
      selected_ = drag_from_place_ + 1;
      DrawSlotPanel();
      PresentSlotPanel();
    }
    return;
  }
  if (e.kind == Kind::SlotButton) {
    slot_ = e.index;
    selected_ = 0;
    hover_ = {};
    DrawSlotPanel();
    PresentSlotPanel();
    return;
  }
  if (e.kind == Kind::Button) PressButton(e.index);
}

void RecollectionScreen::MouseUp(int x, int y) {
  if (!dragging()) return;
  EndDragImage();
  const int32_t entry = drag_entry_;
  const int from = drag_from_place_;
  drag_entry_ = 0;
  drag_from_place_ = -1;
  // The drop point is the image's corner plus the shift: pointer (600, 300) grabbed at (10, 5)
  // drops at (640, 305).
  const int drop_x = x + kDropShiftX - grab_x_;
  const int drop_y = y + kDropShiftY - grab_y_;
  const auto slot = CurrentSlot();
  if (Inside(layout::kSlotPanel, drop_x, drop_y)) {
    // A moved entry leaves its old place before it is dropped into the new one.
    if (from >= 0) RemoveSlotPlace(slot, from);
    const int place = DropIntoSlot(slot, (drop_y - layout::kSlotPanel.top) / layout::kSlotRowHeight, entry);
    selected_ = place + 1;
  } else if (from >= 0) {
    RemoveSlotPlace(slot, from);
    selected_ = 0;
  } else {
    // A grid entry dropped outside the panel changes nothing and redraws nothing.
    return;
  }
  hover_ = {};
  DrawSlotPanel();
  PresentSlotPanel();
}

void RecollectionScreen::Tick() {
  // Called once a tick; a double click must come within kDoubleClickTicks ticks.
  if (countdown_ > 0) --countdown_;
}

void RecollectionScreen::PressButton(int button) {
  auto slot = CurrentSlot();
  switch (button) {
    case kExitButton:
      hover_ = {};
      FreePictures();
      host_.Leave();
      return;
    case kPlaySlotButton:
      std::copy(slot.begin(), slot.end(), queue_.begin());
      // Play starts only when the slot's first place holds an entry.
      if (queue_[0] != 0) PlayFrom(0);
      return;
    case kClearSlotButton:
      std::fill(slot.begin(), slot.end(), 0);
      selected_ = 0;
      hover_ = {};
      DrawSlotPanel();
      PresentSlotPanel();
      return;
    default:
      // Every other button index, including rename, opens the name dialog.
      host_.AskSlotName(slot_, RecordSlotName(slots_, slot_));
      return;
  }
}

bool RecollectionScreen::RegisterHovered() {
  if (hover_.kind != RecollectionElement::Kind::Cell) return false;
  // If AppendToSlot refuses the entry, nothing is drawn.
  if (!AppendToSlot(CurrentSlot(), cells_[hover_.index])) return false;
  DrawSlotPanel();
  PresentSlotPanel();
  return true;
}

bool RecollectionScreen::TryHovered() {
  if (hover_.kind != RecollectionElement::Kind::Cell) return false;
  // Cleared first, so the queue holds just this one scene.
  std::fill(queue_.begin(), queue_.end(), 0);
  queue_[0] = cells_[hover_.index];
  return PlayFrom(0);
}

void RecollectionScreen::NameSlot(int slot, std::string_view sjis_name) {
  if (slot < 0 || slot >= kRecordSlots) return;
  auto& name = slots_.names[slot];
  name.fill('\0');
  // One byte is kept back and the rest filled with zeros, so the name always ends in a zero byte.
  const std::string_view kept = WholeSjisCharacters(sjis_name, kRecordSlotNameBytes - 1);
  std::copy(kept.begin(), kept.end(), name.begin());
  // The panel is drawn again only for the current slot, and only while the base picture is loaded.
  if (slot != slot_ || pictures_.base.width == 0) return;
  DrawSlotPanel();
  PresentSlotPanel();
}

bool RecollectionScreen::Playable(int32_t entry) const {
  // 0 marks an empty place in slots and the queue, so entry 0 is never playable.
  return entry > 0 && entry < kRecollectionEntries && static_cast<size_t>(entry) < definition_.scripts.size() &&
         !definition_.scripts[entry].empty() && seen_.Test(entry);
}

std::string RecollectionScreen::SceneScript(int entry) const {
  if (!Playable(entry)) return {};
  return "k_" + definition_.scripts[entry];
}

bool RecollectionScreen::PlayFrom(int position) {
  if (position < 0 || position >= kPlayQueueLength || !Playable(queue_[position])) return false;
  // more looks only at the next place; a later playable entry after an empty one is not reached.
  const bool more = position + 1 < kPlayQueueLength && Playable(queue_[position + 1]);
  // When the host refuses, nothing here changes either.
  if (!host_.PlayScene(SceneScript(queue_[position]), more)) return false;
  // The position is kept in the element just past the queue, where ReturnFromScene reads it back.
  queue_[kPlayQueueLength] = position;
  hover_ = {};
  drag_entry_ = 0;
  countdown_ = 0;
  return true;
}

void RecollectionScreen::ReturnFromScene(bool finish) {
  host_.StopLoopEffect();
  // Unless finish is set, the next queued scene plays; if it cannot, the replay ends as if finish
  // had been set.
  if (!finish && PlayFrom(queue_[kPlayQueueLength] + 1)) return;
  host_.ReplayEnded();
  hover_ = {};
  selected_ = 0;
  DrawAll();
}

}  // namespace tallow
