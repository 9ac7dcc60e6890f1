// The window platform: opening and closing the window, the clock, the event
// pump and the window picture.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/desktop_open.h"
#include "platform/drive_kind.h"
#include "platform/quit_signals.h"
#include "platform/sdl/sdl_window_loss.h"
#include "platform/sdl/sdl_startup_trace.h"

namespace tallow {

namespace {

// The window's caption until the game names itself.
constexpr const char* kStartupCaption = "起動中";

void SetError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(std::string* error, std::optional<uint32_t> run_for) {
  auto platform = std::make_unique<SdlPlatform>(CreateKey{});
  if (!platform->Open(error)) return nullptr;
  platform->run_for_ = run_for;
  platform->run_start_ = platform->TickCount();
  return platform;
}

SdlPlatform::~SdlPlatform() { CloseAll(); }

bool SdlPlatform::Open(std::string* error) {
  trace_startup_ = std::getenv("TALLOW_TRACE_STARTUP") != nullptr;
  // SIGINT, SIGTERM and SIGHUP end the program without a question; they are
  // our own handlers' (quit_signals.h), not SDL's (which would make them a
  // close request).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Closing the one window is reported by its own window event only, so the
  // close is asked once.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The software renderer draws into the window's own X11 (shared memory)
  // buffer, not into an OpenGL texture: no OpenGL driver is loaded.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetError(error, SDL_GetError());
    return false;
  }
  sdl_video_ready_ = true;
  // Without X11 or Wayland SDL falls back to an invisible off-screen
  // display: a game nobody can see or close. Only on request.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !std::getenv("SDL_VIDEODRIVER")) {
    SetError(error, "no display found (is DISPLAY or WAYLAND_DISPLAY set?)");
    return false;
  }
  if (!OpenWindow(error)) return false;
  WatchForWindowLoss(window_);
  if (trace_startup_) TraceStartup("window created");
  input_trace_.Start();

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini in the game folder
  io.LogFilename = nullptr;
  // A blinking caret would need frames while nothing else changes.
  io.ConfigInputTextCursorBlink = false;
  // The engine decides the cursor; ImGui must not show or change it.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGui::StyleColorsLight();
  ImGuiStyle& style = ImGui::GetStyle();
  style.FramePadding.y = kMenuPaddingY;
  style.WindowRounding = 0.0f;
  style.PopupRounding = 0.0f;
  // The dialogs (modal popups), their lists and the menus open over the
  // game's picture and other controls: their background is solid, never
  // the light style's nearly opaque white through which those show.
  style.Colors[ImGuiCol_PopupBg].w = 1.0f;
  // A message box leaves the game's picture as it is behind it.
  style.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
  // Square shapes on whole pixels: feathered edges only cost triangles.
  style.AntiAliasedLines = false;
  style.AntiAliasedFill = false;
  imgui_ready_ = ImGui_ImplSDL2_InitForSDLRenderer(window_);
  if (!imgui_ready_) {
    SetError(error, "ImGui: cannot use the window");
    return false;
  }
  menu_font_.Open();
  last_tick_ = SDL_GetTicks();
  // Paint the window at once (black, the bare menu bar) so that it never
  // stands empty while the engine starts.
  RenderIfNeeded();
  return true;
}

