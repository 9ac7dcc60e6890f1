// The engine's side of the two credits rolls: their host interface on the
// platform, the glyph service, music and the picture archives.
#pragma once

#include "screens/staff_roll_host.h"

namespace tallow {

class TForm1;

class StaffRollEngineHost final : public StaffRollHost {
 public:
  explicit StaffRollEngineHost(TForm1& form) : form_(form) {}
  FrameClock& Clock() override;
  GlyphSource& Glyphs() override;
  void Music(int track) override;
  bool LoadPicture(std::string_view name, Surface& out) override;
  /// The window has closed or the host's run time is over.
  bool Stopping() override;

 private:
  TForm1& form_;
};

}  // namespace tallow
