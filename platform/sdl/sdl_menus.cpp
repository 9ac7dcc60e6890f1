// The main menu bar and the full-screen top bar, drawn with ImGui.
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "platform/sdl/sdl_imgui_renderer.h"
#include "platform/sdl/sdl_platform.h"

namespace tallow {

namespace {

// The ImGui id of the engine's pop-up menu.
constexpr const char* kPopupMenuId = "##PopupMenu";

// The caption a menu resource gives a separator line.
constexpr const char* kSeparatorCaption = "-";

void DrawMenuItems(const std::vector<MenuItem>& items, bool in_bar, std::vector<int>& clicks) {
  for (const MenuItem& item : items) {
    if (!item.visible) continue;
    if (item.caption == kSeparatorCaption) {
      if (!in_bar) ImGui::Separator();
      continue;
    }
    ImGui::PushID(item.id);
    if (!item.children.empty()) {
      if (ImGui::BeginMenu(item.caption.c_str(), item.enabled)) {
        DrawMenuItems(item.children, false, clicks);
        ImGui::EndMenu();
      }
    } else if (ImGui::MenuItem(item.caption.c_str(), nullptr, false, item.enabled)) {
      clicks.push_back(item.id);
    }
    ImGui::PopID();
  }
}

// Whether two menus would look and act the same.
bool SameMenus(const std::vector<MenuItem>& a, const std::vector<MenuItem>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].id != b[i].id || a[i].caption != b[i].caption || a[i].enabled != b[i].enabled ||
        a[i].visible != b[i].visible || !SameMenus(a[i].children, b[i].children)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void SdlPlatform::DrawMenuBar(std::vector<int>& clicks) {
  if (!ImGui::BeginMainMenuBar()) return;
  DrawMenuItems(menu_bar_, true, clicks);
  ImGui::EndMainMenuBar();
}

void SdlPlatform::DrawTopBar(const PictureArea& area, std::vector<int>& clicks) {
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(area.x), static_cast<float>(area.y)));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(area.width), static_cast<float>(kTopBarHeight)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(2.0f, 0.5f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
  // ImGui's 32-pixel minimum would make the bar taller than the panel.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoScrollWithMouse;
  if (ImGui::Begin("##Panel1", nullptr, flags)) {
    bool first = true;
    for (const MenuItem& button : top_bar_) {
      if (!button.visible) continue;
      if (!first) ImGui::SameLine();
      first = false;
      ImGui::PushID(button.id);
      ImGui::BeginDisabled(!button.enabled);
      if (ImGui::Button(button.caption.c_str())) clicks.push_back(button.id);
      ImGui::EndDisabled();
      ImGui::PopID();
    }
  }
  ImGui::End();
  ImGui::PopStyleVar(5);
}

void SdlPlatform::DrawPopupMenu(std::vector<int>& clicks) {
  const ImGuiIO& io = ImGui::GetIO();
  // ImGui closes every popup on the frame a button is clicked outside it, so
  // the menu a click asked for opens on the frame after that click.
  if (popup_requested_ && !io.MouseClicked[0] && !io.MouseClicked[1]) {
    int wx = 0;
    int wy = 0;
    PictureToWindow(CurrentPictureArea(), popup_x_, popup_y_, wx, wy);
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(wx), static_cast<float>(wy)));
    ImGui::OpenPopup(kPopupMenuId);
    popup_requested_ = false;
  } else if (popup_requested_) {
    ui_frames_ = std::max(ui_frames_, 1);
  }
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::BeginPopup(kPopupMenuId, flags)) {
    if (popup_close_) {
      ImGui::CloseCurrentPopup();
    } else {
      const size_t before = clicks.size();
      DrawMenuItems(popup_items_, false, clicks);
      // A chosen item closes the whole menu, sub-menus and all.
      if (clicks.size() != before) ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
  popup_close_ = false;
  popup_shown_ = ImGui::IsPopupOpen(kPopupMenuId);
}

void SdlPlatform::ShowPopupMenu(const std::vector<MenuItem>& items, int x, int y) {
  popup_items_ = items;
  menu_font_.Want(items);
  popup_x_ = x;
  popup_y_ = y;
  popup_requested_ = true;
  popup_close_ = false;
  ui_frames_ = std::max(ui_frames_, 2);
}

void SdlPlatform::ClosePopupMenu() {
  popup_requested_ = false;
  if (!popup_shown_) return;
  popup_close_ = true;
  ui_frames_ = std::max(ui_frames_, 2);
}

void SdlPlatform::RebuildFontIfNeeded() {
  if (!menu_font_.NeedsBuild() && font_texture_) return;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (font_texture_) SDL_DestroyTexture(font_texture_);
  font_texture_ = nullptr;
  menu_font_.Fill(atlas, static_cast<float>(kMenuFontPixels));
  font_texture_ = CreateFontTexture(renderer_, atlas);
  // The glyphs live on in the texture.
  menu_font_.ReleaseBuildMemory(atlas);
}

void SdlPlatform::SetMenuBar(const std::vector<MenuItem>& items) {
  // The engine sends the menus whenever their state may have changed; an
  // unchanged menu costs no frame.
  if (SameMenus(items, menu_bar_)) return;
  menu_bar_ = items;
  menu_font_.Want(items);
  ui_frames_ = std::max(ui_frames_, 1);
}

void SdlPlatform::SetMenuBarVisible(bool visible) {
  if (visible == menu_bar_visible_) return;
  const int bar = kMenuFontPixels + 2 * kMenuPaddingY;
  menu_bar_visible_ = visible;
  // The picture keeps its size: the window grows or shrinks by the bar.
  GrowWindowHeight(visible ? bar : -bar);
  needs_present_ = true;
}

void SdlPlatform::SetTopBar(const std::vector<MenuItem>& buttons, bool visible) {
  if (visible == top_bar_visible_ && SameMenus(buttons, top_bar_)) return;
  top_bar_ = buttons;
  menu_font_.Want(buttons);
  top_bar_visible_ = visible;
  ui_frames_ = std::max(ui_frames_, 1);
}

}  // namespace tallow
