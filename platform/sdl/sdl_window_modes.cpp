// Window geometry, border, caption, desktop full screen and the scale filter.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "platform/window_place.h"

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
  const uint32_t flags = SDL_GetWindowFlags(window_);
  if (flags & SDL_WINDOW_MAXIMIZED) {
    WindowGeometry geometry = normal_place_;
    geometry.maximized = true;
    return geometry;
  }
  WindowGeometry geometry;
  SDL_GetWindowPosition(window_, &geometry.left, &geometry.top);
  SDL_GetWindowSize(window_, &geometry.width, &geometry.height);
  return geometry;
}

void SdlPlatform::SetWindowGeometry(const WindowGeometry& geometry) {
  if (full_screen_) return;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) {
    if (geometry.maximized) return;
    SDL_RestoreWindow(window_);
  }
  if (geometry.width > 0 && geometry.height > 0) {
    SDL_SetWindowSize(window_, geometry.width, geometry.height);
  }
  SDL_SetWindowPosition(window_, geometry.left, geometry.top);
  normal_place_ = geometry;
  normal_place_.maximized = false;
  // A window that has just got its border back is placed before the window
  // manager has told how thick the border is: the first move it reports
  // then lands off by the border, and the place is set once more.
  wanted_place_ = {geometry.left, geometry.top, SDL_GetTicks() + kPlaceSettleMs};
  if (geometry.maximized) SDL_MaximizeWindow(window_);
  needs_present_ = true;
}

void SdlPlatform::WindowMoved(int left, int top) {
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
  if (wanted_place_ && SDL_TICKS_PASSED(SDL_GetTicks(), wanted_place_->until)) wanted_place_.reset();
  if (wanted_place_ && (left != wanted_place_->left || top != wanted_place_->top)) {
    const WantedPlace wanted = *wanted_place_;
    wanted_place_.reset();
    SDL_SetWindowPosition(window_, wanted.left, wanted.top);
    return;
  }
  normal_place_.left = left;
  normal_place_.top = top;
}

void SdlPlatform::WindowResized(int width, int height) {
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
  normal_place_.width = width;
  normal_place_.height = height;
}

bool SdlPlatform::OnConnectedDisplay(const WindowGeometry& geometry) {
  std::vector<DisplayBounds> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) == 0) displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
  }
  return TitleAreaOnDisplays(geometry, displays);
}

void SdlPlatform::SetBorderless(bool borderless) {
  SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE);
}

void SdlPlatform::SetResizable(bool resizable) {
  SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}

bool SdlPlatform::EnterFullScreen() {
  if (full_screen_) return true;
  // Without a window manager nobody else gives the window the display's
  // size and place; with one, it does so anyway. The engine restores the
  // window's own size and place when full screen ends.
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect bounds{};
  if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  }
  // The desktop's own resolution: a display-mode change is unreliable on
  // today's desktops, and the picture scales to any size anyway.
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "tallow: full screen refused: %s\n", SDL_GetError());
    SDL_SetWindowFullscreen(window_, 0);
    return false;
  }
  full_screen_ = true;
  needs_present_ = true;
  return true;
}

void SdlPlatform::SetScaleFilter(ScaleFilter filter) {
  scale_filter_ = filter;
  if (picture_texture_) {
    SDL_SetTextureScaleMode(picture_texture_,
                            filter == ScaleFilter::Sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  needs_present_ = true;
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
