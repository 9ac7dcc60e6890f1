// What the quick buttons ask of the engine around them: the state they are
// filtered by, the window picture, a short paced wait and the actions.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/surface.h"

namespace tallow {

/// The engine state the buttons look at besides the system variables.
struct QuickButtonWorld {
  int32_t game_mode = 0;
  int32_t interaction_mode = 0;   ///< 6: the selection tree is open
  int32_t scene_origin = 0;       ///< non-zero during a gallery or recollection replay
  bool background_animation = false;
  bool effect_running = false;    ///< `EffectRunning`
  bool window_shown = true;       ///< `MessageWindowShown`
  bool skipping = false;          ///< `SkipState` non-zero
  bool unread_stops_skip = false; ///< the current text is unread and `Seen` is on
};

/// Every hook has a harmless default, so that a test host overrides only what
/// it looks at. The engine implements them all.
class QuickButtonsHost {
 public:
  virtual ~QuickButtonsHost() = default;
  virtual QuickButtonWorld World() const { return {}; }
  /// Copies `area` of `picture` to the window's picture at (x, y).
  virtual void CopyToWindow(const Surface& /*picture*/, Rect /*area*/, int /*x*/, int /*y*/) {}
  /// The panel was drawn anew onto the screen and the window: the engine keeps
  /// the message window's backdrop in step, so that the next page shows it too.
  virtual void PanelRedrawn() {}
  /// Shows what is drawn and waits `ms` milliseconds (the pressed flash),
  /// with the story and input standing aside.
  virtual void FlashWait(int /*ms*/) {}

  // The buttons' actions.
  /// Skip mode on (`SkipState` 1) and off (`StopSkip`).
  virtual void StartSkip() {}
  virtual void StopSkip() {}
  virtual void HideMessageWindow() {}
  virtual void QuickSave() {}
  /// The yes/no panel with a UTF-8 question, kind 1 (quick load).
  virtual void AskQuickLoad(std::string_view /*question*/) {}
  virtual void OpenBacklog() {}
  virtual void ReplayLastVoice() {}
  virtual void OpenConfig() {}
  virtual void OpenPlug() {}
  /// The interface sound of the load screen, then the load screen itself.
  virtual void OpenLoadScreen() {}
  /// A button pressed in the page-rewind view, which handles it itself.
  virtual void PageViewButton(int /*button*/) {}
};

}  // namespace tallow
