// Input latency for measurements: with TALLOW_TRACE_INPUT=1 the window
// reports on standard error how long each left click took to change the
// picture, and each key press to show a dialog.
#pragma once

#include <cstdint>
#include <optional>

union SDL_Event;

namespace tallow {

/// Times each left button press from the moment SDL_PollEvent returned it to
/// the end of the first present after it that showed changed picture pixels,
/// and prints one line per press:
///   "tallow: left click: picture changed 1.84 ms after SDL_PollEvent (it had waited 12 ms in the queue)"
/// The wait is the X server's time stamp of the press against the monotonic
/// clock (whole milliseconds); it is left out where the display does not give one.
/// A key pressed while no dialog is shown is timed the same way to the first
/// present that shows a dialog, counting the presents before it:
///   "tallow: key press: dialog shown 3.10 ms after SDL_PollEvent, 0 frames presented before it"
class InputTrace {
 public:
  /// Reads TALLOW_TRACE_INPUT; when it is "1", also asks SDL for the window
  /// system's own events, which carry the X server's time stamps.
  void Start();
  bool Enabled() const { return enabled_; }

  /// Every event as SDL_PollEvent returns it; `dialog_shown`: whether a
  /// dialog was on show when it came.
  void EventTaken(const SDL_Event& event, bool dialog_shown);
  /// After a present that showed changed picture pixels.
  void PictureShown();
  /// After every present; `dialog_visible`: it showed a dialog.
  void FramePresented(bool dialog_visible);

 private:
  bool enabled_ = false;
  std::optional<uint32_t> server_time_;  ///< of the last X button 1 press
  bool pending_ = false;                 ///< a press waits for its picture
  uint64_t taken_ = 0;                   ///< performance counter when it was taken
  std::optional<int64_t> waited_ms_;
  bool key_pending_ = false;  ///< a key press waits for a dialog
  uint64_t key_taken_ = 0;
  int frames_before_dialog_ = 0;
};

}  // namespace tallow
