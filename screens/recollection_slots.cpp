// The recollection screen's layout and the record slots' places.
#include "screens/recollection_slots.h"

#include <algorithm>

#include "resources/name_case.h"

namespace tallow {

namespace {

// Computes the screen's element rectangles from fixed origins and strides, and edits a record
// slot's places in place. Places hold entry indexes, and 0 marks an empty place. Removing a place
// shifts the later places up, dropping either inserts at a filled row or appends after the filled
// run, and appending takes the first empty shown place. Slot names come from fixed name bytes,
// with a numbered label when a name is empty.
constexpr int kTabX = recollection_layout::kTabLeft;
constexpr int kTabTop = recollection_layout::kTabTop;
constexpr int kTabWidth = recollection_layout::kTabWidth;
constexpr int kTabStep = recollection_layout::kTabStep;
constexpr int kCellWidth = recollection_layout::kCellWidth;
constexpr int kCellHeight = recollection_layout::kCellHeight;

// The stored name: the bytes up to the first NUL.
std::string_view StoredName(const std::array<char, kRecordSlotNameBytes>& name) {
  // With no NUL in the array, the whole array is the name.
  const auto end = std::find(name.begin(), name.end(), '\0');
  return std::string_view(name.data(), static_cast<size_t>(end - name.begin()));
}

}  // namespace

namespace recollection_layout {
// The buttons sit 148 apart: k 1 spans x 166..304.
Rect CategoryButton(int k) { return Rect{18 + 148 * k, 83, 156 + 148 * k, 143}; }
Rect PageTab(int page) { return Rect{kTabX, kTabTop + kTabStep * page, kTabX + kTabWidth, kTabTop + kTabStep * (page + 1)}; }
// Cells fill row by row across three columns: k 4 is column 1, row 1, at x 191, y 170.
Rect GridCell(int k) {
  const int x = 25 + kCellWidth * (k % kRecollectionGridColumns);
  const int y = 155 + kCellHeight * (k / kRecollectionGridColumns);
  return Rect{x, y, x + kCellWidth, y + kCellHeight};
}
// Rows stack down the slot panel 14 pixels apart: place 2 starts at y 183.
Rect SlotPlace(int place) {
  const int y = kSlotPanel.top + kSlotRowHeight * place;
  return Rect{kSlotPanel.left, y, kSlotPanel.right, y + kSlotRowHeight};
}
Rect SlotButton(int slot) { return Rect{72 + 44 * slot, 514, 116 + 44 * slot, 557}; }
Rect Button(int button) {
  switch (button) {
    case kExitButton: return Rect{561, 547, 671, 589};
    case kPlaySlotButton: return Rect{674, 547, 784, 589};
    case kClearSlotButton: return Rect{674, 504, 777, 534};
    default: return Rect{418, 559, 520, 587};
  }
}
}  // namespace recollection_layout

std::string RecordSlotName(const RecollectionData& data, int slot) {
  // An out-of-range slot gives an empty string, not a numbered label.
  if (slot < 0 || slot >= kRecordSlots) return {};
  const std::string_view name = StoredName(data.names[slot]);
  if (!name.empty()) return std::string(name);
  return "Record Slot " + std::to_string(slot + 1);
}

// Shifts across the whole span, not just the 25 shown places, and zeroes the last place so the
// filled places stay contiguous.
void RemoveSlotPlace(std::span<int32_t, kRecordSlotEntries> slot, int place) {
  if (place < 0 || place >= kRecordSlotEntries) return;
  std::copy(slot.begin() + place + 1, slot.end(), slot.begin() + place);
  slot.back() = 0;
}

int DropIntoSlot(std::span<int32_t, kRecordSlotEntries> slot, int row, int32_t entry) {
  if (row < 0 || row >= kShownSlotPlaces) return -1;
  // A filled row shifts rows row..23 down by one, so the entry in row 24 is overwritten; places
  // beyond the shown 25 are untouched.
  if (slot[row] != 0) {
    std::copy_backward(slot.begin() + row, slot.begin() + kShownSlotPlaces - 1, slot.begin() + kShownSlotPlaces);
    slot[row] = entry;
    return row;
  }
  // Because slot[row] is 0 here, the scan stops at or before row and stays in range. For example,
  // with places 0 and 1 filled, a drop on row 7 lands in place 2.
  int place = 0;
  while (place < kShownSlotPlaces && slot[place] != 0) ++place;
  slot[place] = entry;
  return place;
}

bool AppendToSlot(std::span<int32_t, kRecordSlotEntries> slot, int32_t entry) {
  for (int place = 0; place < kShownSlotPlaces; ++place) {
    if (slot[place] != 0) continue;
    slot[place] = entry;
    return true;
  }
  return false;
}

// Keeps lines of at least four characters whose characters 1..3 uppercase to a preview word; the
// first character is not checked.
std::vector<std::string> PreviewLines(std::span<const std::string_view> script_lines) {
  std::vector<std::string> out;
  for (std::string_view line : script_lines) {
    if (line.size() < 4) continue;
    const std::string word = UpperCaseName(line.substr(1, 3));
    if (word == "GRA" || word == "GRB" || word == "SPR") out.emplace_back(line);
  }
  return out;
}

}  // namespace tallow
