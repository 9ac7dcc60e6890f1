// The map screen: the map picture chosen by the story's progress, an icon
// for each available place, marks for the actions left, the lit icon under
// the pointer and the click that leaves for a place.
#pragma once

#include <array>
#include <vector>

#include "graphics/surface_set.h"
#include "screens/map_definition.h"
#include "screens/map_screen_host.h"
#include "script/variables.h"

namespace tallow {

/// System variables the map reads: the map picture (S143: 0 or 1 the first,
/// 2 the second, 3 the third) and the actions taken (S142; 4 - S142 marks).
inline constexpr int kMapPictureVar = 143;
inline constexpr int kMapActionsVar = 142;
inline constexpr int kMapMaxMarks = 4;
/// The action marks: from (664, 530), 26 pixels apart.
inline constexpr int kMapMarkX = 664;
inline constexpr int kMapMarkY = 530;
inline constexpr int kMapMarkStep = 26;
/// The hover is checked again on every 16th pass of the frame loop.
inline constexpr int kMapHoverPasses = 16;

class MapScreen {
 public:
  /// Draws in `ScreenSurface` (the map as shown), `SceneSurface` (the map
  /// with every icon lit) and `PrevSurface` (the frame it covers).
  MapScreen(SurfaceSet& surfaces, const Variables& vars, MapScreenHost& host)
      : surfaces_(surfaces), vars_(vars), host_(host) {}

  void SetPlaces(const MapPlaces& places) { places_ = places; }
  const MapPlaces& places() const { return places_; }

  /// Builds and shows the map; nothing is hovered afterwards. A map picture
  /// that is missing, or an S143 out of 0..3, keeps the previous opening's.
  void Open();
  /// The place (1 to 8) under (x, y): the first available one whose square
  /// holds the point; 0 for none.
  int PlaceAt(int x, int y) const;
  /// The pointer moved: the lit icon follows it (window only).
  void Hover(int x, int y);
  /// One pass of the frame loop: every 16th checks the hover at (x, y).
  void PassStep(int x, int y);
  /// A left press at (x, y) on an available place runs its target and
  /// closes the map; true when it did. Other presses do nothing.
  bool Click(bool left, int x, int y);
  /// Leaves the map without running anything.
  void Close();

  bool open() const { return open_; }
  int hovered() const { return hovered_; }
  /// The available places, in order (for the state dump).
  std::vector<int> AvailablePlaces() const;

 private:
  bool Available(int place) const;
  Rect Square(int place) const;

  SurfaceSet& surfaces_;
  const Variables& vars_;
  MapScreenHost& host_;
  MapPlaces places_;
  Surface base_{kScreenWidth, kScreenHeight};  ///< the map picture of the last opening
  bool open_ = false;
  bool opening_ = false;
  int hovered_ = 0;
  int passes_ = 0;
};

}  // namespace tallow
