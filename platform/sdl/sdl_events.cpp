// The event pump: SDL events to the engine's handlers, and the 55 ms timer.
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/tick_timer.h"

namespace tallow {

namespace {

// The slow timer `Timer1`.
constexpr uint32_t kTimerPeriodMs = 55;
// One notch of the wheel, as the classic wheel event counts it.
constexpr int kWheelNotch = 120;
// Frames ImGui gets after input to settle hover and menu states.
constexpr int kSettleFrames = 3;

bool MouseButtonFromSdl(uint8_t sdl_button, MouseButton& button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: button = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: button = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; return true;
    default: return false;
  }
}

bool IsInputEvent(uint32_t type) {
  switch (type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_WINDOWEVENT:
      return true;
    default:
      return false;
  }
}

}  // namespace

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  if (IsInputEvent(event.type)) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    ui_frames_ = kSettleFrames;
  }
  switch (event.type) {
    case SDL_QUIT:
      // A quit asked by the system (the quit signals are ours and ask
      // nothing): the same question as the close box.
      if (sink_) sink_->CloseRequested();
      return;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event);
      return;
    case SDL_MOUSEMOTION:
      HandleMouseMotion(event.motion.x, event.motion.y);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(event);
      return;
    case SDL_MOUSEWHEEL: {
      if (!sink_ || menu_popup_open_ || dialog_ || event.wheel.y == 0) return;
      const int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      sink_->FormMouseWheel(event.wheel.y * sign * kWheelNotch);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event);
      return;
    case SDL_TEXTEDITING:
      // The input method's composition, shown at the dialog's field until
      // it is committed (ImGui's back end does not show it).
      ime_composition_ = event.edit.text;
      ui_frames_ = std::max(ui_frames_, 1);
      return;
    case SDL_TEXTINPUT: {
      ime_composition_.clear();
      // Typed printable ASCII; Return, Backspace and Escape come from their
      // key-down, as they type no text here.
      if (!sink_ || menu_popup_open_ || dialog_) return;
      for (const char* c = event.text.text; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte < 0x7F) sink_->FormKeyPress(static_cast<char>(byte));
      }
      return;
    }
    default:
      return;
  }
}

void SdlPlatform::HandleWindowEvent(const SDL_Event& event) {
  if (event.window.windowID != SDL_GetWindowID(window_)) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // The engine asks its question and closes itself when the close is granted.
      if (sink_) sink_->CloseRequested();
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (sink_) sink_->FormActivate(true);
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (sink_) sink_->FormActivate(false);
      return;
    case SDL_WINDOWEVENT_EXPOSED:
      needs_present_ = true;
      if (sink_) sink_->PBPaint();
      return;
    case SDL_WINDOWEVENT_MINIMIZED:
      // Taken out of full screen (another window took the display).
      if (full_screen_) DropFullScreen();
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Any size is fine: the picture is placed again at the next present.
      needs_present_ = true;
      WindowResized(event.window.data1, event.window.data2);
      return;
    case SDL_WINDOWEVENT_MOVED:
      WindowMoved(event.window.data1, event.window.data2);
      return;
    default:
      return;
  }
}

bool SdlPlatform::UiOwnsPoint(int x, int y) const {
  // A modal dialog or an open menu takes every point.
  if (menu_popup_open_ || dialog_) return true;
  if (menu_bar_visible_ && y < MenuBarHeight()) return true;
  if (!top_bar_visible_) return false;
  const PictureArea area = CurrentPictureArea();
  return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + kTopBarHeight;
}

void SdlPlatform::HandleMouseMotion(int x, int y) {
  if (!sink_) return;
  int px = 0;
  int py = 0;
  const bool inside = WindowToPicture(CurrentPictureArea(), x, y, px, py);
  const bool dragging = game_button_down_[0] || game_button_down_[1] || game_button_down_[2];
  if (!dragging && (!inside || UiOwnsPoint(x, y))) return;
  sink_->PBMouseMove(px, py);
}

