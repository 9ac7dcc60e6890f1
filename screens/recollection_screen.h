// The recollection screen (game mode 8): categories and page tabs, the grid
// of entries with unseen ones masked, the ten record slots filled by drag
// and drop, and the play queue of the scenes replayed from it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "resources/archive_set.h"
#include "screens/global_data.h"
#include "screens/recollection_definition.h"
#include "screens/recollection_host.h"
#include "text/glyph_source.h"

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

/// The screen's pictures: the base screen, the same with every button lit,
/// and the strip of page tabs (unlit column at x 0, lit at x 28).
struct RecollectionPictures {
  Surface base, lit, tabs;
};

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

class RecollectionScreen {
 public:
  /// Keeps references: the list and its seen bits, the record slots, the play
  /// queue (`LayoutParams` 0..50), the screen surface drawn into, the glyphs.
  RecollectionScreen(const RecollectionDefinition& definition, const RecollectionSeenFlags& seen,
                     RecollectionData& slots, PlayQueue queue, Surface& screen, GlyphSource& glyphs,
                     RecollectionHost& host);

  /// "ss_kaiso", "ss_kaiso2" and "ss_kaiso_p"; a missing one is reported and
  /// drawn as nothing.
  void LoadPictures(const ArchiveSet& archives);
  /// Test and bench entry: the pictures as given.
  void SetPictures(RecollectionPictures pictures) { pictures_ = std::move(pictures); }
  /// Frees the pictures (the screen is left).
  void FreePictures() { pictures_ = {}; }

  /// The `kaisou` command: the screen opens on the remembered category and
  /// pages, nothing hovered or selected, and shows itself.
  void Open();
  /// Draws everything into the screen surface and the window.
  void DrawAll();

  /// The pointer in game mode 8 (window coordinates).
  void MouseMove(int x, int y);
  /// `right`: the right button; any other button acts as the left.
  void MouseDown(bool right, int x, int y);
  void MouseUp(int x, int y);
  /// One timer tick in game mode 8: the double-click countdown.
  void Tick();

  /// "登録": the hovered seen entry into the current slot's first empty place.
  bool RegisterHovered();
  /// "確認": plays the hovered seen entry alone.
  bool TryHovered();
  /// The slot-name dialog closed with `sjis_name` for `slot` (cut to 63 bytes).
  void NameSlot(int slot, std::string_view sjis_name);

  /// Plays the queue from `position`: false (nothing played) when the entry
  /// there is empty or not a playable scene.
  bool PlayFrom(int position);
  /// The `vend` command or a replay menu item: `finish` ends the queue, else
  /// the next queued scene plays. When none is left the story comes back and
  /// the screen is drawn again.
  void ReturnFromScene(bool finish);

  // What the state dump and tests look at.
  int category() const { return category_; }
  int page() const { return pages_[category_]; }
  int slot() const { return slot_; }
  int selected() const { return selected_; }
  RecollectionElement hover() const { return hover_; }
  bool dragging() const { return drag_entry_ != 0; }
  int countdown() const { return countdown_; }
  /// The entry index shown in grid cell `k`, -1 when none (unseen or empty).
  int CellEntry(int k) const { return k >= 0 && k < kRecollectionGridCells ? cells_[k] : -1; }
  /// The scene script replayed for entry `entry` ("k_" and its script), empty
  /// when the entry plays nothing.
  std::string SceneScript(int entry) const;

 private:
  void DrawCategoryArea();
  void DrawPage();
  void DrawSlotPanel();
  void DrawText(std::string_view sjis, int height, bool bold, uint32_t colour, Surface& into, int x, int y);
  void PresentArea(Rect area);
  /// The slot panel, the slot buttons and the slot name onto the window.
  void PresentSlotPanel();
  RecollectionElement ElementAt(int x, int y) const;
  void LightElement(const RecollectionElement& e);
  void RestoreElement(const RecollectionElement& e);
  void MoveDragImage(int x, int y);
  void EndDragImage();
  void PressButton(int button);
  std::span<int32_t, kRecordSlotEntries> CurrentSlot() { return slots_.slots[slot_]; }
  bool Playable(int32_t entry) const;

  const RecollectionDefinition& definition_;
  const RecollectionSeenFlags& seen_;
  RecollectionData& slots_;
  PlayQueue queue_;
  Surface& screen_;
  GlyphSource& glyphs_;
  RecollectionHost& host_;
  RecollectionPictures pictures_;

  int category_ = 0;
  std::array<int, kRecollectionCategories> pages_{};
  int slot_ = 0;
  int selected_ = 0;  ///< 1-based place of the current slot, 0 none
  RecollectionElement hover_;
  std::array<int, kRecollectionGridCells> cells_{};
  int32_t drag_entry_ = 0;
  int drag_from_place_ = -1;  ///< the slot place the drag began on, -1 from the grid
  int grab_x_ = 0, grab_y_ = 0;
  Rect drag_shown_{};         ///< where the drag image is on the window
  Surface drag_image_;
  Surface scratch_;
  int countdown_ = 0;
};

}  // namespace tallow
