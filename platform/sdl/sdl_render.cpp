// Drawing: the picture texture, the ImGui frame and presenting them only
// when something the player can see has changed.
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_impl_sdl.h>

#include "platform/sdl/sdl_imgui_renderer.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_startup_trace.h"

#include <algorithm>
#include <string>

namespace tallow {

namespace {

// How far the tool tip stands from the pointer, in window pixels.
constexpr int kToolTipOffset = 16;

// FNV-1a over bytes, to tell one frame's drawing from the last presented.
void HashBytes(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001B3ull;
  }
}

uint64_t HashDrawData(const ImDrawData& data) {
  uint64_t hash = 0xCBF29CE484222325ull;
  HashBytes(hash, &data.DisplaySize, sizeof data.DisplaySize);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    HashBytes(hash, list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
    HashBytes(hash, list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      HashBytes(hash, &cmd.ClipRect, sizeof cmd.ClipRect);
      HashBytes(hash, &cmd.TextureId, sizeof cmd.TextureId);
      HashBytes(hash, &cmd.ElemCount, sizeof cmd.ElemCount);
    }
  }
  return hash;
}

}  // namespace

int SdlPlatform::MenuBarHeight() const {
  return menu_bar_visible_ ? kMenuFontPixels + 2 * kMenuPaddingY : 0;
}

PictureArea SdlPlatform::CurrentPictureArea() const {
  int width = kScreenWidth;
  int height = kScreenHeight + MenuBarHeight();
  if (window_) SDL_GetWindowSize(window_, &width, &height);
  const int bar = MenuBarHeight();
  return PlacePicture(scale_filter_, 0, bar, width, height - bar);
}

void SdlPlatform::SetToolTip(std::string_view text) {
  if (!tool_tip_.Set(text, TickCount())) return;
  menu_font_.WantText(text);
  tool_tip_waits_ = !text.empty();
  // A tip that changed or went is taken off at once.
  ui_frames_ = std::max(ui_frames_, 1);
}

// The tip sits below and right of the pointer, or left of it where the
// window ends. The pointer is SDL's: ImGui's own may still be where the last
// click was when the pointer jumped onto the button.
void SdlPlatform::DrawToolTip() {
  const std::string_view text = tool_tip_.ShownAt(TickCount());
  if (text.empty() || dialog_ || message_box_) return;
  if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) return;
  int mouse_x = 0;
  int mouse_y = 0;
  SDL_GetMouseState(&mouse_x, &mouse_y);
  const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
  const float width = size.x + 2.0f * ImGui::GetStyle().WindowPadding.x;
  const bool fits_right = mouse_x + kToolTipOffset + width <= ImGui::GetIO().DisplaySize.x;
  const ImVec2 at(static_cast<float>(fits_right ? mouse_x + kToolTipOffset : mouse_x - kToolTipOffset / 2),
                  static_cast<float>(mouse_y + kToolTipOffset));
  ImGui::SetNextWindowPos(at, ImGuiCond_Always, ImVec2(fits_right ? 0.0f : 1.0f, 0.0f));
  ImGui::BeginTooltip();
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  // ImGui measures a new tooltip over its first frame before it shows it.
  if (ImGui::GetCurrentWindow()->Hidden) ui_frames_ = std::max(ui_frames_, 1);
  ImGui::EndTooltip();
}

void SdlPlatform::RenderIfNeeded() {
  if (in_render_ || !imgui_ready_) return;
  if (tool_tip_waits_ && static_cast<int32_t>(TickCount() - tool_tip_.DueAt()) >= 0) {
    tool_tip_waits_ = false;
    ui_frames_ = std::max(ui_frames_, 1);
  }
  const Rect changed = picture_.TakeChanged();
  if (!changed.Empty()) {
    UploadPicture(changed);
    unpresented_ = UnionRect(unpresented_, changed);
  }
  if (!needs_present_ && ui_frames_ <= 0 && unpresented_.Empty()) return;
  // A minimised window shows nothing; restoring it exposes it again.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;

  in_render_ = true;
  // A new ImGui frame only when the menus may look different; otherwise the
  // last one (what the window shows) is drawn again.
  bool ui_changed = false;
  if (needs_present_ || ui_frames_ > 0 || !ImGui::GetDrawData()) {
    if (ui_frames_ > 0) --ui_frames_;
    RebuildFontIfNeeded();
    const size_t clicks_before = pending_clicks_.size();
    BuildFrame(pending_clicks_);
    if (dialog_appearing_) {
      // A dialog's first frame only measures it: build the frame that shows
      // it at once, so it appears with the first present after the key.
      dialog_appearing_ = false;
      BuildFrame(pending_clicks_);
    }
    if (pending_clicks_.size() != clicks_before) ui_frames_ = 2;
    ui_changed = HashDrawData(*ImGui::GetDrawData()) != presented_hash_;
  }
  if (needs_present_ || ui_changed) {
    Present(ImGui::GetDrawData());
  } else if (!unpresented_.Empty() && !PresentPicturePart(unpresented_)) {
    Present(ImGui::GetDrawData());
  }
  // Whichever way it went, the changed picture pixels have now been shown.
  if (!unpresented_.Empty()) input_trace_.PictureShown();
  unpresented_ = Rect{};
  in_render_ = false;
}

