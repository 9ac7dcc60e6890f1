// Xlib's error handlers, found in the library SDL loaded (SDL loads Xlib
// itself; the player does not link it), noting the window's loss.
#include "platform/sdl/sdl_window_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace tallow {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using IoErrorExitHandler = void (*)(Display*, void*);
using SetErrorHandlerFn = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandlerFn = IoErrorHandler (*)(IoErrorHandler);
using SetIoErrorExitHandlerFn = void (*)(Display*, IoErrorExitHandler, void*);

// Xlib calls its handlers with no room for state of ours: what they need
// is kept here, set once before the first can run.
struct LossWatch {
  std::atomic<bool> lost{false};
  ::Window window = 0;
  ErrorHandler previous = nullptr;
};

LossWatch& Watch() {
  static LossWatch watch;
  return watch;
}

void NoteLoss(const char* what) {
  if (Watch().lost.exchange(true)) return;
  std::fprintf(stderr, "tallow: %s; the game ends as a close does\n", what);
}

// A request on our window after it was destroyed fails with BadWindow or
// BadDrawable: the window is gone. Other errors go to the handler before ours.
int OnError(Display* display, XErrorEvent* error) {
  const bool ours = error->resourceid == Watch().window;
  if (ours && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    NoteLoss("the window was destroyed from outside");
    return 0;
  }
  return Watch().previous ? Watch().previous(display, error) : 0;
}

int OnIoError(Display*) {
  NoteLoss("the connection to the display was lost");
  return 0;
}

// Returning leaves the dead connection to us instead of ending the process.
void OnIoErrorExit(Display*, void*) { NoteLoss("the connection to the display was lost"); }

}  // namespace

void WatchForWindowLoss(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Only the Xlib SDL already loaded: nothing is loaded here.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  auto set_error = reinterpret_cast<SetErrorHandlerFn>(dlsym(xlib, "XSetErrorHandler"));
  auto set_io_error = reinterpret_cast<SetIoErrorHandlerFn>(dlsym(xlib, "XSetIOErrorHandler"));
  auto set_io_exit = reinterpret_cast<SetIoErrorExitHandlerFn>(dlsym(xlib, "XSetIOErrorExitHandler"));
  Watch().window = info.info.x11.window;
  if (set_error) Watch().previous = set_error(OnError);
  if (set_io_error) set_io_error(OnIoError);
  if (set_io_exit) set_io_exit(info.info.x11.display, OnIoErrorExit, nullptr);
  // The handle stays open: the handlers live as long as the library.
}

bool WindowLost() { return Watch().lost.load(); }

#else

void WatchForWindowLoss(SDL_Window*) {}
bool WindowLost() { return false; }

#endif

}  // namespace tallow
