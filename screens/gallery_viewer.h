// The gallery viewer: picture, scene, picture-and-music and music-room views
// drawn over their two full pictures, with plates, hover fades and pages.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "graphics/pixel_rows.h"
#include "graphics/surface.h"
#include "graphics/surface_set.h"
#include "resources/archive_set.h"
#include "screens/gallery_definition.h"
#include "screens/gallery_viewer_host.h"
#include "screens/scene_unlocks.h"
#include "text/glyph_renderer.h"

namespace tallow {

/// The state of a cell: no entry, not available (plate), partly seen
/// (second plate), seen.
enum class CellState : int8_t { None = 0, Locked = 1, Partly = 2, Seen = 3 };

/// The elements the pointer can light: cells 1..49, then these.
inline constexpr int kElementNext = 51;
inline constexpr int kElementPrev = 52;
inline constexpr int kElementExit = 53;
inline constexpr int kElementPage0 = 60;  ///< 60..77
inline constexpr int kElementView0 = 80;  ///< 80..89
inline constexpr int kElementCount = 90;

class GalleryViewer {
 public:
  GalleryViewer(SurfaceSet& surfaces, const ArchiveSet& archives, GlyphRenderer& glyphs, SceneUnlocks& unlocks,
                GalleryViewerHost& host);

  /// Start-up: the picture list from "VIEW_1" (then "2_VIEW_1", numbered on)
  /// and the scene list from "VIEW_2", out of the "view" script's lines.
  void ReadStartupLists(std::span<const std::string_view> lines);

  /// `viewer` name and the view buttons. False, with nothing changed, when
  /// "view" has no such section.
  bool Open(std::string_view name);
  /// The pointer at (x, y) in window coordinates.
  void Hover(int x, int y);
  /// A press of `button` (0 left, 1 right, 2 middle) on the hovered element.
  /// The right button backs out wherever the pointer is: a picture on show
  /// goes back to its set, a set leaves the view (as EXIT does).
  void Press(int button);
  /// Once a pass of the frame loop while the view is open.
  void FrameStep();
  /// The end of a replayed scene: the view's music and its set again.
  void Resume();
  /// Drops the view without leaving it (the return to the title has put the
  /// story, the music and the menus in order already).
  void Abandon();

  bool open() const { return open_; }
  const GalleryView& view() const { return view_; }
  int set() const { return set_; }
  int hovered() const { return hovered_; }
  bool showing_picture() const { return showing_; }
  CellState state(int set, int cell) const;
  /// A picture view's seen and total picture counts over every set.
  int seen_total() const { return seen_total_; }
  int picture_total() const { return picture_total_; }
  /// The completion percentage as drawn (seen x 100 / total, 100 when all).
  int percentage() const;
  /// The track last played from a cell; 0 none.
  int32_t current_track() const { return current_track_; }
  int level(int element) const { return levels_[static_cast<size_t>(element)]; }
  /// The hit test at (x, y): an element number, 0 for none.
  int ElementAt(int x, int y) const;
  /// The first picture bit of the view (the count of "VIEW_1" for "2_VIEW_1").
  int FirstPictureBit() const;

 private:
  Rect CellRect(int cell) const;
  Rect ElementRect(int element) const;
  void ComputeStates();
  void LoadViewPictures();
  void FreeViewPictures();
  void DrawSet();
  void DrawPercentage();
  void DrawDigit(int digit, int x, int y);
  void LightElement(int element);
  void ShowCaption(int cell);
  void RestoreCaption();
  void BlendElement(int element);
  void ShowNextPicture();
  void ShowTallPicture();
  void PresentPictureAt(int offset);
  void Leave();
  void PressMusicRoom(int element);

  SurfaceSet& surfaces_;
  const ArchiveSet& archives_;
  GlyphRenderer& glyphs_;
  SceneUnlocks& unlocks_;
  GalleryViewerHost& host_;

  int view1_pictures_ = 0;  ///< the count of "VIEW_1", where "2_VIEW_1" numbers on
  GalleryView view_;
  bool open_ = false;
  std::array<std::array<CellState, kGalleryCells + 1>, kGalleryMaxSets> states_{};
  int seen_total_ = 0;
  int picture_total_ = 0;
  int set_ = 0;
  int hovered_ = 0;
  std::array<int, kElementCount> levels_{};
  uint32_t passes_ = 0;
  int32_t current_track_ = 0;
  int32_t remembered_track_ = 0;
  BlendWeights weights_;

  bool showing_ = false;  ///< an entry's pictures are on show
  int shown_entry_ = 0;
  int picture_index_ = 0;
  int scroll_state_ = 0;  ///< 0 first show, 1 next scrolls up, 2 next scrolls down
  bool busy_ = false;     ///< a tall picture is scrolling

  Surface plate_, plate2_, digits_;
  Surface load_;  ///< a set picture being loaded
};

}  // namespace tallow
