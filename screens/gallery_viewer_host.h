// What the gallery viewer asks of the engine around it: the "view" script,
// the window, music, game flags, the stage and the replay of a scene.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/surface.h"

namespace tallow {

/// Every hook has a harmless default, so that a test host overrides only what
/// it looks at. The engine implements them all.
class GalleryViewerHost {
 public:
  virtual ~GalleryViewerHost() = default;
  /// Loads the "view" script into the definition buffer and gives its lines
  /// (they stay valid until the next definition load); none when missing.
  virtual std::vector<std::string_view> ViewDefinitionLines() { return {}; }
  /// Copies `area` of `picture` to the window at (x, y), clipped to 800 x 600.
  virtual void CopyToWindow(const Surface& /*picture*/, Rect /*area*/, int /*x*/, int /*y*/) {}
  /// `MusicCommand` (n): n > 0 a track, 0 stops.
  virtual void PlayMusic(int32_t /*track*/) {}
  /// Whether a music track is playing now.
  virtual bool MusicPlaying() { return false; }
  /// Game flag E(`flag`); false outside the flag range.
  virtual bool SceneFlag(int32_t /*flag*/) { return false; }
  /// `SetBackground` (name): the picture into `BgSurface` (any size), which
  /// marks it seen when the picture list holds it.
  virtual void ShowBackground(std::string_view /*name*/) {}
  /// A view opened: the save and load items off, S000 := 2, the menus
  /// updated, `GameMode` 6.
  virtual void ViewerOpened() {}
  /// The view was left: the save and load items on, `GameMode` 0,
  /// `SceneOrigin` 0, S000 := 1, the menus updated.
  virtual void ViewerLeft() {}
  /// Replays `script` from a scene gallery, keeping the story's return point.
  /// False, with the view left as it is, when the script cannot be loaded.
  virtual bool ReplayScene(std::string_view /*script*/) { return true; }
  /// Starts the scroll's frame clock.
  virtual void StartPacer() {}
  /// Lets the window run, sleeps to the end of the period and returns the
  /// whole periods that passed (at least 1).
  virtual int WaitPeriods(int /*period_ms*/) { return 1; }
  /// A warning about the definition or a missing picture, for standard error.
  virtual void Warn(std::string_view /*message*/) {}
  /// `FONT_SIZE` of the game's layout: the caption's height.
  virtual int FontSize() { return 16; }
};

}  // namespace tallow
