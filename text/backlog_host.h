// What the log viewer and the page-rewind view ask of the engine around
// them: sounds, the menus and the quick buttons.
#pragma once

#include <string_view>

namespace tallow {

/// Every hook has a harmless default, so that a test host overrides only what
/// it looks at. The engine implements them all.
class BacklogHost {
 public:
  virtual ~BacklogHost() = default;
  /// The interface sound of the log viewer opening ("SSE09").
  virtual void PlayBacklogOpenSound() {}
  /// Plays a voice again by its name (a name that is not found plays nothing).
  virtual void PlayVoiceByName(std::string_view /*name*/) {}
  /// The log viewer opened (true) or closed (false): the engine sets its
  /// `BacklogOpen` flag, locks or unlocks the menus, and after closing sets
  /// S065 to 0 and redraws the quick buttons.
  virtual void BacklogShown(bool /*open*/) {}
  /// The page-rewind view opened or closed: the menus follow.
  virtual void PageViewShown(bool /*open*/) {}
};

}  // namespace tallow
