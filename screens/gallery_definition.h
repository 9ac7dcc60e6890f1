// The reader of the "view" script: one gallery view (its settings, buttons,
// cells and set blocks) and the start-up lists of pictures and scenes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "screens/scene_unlocks.h"

namespace tallow {

inline constexpr int kGalleryMaxSets = 18;
inline constexpr int kGalleryCells = 50;          ///< cells 1..50 (cell 50 is drawn, never hit)
inline constexpr int kGalleryEntryPictures = 50;  ///< pictures of one entry at most
inline constexpr int kGalleryPageButtons = 18;    ///< P0..P17
inline constexpr int kGalleryViewButtons = 10;    ///< M0..M9
inline constexpr int kGallerySetBlockLines = 51;  ///< lines a set block holds at most
/// Where a cell without a position line lies: off the screen.
inline constexpr int kGalleryOffScreen = -999;

/// The view kinds of `TYPE`.
enum class GalleryKind : int32_t { Pictures = 0, Scenes = 1, PictureMusic = 2, MusicRoom = 3 };

/// A page button (P n) or view button (M d). An unset rectangle is all -1
/// and is never hit.
struct GalleryButton {
  bool defined = false;
  Rect area{-1, -1, -1, -1};
  int first_set = 0;
  int last_set = 99;
  int target = 0;  ///< page buttons: the set to go to (default n)

  /// Whether the button shows on set `set`.
  bool ShownOn(int set) const { return defined && set >= first_set && set <= last_set; }
};

/// One entry of a set block; `present` false for a cell with no entry line.
/// Every entry keeps fields 0..2 as flag, script and caption, whatever the
/// view's kind, so that any view can serve as the scene list.
struct GalleryEntry {
  bool present = false;
  std::vector<std::string> pictures;  ///< picture galleries (upper-cased)
  int first_picture = 0;              ///< the view's picture number of pictures[0]
  int32_t flag = 0;                   ///< scene galleries: game flag E(flag)
  std::string script;                 ///< scene galleries: the script replayed
  std::string caption;                ///< scene galleries: shown while hovered
};

/// One page of a view: its two full pictures and its entries (index 1..50).
struct GallerySet {
  std::string normal, lit;
  std::array<GalleryEntry, kGalleryCells + 1> entries{};
};

struct GalleryPoint {
  int x = kGalleryOffScreen;
  int y = kGalleryOffScreen;
};

/// Everything one opening of a view reads. Names are upper-cased.
struct GalleryView {
  bool found = false;  ///< the section ":" + name exists
  std::string name;
  GalleryKind kind = GalleryKind::Pictures;
  std::string plate, plate2, per_num;
  int set_count = 1;   ///< 1..18
  int32_t music = 0;   ///< `MUSIC`: 0 none
  int cell_width = 0, cell_height = 0;
  Rect next{-1, -1, -1, -1}, prev{-1, -1, -1, -1}, exit{-1, -1, -1, -1};
  Rect caption{-1, -1, -1, -1};  ///< left -1: no caption area
  GalleryPoint per_pos{0, 0};
  std::array<GalleryPoint, kGalleryCells + 1> cells{};
  std::array<GalleryButton, kGalleryPageButtons> pages{};
  std::array<GalleryButton, kGalleryViewButtons> views{};  ///< from ":VIEW_0"
  std::vector<GallerySet> sets;  ///< set_count of them
  /// A picture view's pictures in the order of its sets and entry lines: the
  /// k-th is the view's picture k (its bit is k plus the view's first bit).
  std::vector<std::string> pictures;

  bool has_plate2() const { return !plate2.empty(); }
  bool has_caption() const { return caption.left != -1; }
};

/// Warnings of a reader, each naming the line (1-based) it is about.
using DefinitionWarnings = std::vector<std::string>;

/// Reads ":VIEW_0" (the view buttons) and the view `name` (any case) with its
/// set blocks from the "view" script's lines. A missing section leaves
/// `found` false. Malformed lines (an entry number outside 1..50, more than
/// 50 pictures, too many lines in a set block, a number that is not a number,
/// a button index out of range) are skipped or cut with a warning.
GalleryView ReadGalleryView(std::span<const std::string_view> lines, std::string_view name,
                            DefinitionWarnings* warnings = nullptr);

/// The scene list of a view: for every entry of every set, its flag (field 0)
/// and its script (field 1); entries without a script are left out.
std::vector<GalleryScene> GalleryScenes(const GalleryView& view);

}  // namespace tallow
