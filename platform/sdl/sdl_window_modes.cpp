// Window geometry, border, caption, and the exclusive 800 x 600 display mode.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/sdl/sdl_platform.h"

namespace tallow {

void SdlPlatform::SetCaption(std::string_view caption) {
  SDL_SetWindowTitle(window_, std::string(caption).c_str());
}

void SdlPlatform::DesktopSize(int& width, int& height) {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
    width = mode.w;
    height = mode.h;
    return;
  }
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) == 0) {
    width = bounds.w;
    height = bounds.h;
    return;
  }
  std::fprintf(stderr, "tallow: cannot read the desktop size: %s\n", SDL_GetError());
  width = kScreenWidth;
  height = kScreenHeight;
}

WindowGeometry SdlPlatform::GetWindowGeometry() {
  WindowGeometry geometry;
  SDL_GetWindowPosition(window_, &geometry.left, &geometry.top);
  SDL_GetWindowSize(window_, &geometry.width, &geometry.height);
  return geometry;
}

void SdlPlatform::SetWindowGeometry(const WindowGeometry& geometry) {
  if (full_screen_) return;
  if (geometry.width > 0 && geometry.height > 0) {
    SDL_SetWindowSize(window_, geometry.width, geometry.height);
  }
  SDL_SetWindowPosition(window_, geometry.left, geometry.top);
  needs_present_ = true;
}

void SdlPlatform::SetBorderless(bool borderless) {
  SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE);
}

void SdlPlatform::SetResizable(bool resizable) {
  SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}

bool SdlPlatform::EnterFullScreen() {
  if (full_screen_) return true;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0) return false;
  const int count = SDL_GetNumDisplayModes(display);
  for (const int bits : {24, 32, 16}) {
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
      if (mode.w != kScreenWidth || mode.h != kScreenHeight) continue;
      if (static_cast<int>(SDL_BITSPERPIXEL(mode.format)) != bits) continue;
      if (SDL_SetWindowDisplayMode(window_, &mode) != 0) continue;
      // Without a window manager the window keeps its place when it goes
      // full screen: put it on the display's corner first.
      SDL_Rect bounds{};
      if (SDL_GetDisplayBounds(display, &bounds) == 0) SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window_, 0);
        continue;
      }
      // A driver may accept the request and keep the desktop mode: that is
      // no exclusive 800 x 600 mode, so back out.
      SDL_DisplayMode now{};
      if (SDL_GetCurrentDisplayMode(display, &now) != 0 || now.w != mode.w || now.h != mode.h) {
        SDL_SetWindowFullscreen(window_, 0);
        continue;
      }
      full_screen_ = true;
      full_screen_width_ = mode.w;
      full_screen_height_ = mode.h;
      needs_present_ = true;
      return true;
    }
  }
  return false;
}

void SdlPlatform::LeaveFullScreen() {
  if (!full_screen_) return;
  full_screen_ = false;
  SDL_SetWindowFullscreen(window_, 0);
  needs_present_ = true;
}

void SdlPlatform::DropFullScreen() {
  LeaveFullScreen();
  if (sink_) sink_->FormResize();
}

void SdlPlatform::GrowWindowHeight(int delta) {
  if (full_screen_) return;
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  SDL_SetWindowSize(window_, width, std::max(1, height + delta));
}

}  // namespace tallow
