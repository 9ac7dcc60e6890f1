// Drawing the yes/no question each frame and handing the player's buttons
// and keys to its model.
#include "platform/sdl/sdl_question_dialog.h"

#include <imgui.h>

#include <string>

#include "platform/sdl/sdl_dialog_frame.h"
#include "platform/text_codec.h"

namespace tallow {

namespace {

// The text after "###" is the ImGui ID, so the caption prepended in Draw can change while the
// window stays the same.
constexpr const char* kWindowId = "###tallow_question";
constexpr const char* kYesCaption = "はい";
constexpr const char* kNoCaption = "いいえ";
constexpr float kWindowWidth = 460.0f;
constexpr float kWindowHeight = 110.0f;

}  // namespace

// Registers every text Draw shows, with the question converted as Draw converts it, so the font
// has their glyphs beforehand.
void QuestionDialogView::Shown(const QuestionDialog& dialog, MenuFont& font) {
  font.WantText(SjisToUtf8(dialog.question()));
  font.WantText(dialog.caption());
  font.WantText(kYesCaption);
  font.WantText(kNoCaption);
}

bool QuestionDialogView::Draw(QuestionDialog& dialog, const PictureArea& area, std::span<const DialogKey> keys) {
  const std::string title = dialog.caption() + kWindowId;
  if (!BeginDialogWindow(title.c_str(), area, kWindowWidth, kWindowHeight)) return false;
  const bool visible = DialogWindowVisible();
  ImGui::TextWrapped("%s", SjisToUtf8(dialog.question()).c_str());
  ImGui::Spacing();
  const ImVec2 size(96.0f, 0.0f);
  if (ImGui::Button(kYesCaption, size)) dialog.Click("yes");
  ImGui::SameLine();
  // Called just before the No button, so No takes keyboard focus when the window appears.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  if (ImGui::Button(kNoCaption, size)) dialog.Click("no");
  // Keys reach the model after this frame's button clicks.
  for (const DialogKey key : keys) dialog.Key(key);
  EndDialogWindow([&dialog] {
    // Once a click or key has closed the model, the popup closes within the window's scope.
    if (!dialog.IsOpen()) ImGui::CloseCurrentPopup();
  });
  return visible;
}

}  // namespace tallow