bool SdlPlatform::OpenWindow(std::string* error) {
  const int height = kScreenHeight + MenuBarHeight();
  window_ = SDL_CreateWindow(kStartupCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth, height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    SetError(error, std::string("window: ") + SDL_GetError());
    return false;
  }
  normal_place_ = GetWindowGeometry();
  // Measured under Xvfb with llvmpipe: OpenGL start-up alone costs about
  // 0.2 s of CPU and 60 MB of memory; the software renderer needs neither.
  // A player who wants another renderer names it in SDL_RENDER_DRIVER.
  const bool chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
  renderer_ = SDL_CreateRenderer(window_, -1, chosen ? 0 : SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    SetError(error, std::string("renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  software_renderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                       std::string(info.name) == "software";
  picture_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       kScreenWidth, kScreenHeight);
  if (!picture_texture_) {
    SetError(error, std::string("picture texture: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(picture_texture_, SDL_BLENDMODE_NONE);
  SetScaleFilter(scale_filter_);
  // Small enough for any desktop, large enough for the menu bar to stay usable.
  SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4 + MenuBarHeight());
  UploadPicture(Rect{0, 0, kScreenWidth, kScreenHeight});
  // Black at once rather than whatever the window held.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

void SdlPlatform::CloseAll() {
  dialog_ = nullptr;
  save_load_view_.Release();
  if (imgui_ready_) ImGui_ImplSDL2_Shutdown();
  if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
  imgui_ready_ = false;
  if (font_texture_) SDL_DestroyTexture(font_texture_);
  font_texture_ = nullptr;
  if (picture_texture_) SDL_DestroyTexture(picture_texture_);
  picture_texture_ = nullptr;
  if (WindowLost()) {
    // The window (or the whole display connection) is gone: a request for
    // it would only fail, and Xlib ends the process on a failure once SDL
    // has put its handlers back. The process ends next; the server frees
    // what was ours.
    window_ = nullptr;
    renderer_ = nullptr;
    sdl_video_ready_ = false;
    return;
  }
  cursors_.Release();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (full_screen_ && window_) SDL_SetWindowFullscreen(window_, 0);
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // Only the video part: the sound device may still be open.
  if (sdl_video_ready_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdl_video_ready_ = false;
}

// A window lost from outside cannot ask the close question: the game ends
// at once, keeping its data as a granted close does.
bool SdlPlatform::HostQuit() {
  return QuitSignalArrived() || WindowLost() || (run_for_ && TickCount() - run_start_ >= *run_for_);
}

uint32_t SdlPlatform::TickCount() { return SDL_GetTicks(); }

void SdlPlatform::Sleep(uint32_t ms) { SDL_Delay(ms); }

bool SdlPlatform::WaitForEvent(uint32_t ms) {
  const int timeout = static_cast<int>(std::min<uint32_t>(ms, INT32_MAX));
  const bool event = SDL_WaitEventTimeout(nullptr, timeout) == 1;
  // The wait has just read the display connection and found nothing.
  queue_seen_empty_ = !event;
  return event;
}

void SdlPlatform::SetEventSink(WindowEvents* sink) { sink_ = sink; }

void SdlPlatform::ProcessMessages() {
  // Quiet ticks that fell due while the engine slept came before the input
  // read now: they are counted as the engine was before it.
  SkipQuietTicks();
  // Reading the display connection costs a dozen system calls: not again
  // right after a wait that timed out on it.
  if (!std::exchange(queue_seen_empty_, false)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      input_trace_.EventTaken(event, dialog_ != nullptr);
      HandleEvent(event);
    }
  }
  FireTimerWhenDue();
  RenderIfNeeded();
  DispatchClicks();
}

void SdlPlatform::CopyToWindow(const Surface& picture, Rect src, int dst_x, int dst_y) {
  ++window_writes_;
  picture_.Copy(picture, src, dst_x, dst_y);
}

void SdlPlatform::FillWindow(Rect area, uint32_t rgb) {
  ++window_writes_;
  picture_.Fill(area, rgb);
}

void SdlPlatform::ReadWindow(Surface& out) {
  const Surface& pixels = picture_.Pixels();
  if (out.width != pixels.width || out.height != pixels.height) out.Resize(pixels.width, pixels.height);
  out.pixels = pixels.pixels;
}

bool SdlPlatform::IsOpticalDrive(const std::string& path) { return PathIsOnOpticalDrive(path); }

bool SdlPlatform::OpenAddress(std::string_view address) {
  ReapFinishedOpeners(openers_);
  const pid_t pid = LaunchDesktopOpen(address);
  if (pid < 0) return false;
  openers_.push_back(pid);
  return true;
}

void SdlPlatform::SetClipboardText(std::string_view utf8) {
  if (SDL_SetClipboardText(std::string(utf8).c_str()) != 0) {
    std::fprintf(stderr, "tallow: the text could not be put on the clipboard: %s\n", SDL_GetError());
  }
}

std::string SdlPlatform::ClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string copy = text != nullptr ? text : "";
  SDL_free(text);
  return copy;
}

}  // namespace tallow
