// Left click to changed picture, for the click latency measurement.
#include "platform/sdl/sdl_input_trace.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tallow {

namespace {

// An X server stamps events with its own millisecond clock; servers on
// Linux read the monotonic clock for it. A wait outside this range means
// the clocks do not match, and none is reported.
constexpr int64_t kLongestPlausibleWaitMs = 10000;

double MsSince(uint64_t counter) {
  return static_cast<double>(SDL_GetPerformanceCounter() - counter) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

uint32_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace

void InputTrace::Start() {
  const char* value = std::getenv("TALLOW_TRACE_INPUT");
  enabled_ = value && std::strcmp(value, "1") == 0;
  if (enabled_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void InputTrace::EventTaken(const SDL_Event& event, bool dialog_shown) {
  if (!enabled_) return;
  if (event.type == SDL_KEYDOWN && !event.key.repeat && !dialog_shown) {
    key_pending_ = true;
    key_taken_ = SDL_GetPerformanceCounter();
    frames_before_dialog_ = 0;
    return;
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type == SDL_SYSWMEVENT && event.syswm.msg && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == ButtonPress && x.xbutton.button == Button1) server_time_ = static_cast<uint32_t>(x.xbutton.time);
    return;
  }
#endif
  if (event.type != SDL_MOUSEBUTTONDOWN || event.button.button != SDL_BUTTON_LEFT) return;
  taken_ = SDL_GetPerformanceCounter();
  waited_ms_.reset();
  if (server_time_) {
    // Both clocks wrap at 32 bits; the difference stays right across a wrap.
    const auto waited = static_cast<int32_t>(MonotonicMs() - *server_time_);
    if (waited >= 0 && waited <= kLongestPlausibleWaitMs) waited_ms_ = waited;
  }
  server_time_.reset();
  pending_ = true;
}

void InputTrace::PictureShown() {
  if (!enabled_ || !pending_) return;
  pending_ = false;
  const double ms = MsSince(taken_);
  if (waited_ms_) {
    std::fprintf(stderr, "tallow: left click: picture changed %.2f ms after SDL_PollEvent (it had waited %lld ms in the queue)\n",
                 ms, static_cast<long long>(*waited_ms_));
  } else {
    std::fprintf(stderr, "tallow: left click: picture changed %.2f ms after SDL_PollEvent\n", ms);
  }
}

void InputTrace::FramePresented(bool dialog_visible) {
  if (!enabled_ || !key_pending_) return;
  if (!dialog_visible) {
    ++frames_before_dialog_;
    return;
  }
  key_pending_ = false;
  std::fprintf(stderr, "tallow: key press: dialog shown %.2f ms after SDL_PollEvent, %d frames presented before it\n",
               MsSince(key_taken_), frames_before_dialog_);
}

}  // namespace tallow
