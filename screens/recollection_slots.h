// The recollection screen's fixed layout and its record slots as plain
// data: where each element lies, slot names, dropping and removing places.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "screens/global_data.h"

namespace tallow {

/// The play queue: 50 entry indexes (0 ends it) and the position in its 51st.
inline constexpr int kPlayQueueLength = 50;
using PlayQueue = std::span<int32_t, kPlayQueueLength + 1>;

/// Places of a record slot that the screen shows and fills.
inline constexpr int kShownSlotPlaces = 25;
/// Grid cells: three columns of 28 rows fit the grid's click area.
inline constexpr int kRecollectionGridColumns = 3;
inline constexpr int kRecollectionGridCells = 84;
/// Ticks (55 ms) in which a second press on an entry plays it.
inline constexpr int kDoubleClickTicks = 5;

/// What lies under the pointer.
struct RecollectionElement {
  enum class Kind { None, Cell, SlotPlace, Button, SlotButton };
  Kind kind = Kind::None;
  int index = 0;  ///< the cell (0..83), place (0..24), button (RecollectionButton) or slot (0..9)
  bool operator==(const RecollectionElement&) const = default;
};

/// The four buttons of the screen.
enum RecollectionButton { kExitButton = 0, kPlaySlotButton = 1, kClearSlotButton = 2, kRenameSlotButton = 3 };

/// The whole screen's fixed layout, in window pixels (right and bottom exclusive).
namespace recollection_layout {
inline constexpr int kTabLeft = 519;  ///< the page tabs' column, 28 wide, 58 a page from y 159
inline constexpr int kTabTop = 159;
inline constexpr int kTabWidth = 28;
inline constexpr int kTabStep = 58;
inline constexpr int kCellWidth = 166;  ///< a grid cell
inline constexpr int kCellHeight = 15;
Rect CategoryButton(int k);  ///< k 0..4
Rect PageTab(int page);      ///< page 0..7
Rect GridCell(int k);        ///< k 0..83
inline constexpr Rect kGridArea{25, 155, 523, 575};
inline constexpr Rect kSlotPanel{568, 155, 768, 505};
inline constexpr int kSlotRowHeight = 14;
Rect SlotPlace(int place);   ///< place 0..24
Rect SlotButton(int slot);   ///< slot 0..9
Rect Button(int button);     ///< RecollectionButton
inline constexpr Rect kSlotNameArea{84, 562, 400, 583};
}  // namespace recollection_layout

/// A record slot's name for the screen: its stored name, or "Record Slot n"
/// (n = slot + 1) when that is empty.
std::string RecordSlotName(const RecollectionData& data, int slot);

/// Takes the place `place` (0..49) out of `slot`: the places after it move up.
void RemoveSlotPlace(std::span<int32_t, kRecordSlotEntries> slot, int place);
/// Drops `entry` on row `row` (0..24) of `slot`: a filled row gets it and the
/// rows below it move down (the 25th shown place falls off); an empty row
/// appends it after the last filled place. Returns the place it went to, or
/// -1 (nothing changed) when `row` is outside 0..24.
int DropIntoSlot(std::span<int32_t, kRecordSlotEntries> slot, int row, int32_t entry);
/// Puts `entry` into the first empty place among the first 25; false when full.
bool AppendToSlot(std::span<int32_t, kRecordSlotEntries> slot, int32_t entry);

/// The lines of a scene script that the picture preview shows: those with
/// "GRA", "GRB" or "SPR" (any case) from their second character on.
std::vector<std::string> PreviewLines(std::span<const std::string_view> script_lines);

}  // namespace tallow
