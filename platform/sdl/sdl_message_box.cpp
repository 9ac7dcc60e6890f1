// Message boxes: a modal window drawn with ImGui in the game's window, with
// a message loop of its own until it is answered.
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/quit_signals.h"
#include "platform/sdl/sdl_window_loss.h"
#include "platform/sdl/sdl_platform.h"

namespace tallow {

struct SdlPlatform::MessageBoxState {
  std::string text;
  std::string caption;
  int count = 1;
  const char* labels[2] = {"OK", ""};
  int answer = -1;
};

namespace {

struct BoxLayout {
  int count;
  MessageAnswer answers[2];
  const char* labels[2];
};

BoxLayout LayoutFor(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error:
    case MessageKind::Info:
      return {1, {MessageAnswer::Ok, MessageAnswer::Ok}, {"OK", ""}};
    case MessageKind::OkCancel:
      return {2, {MessageAnswer::Ok, MessageAnswer::Cancel}, {"OK", "キャンセル"}};
    case MessageKind::YesNo:
      return {2, {MessageAnswer::Yes, MessageAnswer::No}, {"はい", "いいえ"}};
  }
  return LayoutFor(MessageKind::Error);
}

}  // namespace

MessageAnswer SdlPlatform::ShowMessage(std::string_view text, std::string_view caption,
                                       MessageKind kind) {
  const BoxLayout layout = LayoutFor(kind);
  MessageBoxState box;
  box.text = std::string(text);
  box.caption = std::string(caption);
  box.count = layout.count;
  box.labels[0] = layout.labels[0];
  box.labels[1] = layout.labels[1];
  // Never SDL's own dialog: on X11 it shows Japanese as escape codes and
  // runs in a helper process that can outlive us.
  const int chosen = RunMessageWindow(box);
  // The dialog covered the window: draw it again.
  needs_present_ = true;
  return layout.answers[chosen];
}

int SdlPlatform::RunMessageWindow(MessageBoxState& box) {
  const int cancel = box.count - 1;
  if (!imgui_ready_ || message_box_) {
    // No second box over the first: answer as Escape would.
    std::fprintf(stderr, "tallow: %s: %s\n", box.caption.c_str(), box.text.c_str());
    return cancel;
  }
  menu_font_.WantText(box.text);
  menu_font_.WantText(box.caption);
  for (int i = 0; i < box.count; ++i) menu_font_.WantText(box.labels[i]);
  message_box_ = &box;
  // A new popup takes a frame to measure itself before it shows.
  ui_frames_ = std::max(ui_frames_, 2);
  const size_t clicks_before = pending_clicks_.size();
  while (box.answer < 0) {
    // A quit signal or the window's loss ends the program: the box goes as
    // Escape would take it.
    if (QuitSignalArrived() || WindowLost()) {
      box.answer = cancel;
      break;
    }
    SDL_Event event;
    while (box.answer < 0 && SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          box.answer = cancel;
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) box.answer = cancel;
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            needs_present_ = true;
          }
          break;
        case SDL_KEYDOWN:
          if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) box.answer = 0;
          if (event.key.keysym.sym == SDLK_ESCAPE) box.answer = cancel;
          break;
        default:
          break;
      }
      // The game gets no input while the box is up; ImGui gets all of it.
      ImGui_ImplSDL2_ProcessEvent(&event);
      ui_frames_ = 3;
    }
    // As under a system dialog, the timer goes on (music keeps streaming).
    FireTimerWhenDue();
    RenderIfNeeded();
    if (box.answer < 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(MessageWindowWaitMs()));
  }
  message_box_ = nullptr;
  // Anything chosen in the menu bar meanwhile was blocked by the box.
  pending_clicks_.resize(clicks_before);
  ui_frames_ = 3;
  return box.answer;
}

uint32_t SdlPlatform::MessageWindowWaitMs() {
  // At least 10 ms, so that a frame that cannot be shown (a minimised
  // window) or a tick that cannot fire (the box came up inside one) does
  // not spin; at most a second, so that a quit signal is seen.
  constexpr uint32_t kShortestMs = 10;
  constexpr uint32_t kLongestMs = 1000;
  const uint32_t until = NextDueTick() - SDL_GetTicks();
  // A due time in the past reads as a huge span ahead.
  if (until > 0x7FFFFFFFu) return kShortestMs;
  return std::clamp(until, kShortestMs, kLongestMs);
}

void SdlPlatform::DrawMessageWindow(MessageBoxState& box) {
  const char* id = "###tallow_message";
  const std::string title = box.caption + id;
  if (!ImGui::IsPopupOpen(id)) ImGui::OpenPopup(title.c_str());
  const PictureArea area = CurrentPictureArea();
  ImGui::SetNextWindowPos(ImVec2(area.x + area.width * 0.5f, area.y + area.height * 0.5f),
                          ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
  if (ImGui::BeginPopupModal(title.c_str(), nullptr, flags)) {
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    ImGui::TextUnformatted(box.text.c_str());
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    for (int i = 0; i < box.count; ++i) {
      if (i > 0) ImGui::SameLine();
      if (ImGui::Button(box.labels[i], ImVec2(96.0f, 0.0f))) box.answer = i;
    }
    ImGui::EndPopup();
  }
}

}  // namespace tallow
