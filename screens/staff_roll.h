// The credits roll driven by a roll script: pictures that cross-fade in,
// blocks of text fading in and out in a window over them, music and waits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/frame_pacer.h"
#include "graphics/surface_set.h"
#include "screens/roll_script.h"
#include "screens/staff_roll_host.h"

namespace tallow {

/// Text of the roll: 32 pixels high, in the Mincho face, white with a black
/// shadow 2 pixels right and down.
inline constexpr int kRollTextHeight = 32;
inline constexpr std::string_view kRollFace = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D";  // ＭＳ 明朝
/// Fades step by these weights (of 256) per 30-ms period.
inline constexpr int kRollFramePeriodMs = 30;
inline constexpr int kRollPictureStep = 16;  ///< `GRA` at speed 1; speed 2 takes half
inline constexpr int kRollTextStep = 8;      ///< `PUT` 1 and `ERA` 1
/// `WAIT` counts in steps of this many milliseconds.
inline constexpr int kRollWaitUnitMs = 100;

class StaffRoll {
 public:
  /// Works on `SceneSurface` (the roll's picture), `ScreenSurface` (what is
  /// shown) and `BlendSurface` (cross-fade frames) of `surfaces`.
  StaffRoll(SurfaceSet& surfaces, StaffRollHost& host) : surfaces_(surfaces), host_(host) {}

  /// Runs a whole roll script (its stored bytes: NUL-ended lines) and
  /// returns when it has ended or been aborted. The window, alignment and
  /// flags start from their defaults; the time reference is the start.
  void Run(std::span<const uint8_t> script);

  /// Holds the roll still between its lines (the close question is up).
  void Pause(bool paused) { paused_ = paused; }
  /// Ends the running roll at its next step.
  void Abort() { abort_ = true; }

  bool running() const { return running_; }
  const Rect& window() const { return window_; }
  const RollAlignment& alignment() const { return alignment_; }
  /// The text block: the text lines gathered since the last command.
  const std::vector<std::string>& text_block() const { return block_; }

 private:
  void RunLine(std::string_view line);
  void Picture(const RollPicture& picture);
  void Put(int n);
  void Erase(int n);
  void Wait(int tenths);
  /// The window's area of `SceneSurface` with the text block over it.
  void ComposeText();
  /// One row-by-row cross-fade of the window from `from` to `to` (both
  /// window-sized views at the window's position of full frames, or the
  /// text surface), stepping `kRollTextStep` a period; `abortable` lets the
  /// abort flag end it early.
  void FadeWindow(const Surface& from, Rect from_area, const Surface& to, Rect to_area, bool abortable);
  void ShowScreen();
  bool Halted() { return abort_ || host_.Stopping(); }

  SurfaceSet& surfaces_;
  StaffRollHost& host_;

  Rect window_ = kDefaultRollWindow;
  RollAlignment alignment_;
  std::vector<std::string> block_;
  bool after_command_ = true;  ///< the next text line starts a new block
  uint32_t reference_ = 0;     ///< the time reference of `WAIT`, ms
  Surface text_;               ///< the window's area of the picture with the text on it
  Surface fade_;               ///< the output of one fade step
  bool abort_ = false;
  bool paused_ = false;
  bool running_ = false;
};

}  // namespace tallow
