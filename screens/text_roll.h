// The text credits roll: the lines of a script scrolled upward in a fixed
// column on a black screen.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "graphics/surface_set.h"
#include "screens/staff_roll_host.h"

namespace tallow {

/// The column: 420 pixels wide, 24 pixels a line, shown 560 rows high at (270, 20).
inline constexpr int kTextRollWidth = 420;
inline constexpr int kTextRollLineHeight = 24;
inline constexpr int kTextRollViewHeight = 560;
inline constexpr int kTextRollLeft = 270;
inline constexpr int kTextRollTop = 20;
/// The column stops with its last 240 rows at the top of the view.
inline constexpr int kTextRollTail = 240;
/// One pixel row a 30-ms period.
inline constexpr int kTextRollPeriodMs = 30;
inline constexpr int kTextRollTextPixels = 20;
inline constexpr std::string_view kTextRollFace =
    "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";  // ＭＳ ゴシック

/// The scroll offset at which the roll ends for `lines` lines: the last 240
/// rows of the column at the top of the view (0 when the column is shorter).
int TextRollEndOffset(int lines);

class TextRoll {
 public:
  /// Draws into `ScreenSurface` of `surfaces` (made black) and the window.
  TextRoll(SurfaceSet& surfaces, StaffRollHost& host) : surfaces_(surfaces), host_(host) {}

  /// Scrolls the Shift-JIS `lines` (white, 20 pixels, one per 24 rows) up
  /// one row per 30-ms period until the end offset, always showing the final
  /// frame, even when aborted; then stops the music.
  void Run(std::span<const std::string> lines);
  /// Ends the running roll on its final frame.
  void Abort() { abort_ = true; }

  bool running() const { return running_; }
  /// The current scroll offset in pixel rows.
  int offset() const { return offset_; }

 private:
  void ShowAt(const Surface& column, int offset);

  SurfaceSet& surfaces_;
  StaffRollHost& host_;
  bool abort_ = false;
  bool running_ = false;
  int offset_ = 0;
};

}  // namespace tallow
