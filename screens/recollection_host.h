// What the recollection screen asks of the engine around it: the window
// picture, playing a scene as a replay, taking the story back afterwards,
// leaving the screen and the slot-name dialog.
#pragma once

#include <string_view>

#include "graphics/surface.h"

namespace tallow {

/// Every hook has a harmless default, so that a test host overrides only what
/// it looks at. The engine implements them all.
class RecollectionHost {
 public:
  virtual ~RecollectionHost() = default;
  /// Copies `area` of `picture` to the window's picture at (x, y).
  virtual void CopyToWindow(const Surface& /*picture*/, Rect /*area*/, int /*x*/, int /*y*/) {}
  /// The category area is drawn afresh: the story's auto mode (S026) and
  /// S060 are cleared and skipping stops.
  virtual void QuietStory() {}
  /// The screen opens: keeps the story's return point and enters game mode 8.
  virtual void Opened() {}
  /// Plays the scene script `script` ("k_" and the entry's script) as a
  /// replay; `more` when the queue has another scene after it. False, with
  /// the reason reported and nothing changed, when the script is missing.
  virtual bool PlayScene(std::string_view /*script*/, bool /*more*/) { return true; }
  /// Stops the looped effect before a replayed scene ends.
  virtual void StopLoopEffect() {}
  /// The last scene of a replay ended: the story's return point comes back
  /// and game mode 8 again (the screen redraws itself afterwards).
  virtual void ReplayEnded() {}
  /// The exit button: game mode 0, the replay menu items hidden.
  virtual void Leave() {}
  /// The rename button: the slot-name dialog opens with `sjis_name`; the
  /// engine gives the edited name back with RecollectionScreen::NameSlot.
  virtual void AskSlotName(int /*slot*/, std::string_view /*sjis_name*/) {}
  /// The picture preview of the scene script `script` (its own name, not the
  /// replay's); the screen is drawn again afterwards.
  virtual void Preview(std::string_view /*script*/) {}
};

}  // namespace tallow
