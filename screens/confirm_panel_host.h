// What the yes/no panel asks of the engine around it: the window picture,
// the menus, the quick buttons and the two actions a yes can carry out.
#pragma once

#include "graphics/surface.h"

namespace tallow {

/// Every hook has a harmless default, so that a test host overrides only what
/// it looks at. The engine implements them all.
class ConfirmPanelHost {
 public:
  virtual ~ConfirmPanelHost() = default;
  /// Copies `area` of `picture` to the window's picture at (x, y), clipped to
  /// 800 x 600; shown when the window next processes its messages.
  virtual void CopyToWindow(const Surface& /*picture*/, Rect /*area*/, int /*x*/, int /*y*/) {}
  /// Sets or clears `MenusLocked` and brings the menus in line with it.
  virtual void LockMenus(bool /*locked*/) {}
  /// Draws the quick buttons again (the panel has just closed).
  virtual void RedrawQuickButtons() {}
  /// The yes answer of kind 1: loads the quick-save slot 99, with its notice.
  virtual void LoadQuickSave() {}
  /// The yes answer of kind 3: runs the title script afresh.
  virtual void ReturnToTitle() {}
};

}  // namespace tallow
