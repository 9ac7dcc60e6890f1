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
#include "screens/recollection_slots.h"
#include "screens/recollection_definition.h"
#include "screens/recollection_host.h"
#include "text/glyph_source.h"

namespace tallow {

/// The screen's pictures: the base screen, the same with every button lit,
/// and the strip of page tabs (unlit column at x 0, lit at x 28).
struct RecollectionPictures {
  Surface base, lit, tabs;
};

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