bool SdlPlatform::PresentPicturePart(const Rect& part) {
  // Only where the software renderer keeps the window's pixels between
  // presents; what ImGui shows over the part (a dialog, an open menu, the
  // top bar) is drawn again over it, clipped to it.
  if (!software_renderer_ || frames_presented_ == 0 || !ImGui::GetDrawData()) return false;
  const PictureArea area = CurrentPictureArea();
  if (area.width <= 0 || area.height <= 0) return false;
  SDL_Rect to{};
  if (area.width == kScreenWidth && area.height == kScreenHeight) {
    const SDL_Rect from{part.left, part.top, part.Width(), part.Height()};
    to = SDL_Rect{area.x + part.left, area.y + part.top, part.Width(), part.Height()};
    if (SDL_RenderCopy(renderer_, picture_texture_, &from, &to) != 0) return false;
  } else {
    // Scaled: the whole picture is drawn again, clipped to the window pixels
    // the changed part covers (one picture pixel wider for the filter). SDL
    // starts a clipped stretch's steps at the clipped rectangle, so its
    // pixels may come out a fraction of a pixel off a full present's.
    const Rect grown{std::max(0, part.left - 1), std::max(0, part.top - 1),
                     std::min(kScreenWidth, part.right + 1), std::min(kScreenHeight, part.bottom + 1)};
    const auto scale = [](int v, int size, int full) { return static_cast<int>(int64_t{v} * size / full); };
    const auto scale_up = [](int v, int size, int full) {
      return static_cast<int>((int64_t{v} * size + full - 1) / full);
    };
    const int x0 = area.x + scale(grown.left, area.width, kScreenWidth);
    const int y0 = area.y + scale(grown.top, area.height, kScreenHeight);
    const int x1 = area.x + scale_up(grown.right, area.width, kScreenWidth);
    const int y1 = area.y + scale_up(grown.bottom, area.height, kScreenHeight);
    to = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    const SDL_Rect whole{area.x, area.y, area.width, area.height};
    SDL_RenderSetClipRect(renderer_, &to);
    const int copied = SDL_RenderCopy(renderer_, picture_texture_, nullptr, &whole);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (copied != 0) return false;
  }
  RenderImGui(renderer_, *ImGui::GetDrawData(), &to);
  SDL_RenderFlush(renderer_);
  if (SDL_UpdateWindowSurfaceRects(window_, &to, 1) != 0) return false;
  input_trace_.FramePresented(false);
  TraceFrame();
  return true;
}

void SdlPlatform::TraceFrame() {
  // The first few frames tell when the first picture and the first text
  // reached the screen.
  if (trace_startup_ && frames_presented_ < kTracedFrames) {
    const std::string what = "frame " + std::to_string(frames_presented_ + 1) + " presented";
    TraceStartup(what.c_str());
  }
  ++frames_presented_;
}

void SdlPlatform::DispatchClicks() {
  // Clicks reach the engine after the frame is over: a handler may pump
  // messages or open a dialog, which draws frames of its own.
  std::vector<int> clicks;
  clicks.swap(pending_clicks_);
  for (int id : clicks) {
    if (sink_) sink_->MenuClick(id);
  }
}

void SdlPlatform::UploadPicture(const Rect& changed) {
  // Only the changed rectangle travels; its pixels become 0x00RRGGBB words,
  // the window's own format, so presenting is a plain copy.
  const SDL_Rect area{changed.left, changed.top, changed.Width(), changed.Height()};
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture_texture_, &area, &locked, &pitch) != 0) return;
  const Surface& pixels = picture_.Pixels();
  for (int row = 0; row < area.h; ++row) {
    const uint8_t* in = pixels.Row(changed.top + row) + static_cast<size_t>(changed.left) * 3;
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) + static_cast<size_t>(pitch) * row);
    for (int x = 0; x < area.w; ++x, in += 3) {
      out[x] = (uint32_t{in[2]} << 16) | (uint32_t{in[1]} << 8) | in[0];
    }
  }
  SDL_UnlockTexture(picture_texture_);
}

void SdlPlatform::BuildFrame(std::vector<int>& clicks) {
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (close_menus_) {
    close_menus_ = false;
    ImGui::ClosePopupsExceptModals();
  }
  if (menu_bar_visible_) DrawMenuBar(clicks);
  if (top_bar_visible_) DrawTopBar(CurrentPictureArea(), clicks);
  DrawPopupMenu(clicks);
  // A message box over a dialog is drawn inside the dialog's modal scope.
  if (dialog_) {
    DrawDialog();
  } else if (message_box_) {
    DrawMessageWindow(*message_box_);
  }
  DrawToolTip();
  const bool any_open = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
  // A menu list that closed would leave its title in the bar focused and
  // lit: the focus goes back to the picture, where the player's clicks go.
  if (menu_popup_open_ && !any_open) {
    ImGui::FocusWindow(nullptr);
    ui_frames_ = std::max(ui_frames_, 1);
  }
  menu_popup_open_ = any_open;
  ImGui::Render();
}

void SdlPlatform::Present(ImDrawData* draw_data) {
  const PictureArea area = CurrentPictureArea();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (area.width > 0 && area.height > 0) {
    const SDL_Rect to{area.x, area.y, area.width, area.height};
    SDL_RenderCopy(renderer_, picture_texture_, nullptr, &to);
  }
  RenderImGui(renderer_, *draw_data);
  SDL_RenderPresent(renderer_);
  presented_hash_ = HashDrawData(*draw_data);
  needs_present_ = false;
  input_trace_.FramePresented(dialog_visible_);
  TraceFrame();
}

}  // namespace tallow
