// The window taken away from outside: a window manager destroying it, or
// killing the connection to the display. The run then ends as a close does,
// instead of Xlib ending the process on the error.
#pragma once

struct SDL_Window;

namespace tallow {

/// On X11, replaces Xlib's error handlers (which end the process) with ones
/// that note the loss of `window` or of the display connection. Elsewhere,
/// or when Xlib cannot be reached, nothing changes.
void WatchForWindowLoss(SDL_Window* window);

/// True once the window or the display connection has been lost.
bool WindowLost();

}  // namespace tallow
