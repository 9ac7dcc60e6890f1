// What the message window asks of the engine around it: the fade presenter,
// the busy flags, the scene composition, the quick buttons, the backlog
// line, the frame-effect surfaces and the script warning.
#pragma once

#include <string_view>

#include "graphics/surface.h"

namespace tallow {

/// Every hook has a harmless default, so that a test host overrides only what
/// it looks at. The engine implements them all.
class MessageWindowHost {
 public:
  virtual ~MessageWindowHost() = default;

  /// `GameMode`; 9 (the page-rewind view) draws names in yellow.
  virtual int GameMode() const { return 0; }

  /// Commits the backlog line being written (a row wrapped).
  virtual void CommitBacklogLine() {}
  /// Forgets the current speaker name (a new page in the window layout).
  virtual void ClearSpeakerName() {}

  /// Builds `ScreenSurface` again from the scene with the message window, as
  /// the window-open fade needs it (the engine's ComposeScreen, which calls
  /// `MessageWindow::BuildWindowBackdrop` and pastes the backdrop).
  virtual void ComposeScreen() {}
  /// Draws the quick buttons onto a window backdrop; with `save_areas` (the
  /// window's own backdrop, not an effect frame's) first saves the areas the
  /// quick buttons and the auto gauge redraw on.
  virtual void DrawQuickButtonsOnBackdrop(Surface& /*backdrop*/, bool /*save_areas*/) {}
  /// Draws the quick buttons onto `ScreenSurface` (full-screen layout).
  virtual void DrawQuickButtons() {}

  /// A blocking fade starts: set `PresentationBusy` and `EffectRunning`,
  /// clear `EffectAbort`, start the frame pacer.
  virtual void BeginFade() {}
  /// Shows one fade frame, waits `delay_ms` with the frame pacer while the
  /// window keeps its messages flowing, and returns the whole periods that
  /// passed (at least 1), or 0 when `EffectAbort` was set meanwhile.
  virtual int PresentFadeFrame(const Surface& /*frame*/, int /*delay_ms*/) { return 0; }
  /// The fade is over: clear the flags `BeginFade` set.
  virtual void EndFade() {}
  /// The window must be painted again from the engine's surfaces.
  virtual void Repaint() {}

  /// The frame effect's surfaces (0 frames: no frame effect runs).
  virtual int EffectFrameCount() const { return 0; }
  /// Frame `i`'s 800 x 600 picture and its message-window area surface.
  virtual Surface* EffectFrame(int /*i*/) { return nullptr; }
  virtual Surface* EffectFrameWindowArea(int /*i*/) { return nullptr; }
  /// The index of the frame on screen.
  virtual int ShownEffectFrame() const { return 0; }

  /// A warning about the script (the engine names the current line) or about
  /// the game's pictures; the message window gives each kind once.
  virtual void Warn(std::string_view /*message*/) {}
};

}  // namespace tallow
