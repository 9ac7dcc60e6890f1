// What drawing one frame of a dialog found, as each dialog view reports it
// to the platform, and the modal window every dialog view draws in.
#pragma once

#include <functional>

#include "platform/letterbox.h"

namespace tallow {

struct DialogFrameResult {
  bool visible = false;      ///< the dialog was on screen this frame (not its hidden first frame)
  bool wants_frame = false;  ///< another frame is needed (new glyphs, a field to follow)
};

/// Begins a dialog's modal window of `width` x `height` pixels, centred over
/// the picture `area` (its top-left kept inside the window), opening it the
/// first time. `title` is the caption followed by "###" and the window's id,
/// so that a changing caption keeps one window. `extra_flags` are ImGui
/// window flags added to the fixed ones (no move, resize or collapse).
/// Returns false when the window is not drawn this frame; otherwise the
/// caller draws the contents and ends with EndDialogWindow().
bool BeginDialogWindow(const char* title, const PictureArea& area, float width, float height, int extra_flags = 0);
/// Ends the window BeginDialogWindow began; `last` (when set) draws what
/// belongs inside it after the dialog's own contents, such as a message box
/// over the dialog.
void EndDialogWindow(const std::function<void()>& last = {});
/// Whether the window begun last is on screen (not its hidden first frame).
bool DialogWindowVisible();

}  // namespace tallow
