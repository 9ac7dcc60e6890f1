// Click latency for measurements: with TALLOW_TRACE_INPUT=1 the window
// reports on standard error how long each left click took to change the picture.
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
class InputTrace {
 public:
  /// Reads TALLOW_TRACE_INPUT; when it is "1", also asks SDL for the window
  /// system's own events, which carry the X server's time stamps.
  void Start();
  bool Enabled() const { return enabled_; }

  /// Every event as SDL_PollEvent returns it.
  void EventTaken(const SDL_Event& event);
  /// After a present that showed changed picture pixels.
  void PictureShown();

 private:
  bool enabled_ = false;
  std::optional<uint32_t> server_time_;  ///< of the last X button 1 press
  bool pending_ = false;                 ///< a press waits for its picture
  uint64_t taken_ = 0;                   ///< performance counter when it was taken
  std::optional<int64_t> waited_ms_;
};

}  // namespace tallow
