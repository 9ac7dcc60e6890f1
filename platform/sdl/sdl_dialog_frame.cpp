// The modal window every dialog view draws in.
#include "platform/sdl/sdl_dialog_frame.h"

#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

namespace tallow {

bool BeginDialogWindow(const char* title, const PictureArea& area, float width, float height, int extra_flags) {
  // The popup is opened only while it is closed, so each frame's call keeps the same popup.
  if (!ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
  // Centred and clamped: an area at x 0 with width 640 and a dialog 400 wide gives x 120, and a
  // dialog wider than the area starts at 0.
  const float x = std::max(0.0f, area.x + (area.width - width) * 0.5f);
  const float y = std::max(0.0f, area.y + (area.height - height) * 0.5f);
  ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse | extra_flags;
  // The style is pushed only when the popup began, so EndDialogWindow's pop always pairs with it.
  if (!ImGui::BeginPopupModal(title, nullptr, flags)) return false;
  // The fields and buttons need an edge on the light window.
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
  return true;
}

void EndDialogWindow(const std::function<void()>& last) {
  ImGui::PopStyleVar();
  // `last` draws while the popup is still open, so it sits inside the dialog.
  if (last) last();
  ImGui::EndPopup();
}

// The window begun last is ImGui's current window.
bool DialogWindowVisible() { return !ImGui::GetCurrentWindow()->Hidden; }

}  // namespace tallow