void SdlPlatform::WarpMouse(int x, int y) {
  if (!window_) return;
  int wx = 0;
  int wy = 0;
  PictureToWindow(CurrentPictureArea(), x, y, wx, wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
}

void SdlPlatform::SetMouseCursor(int cursor) {
  if (window_) cursors_.Show(cursor);
}

void SdlPlatform::HandleMouseButton(const SDL_Event& event) {
  MouseButton button;
  if (!sink_ || !MouseButtonFromSdl(event.button.button, button)) return;
  bool& down = game_button_down_[static_cast<int>(button)];
  int px = 0;
  int py = 0;
  const bool inside = WindowToPicture(CurrentPictureArea(), event.button.x, event.button.y, px, py);
  if (event.type == SDL_MOUSEBUTTONUP) {
    // Only a press that went to the game is released to it, wherever the
    // mouse is now; a press on a menu stays with the menu.
    if (!down) return;
    down = false;
    sink_->PBMouseUp(button, px, py);
    return;
  }
  if (!inside || UiOwnsPoint(event.button.x, event.button.y)) return;
  down = true;
  sink_->PBMouseDown(button, px, py);
}

bool SdlPlatform::HandleFullScreenKey(const SDL_Event& event) {
  const SDL_Keycode code = event.key.keysym.sym;
  if (code != SDLK_RETURN && code != SDLK_KP_ENTER) return false;
  if ((event.key.keysym.mod & KMOD_ALT) == 0) return false;
  // Held down, the key repeats: one toggle a press.
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && sink_) sink_->FullScreenKey();
  return true;
}

void SdlPlatform::HandleKey(const SDL_Event& event) {
  if (!sink_) return;
  // Alt+Enter belongs to the window, never to the game or a dialog.
  if (event.type == SDL_KEYDOWN && HandleFullScreenKey(event)) return;
  const SDL_Keycode code = event.key.keysym.sym;
  const Key key = KeyFromSdl(code);
  // Releases always reach the game, so that a key held while a menu opened
  // does not stay down for it.
  if (event.type == SDL_KEYUP) {
    sink_->FormKeyUp(key);
    return;
  }
  // A modal dialog takes the presses, and so does an open menu, as a menu
  // loop does.
  if (dialog_) {
    QueueDialogKey(code);
    return;
  }
  if (menu_popup_open_) {
    // ImGui closes menus on Escape only with keyboard navigation, which the
    // game's own keys rule out: the next frame closes them.
    if (code == SDLK_ESCAPE) {
      close_menus_ = true;
      ui_frames_ = std::max(ui_frames_, 2);
    }
    return;
  }
  sink_->FormKeyDown(key);
  if (const char ch = ControlCharFromSdl(code)) sink_->FormKeyPress(ch);
}

uint32_t SdlPlatform::NextDueTick() {
  const uint32_t now = SDL_GetTicks();
  if (needs_present_ || ui_frames_ > 0 || picture_.Touched() || !pending_clicks_.empty()) return now;
  const uint32_t next = last_tick_ + kTimerPeriodMs;
  uint32_t due = sink_ && !in_timer_ ? FirstBusyTick(next, kTimerPeriodMs, sink_->Timer1Quiet()) : next;
  if (tool_tip_waits_ && static_cast<int32_t>(tool_tip_.DueAt() - due) < 0) due = tool_tip_.DueAt();
  return static_cast<int32_t>(due - now) <= 0 ? now : due;
}

void SdlPlatform::SkipQuietTicks() {
  if (!sink_ || in_timer_) return;
  const uint32_t now = SDL_GetTicks();
  if (now - last_tick_ < kTimerPeriodMs) return;
  const uint32_t quiet = QuietTicksDue(now, last_tick_ + kTimerPeriodMs, kTimerPeriodMs, sink_->Timer1Quiet());
  if (quiet == 0) return;
  last_tick_ += quiet * kTimerPeriodMs;
  sink_->Timer1Skip(quiet);
}

void SdlPlatform::FireTimerWhenDue() {
  SkipQuietTicks();
  if (!TickDue(SDL_GetTicks(), last_tick_, kTimerPeriodMs)) return;
  // A handler that pumps messages itself must not get a tick inside its tick.
  if (!sink_ || in_timer_) return;
  in_timer_ = true;
  sink_->Timer1Timer();
  in_timer_ = false;
}

}  // namespace tallow
