// What drawing one frame of a dialog found, as each dialog view reports it
// to the platform.
#pragma once

namespace tallow {

struct DialogFrameResult {
  bool visible = false;      ///< the dialog was on screen this frame (not its hidden first frame)
  bool wants_frame = false;  ///< another frame is needed (new glyphs, a field to follow)
};

}  // namespace tallow
