// Drawing the record-slot name dialog each frame and handing the player's
// typing, buttons and keys to its model.
#include "platform/sdl/sdl_slot_name_dialog.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_dialog_frame.h"
#include "platform/text_codec.h"

namespace tallow {

namespace {

// Appended to the caption, so the window's ID stays fixed while its title shows the caption.
constexpr const char* kWindowId = "###tallow_slot_name";
constexpr const char* kOkCaption = "OK";
constexpr const char* kCancelCaption = "キャンセル";
constexpr float kWindowWidth = 420.0f;
constexpr float kWindowHeight = 130.0f;

// Copies at most 255 bytes and always terminates, for example a 300-byte name keeps its first 255
// bytes.
void CopyToField(const std::string& utf8, std::array<char, 256>& field) {
  const size_t n = std::min(utf8.size(), field.size() - 1);
  std::memcpy(field.data(), utf8.data(), n);
  field[n] = '\0';
}

}  // namespace

// field_active_ is cleared so the next Draw refills the field from the model.
void SlotNameDialogView::Shown(const SlotNameDialog& dialog, MenuFont& font) {
  for (const char* text : {SlotNameDialog::kCaption, SlotNameDialog::kPrompt, kOkCaption, kCancelCaption}) {
    font.WantText(text);
  }
  const std::string name = SjisToUtf8(dialog.name());
  font.WantText(name);
  CopyToField(name, field_);
  field_active_ = false;
}

bool SlotNameDialogView::Draw(SlotNameDialog& dialog, const PictureArea& area, MenuFont& font,
                              std::span<const DialogKey> keys, bool& wants_frame) {
  const std::string title = std::string(SlotNameDialog::kCaption) + kWindowId;
  if (!BeginDialogWindow(title.c_str(), area, kWindowWidth, kWindowHeight)) return false;
  const bool visible = DialogWindowVisible();
  ImGui::TextUnformatted(SlotNameDialog::kPrompt);
  // While the field is not being edited it follows the model's name every frame; while it is, the
  // player's bytes are kept.
  if (!field_active_) CopyToField(SjisToUtf8(dialog.name()), field_);
  ImGui::SetNextItemWidth(kWindowWidth - 24.0f);
  // Puts the caret in the field on the frame the window first appears.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  const bool changed = ImGui::InputText("##name", field_.data(), field_.size());
  const bool activated = ImGui::IsItemActivated();
  field_active_ = ImGui::IsItemActive();
  // SDL text input is started once, on the frame the field becomes active.
  if (field_active_ && activated) SDL_StartTextInput();
  if (field_active_) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // The input rectangle follows the field's on-screen box for each active frame.
    SDL_Rect rect{static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x - min.x),
                  static_cast<int>(max.y - min.y)};
    SDL_SetTextInputRect(&rect);
  }
  if (changed) {
    // The model keeps the name in Shift-JIS; wants_frame is OR-ed so a true from earlier in the
    // frame stays set.
    dialog.SetName(Utf8ToSjis(field_.data()));
    wants_frame = font.WantText(field_.data()) || wants_frame;
  }
  const ImVec2 size(96.0f, 0.0f);
  if (ImGui::Button(kOkCaption, size)) dialog.Accept();
  ImGui::SameLine();
  if (ImGui::Button(kCancelCaption, size)) dialog.Cancel();
  // Return and Escape act even while the field holds the caret.
  for (const DialogKey key : keys) dialog.Key(key);
  // Closes the popup in the same frame that a button or key closed the dialog.
  EndDialogWindow([&dialog] {
    if (!dialog.IsOpen()) ImGui::CloseCurrentPopup();
  });
  return visible;
}

}  // namespace tallow
