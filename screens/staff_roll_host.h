// What the two credits rolls ask of the engine around them: the clock and
// window, the glyphs, music, pictures and whether the engine is going away.
#pragma once

#include <string_view>

#include "graphics/frame_clock.h"
#include "graphics/surface.h"
#include "text/glyph_source.h"

namespace tallow {

class StaffRollHost {
 public:
  virtual ~StaffRollHost() = default;
  /// The millisecond clock, sleeping, the event pump and the window picture.
  virtual FrameClock& Clock() = 0;
  /// Where the roll's text takes its glyphs from.
  virtual GlyphSource& Glyphs() = 0;
  /// The music command: track n, 0 stops the music.
  virtual void Music(int /*track*/) {}
  /// Loads a picture by name into `out`; false leaves `out` as it was.
  virtual bool LoadPicture(std::string_view /*name*/, Surface& /*out*/) { return false; }
  /// True once the engine is shutting down (its run time is over or the
  /// window has closed): a running roll ends at its next step.
  virtual bool Stopping() { return false; }
};

}  // namespace tallow
