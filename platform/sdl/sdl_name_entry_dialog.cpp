// Drawing the name-entry dialog each frame; typed Japanese arrives through
// SDL's text input, the composition shown at the field until committed.
#include "platform/sdl/sdl_name_entry_dialog.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>

#include "platform/text_codec.h"

namespace tallow {

namespace {

constexpr const char* kWindowId = "名前の変更###tallow_names";
constexpr const char* kPrompt = "主人公の名前を入力してください。";
constexpr const char* kLimit = "（全角６文字以内）";
constexpr const char* kLabels[2] = {"名前", "名前２"};
constexpr const char* kOkCaption = "ＯＫ";
constexpr const char* kDefaultCaption = "デフォルト";
constexpr float kWindowWidth = 460.0f;
constexpr float kWindowHeight = 176.0f;
// A refused name's reason, in a colour that stands out from the prompt.
const ImVec4 kProblemColour(0.85f, 0.15f, 0.1f, 1.0f);
constexpr float kFieldWidth = 220.0f;

template <size_t N>
void CopyToField(const std::string& utf8, std::array<char, N>& field) {
  // Cut at a character boundary: a UTF-8 continuation byte never starts the cut.
  size_t n = std::min(utf8.size(), N - 1);
  while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  std::memcpy(field.data(), utf8.data(), n);
  field[n] = '\0';
}

}  // namespace

void NameEntryDialogView::Shown(const NameEntryDialog& dialog, MenuFont& font) {
  for (const char* text : {kWindowId, kPrompt, kLimit, kLabels[0], kLabels[1], kOkCaption, kDefaultCaption}) {
    font.WantText(text);
  }
  for (int i = 0; i < 2; ++i) {
    const std::string name = SjisToUtf8(dialog.field(i));
    font.WantText(name);
    CopyToField(name, fields_[i]);
    active_[i] = false;
  }
  // Typing goes to the first field at once, its caret showing.
  focus_field_ = 0;
}

DialogFrameResult NameEntryDialogView::Draw(NameEntryDialog& dialog, const PictureArea& area, MenuFont& font,
                                            const std::string& composition, const std::function<void()>& nested,
                                            std::span<const DialogKey> keys) {
  DialogFrameResult result;
  if (!BeginDialogWindow(kWindowId, area, kWindowWidth, kWindowHeight)) return result;
  result.visible = DialogWindowVisible();
  ImGui::TextUnformatted(kPrompt);
  ImGui::TextUnformatted(kLimit);
  for (int i = 0; i < 2; ++i) {
    // Typed characters and the composition need their glyphs: the font is
    // built again for the next frame.
    if (DrawField(dialog, i, composition)) result.wants_frame = font.WantText(fields_[i].data()) || result.wants_frame;
  }
  if (!composition.empty()) result.wants_frame = font.WantText(composition) || result.wants_frame;
  const std::string problem = SjisToUtf8(dialog.problem());
  if (!problem.empty()) result.wants_frame = font.WantText(problem) || result.wants_frame;
  ImGui::TextColored(kProblemColour, "%s", problem.c_str());
  if (ImGui::Button(kOkCaption, ImVec2(96.0f, 0.0f))) Accept(dialog);
  ImGui::SameLine();
  if (ImGui::Button(kDefaultCaption, ImVec2(96.0f, 0.0f))) dialog.FillDefaults();
  // Return while the input method composes belongs to it, not to the dialog.
  if (composition.empty()) {
    for (const DialogKey key : keys) {
      if (key == DialogKey::Return) Accept(dialog);
    }
  }
  EndDialogWindow(nested);
  return result;
}

// A refused name's field takes the keyboard again, so that it can be put right.
void NameEntryDialogView::Accept(NameEntryDialog& dialog) {
  dialog.Accept();
  if (dialog.IsOpen()) focus_field_ = dialog.problem_field();
}

bool NameEntryDialogView::DrawField(NameEntryDialog& dialog, int which, const std::string& composition) {
  Buffer& field = fields_[which];
  // The model's text shows whenever the field is not being edited: a refused
  // name comes back, the default button fills it.
  if (!active_[which]) CopyToField(SjisToUtf8(dialog.field(which)), field);
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(kLabels[which]);
  ImGui::SameLine(80.0f);
  ImGui::SetNextItemWidth(kFieldWidth);
  ImGui::PushID(which);
  if (which == focus_field_) {
    ImGui::SetKeyboardFocusHere();
    focus_field_ = -1;
  }
  const bool changed = ImGui::InputText("##name", field.data(), field.size());
  const bool activated = ImGui::IsItemActivated();
  active_[which] = ImGui::IsItemActive();
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  ImGui::PopID();
  if (active_[which]) {
    // The input method's window opens at the field.
    if (activated) SDL_StartTextInput();
    SDL_Rect rect{static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x - min.x),
                  static_cast<int>(max.y - min.y)};
    SDL_SetTextInputRect(&rect);
    if (!composition.empty()) {
      // The text being composed, underlined just past what the field holds.
      const float x = min.x + ImGui::GetStyle().FramePadding.x + ImGui::CalcTextSize(field.data()).x;
      const float y = min.y + ImGui::GetStyle().FramePadding.y;
      const ImVec2 size = ImGui::CalcTextSize(composition.c_str());
      ImDrawList* draw = ImGui::GetWindowDrawList();
      draw->AddRectFilled(ImVec2(x, y), ImVec2(x + size.x, y + size.y), ImGui::GetColorU32(ImGuiCol_FrameBgActive));
      draw->AddText(ImVec2(x, y), ImGui::GetColorU32(ImGuiCol_Text), composition.c_str());
      draw->AddLine(ImVec2(x, y + size.y), ImVec2(x + size.x, y + size.y), ImGui::GetColorU32(ImGuiCol_Text));
    }
  }
  if (changed) dialog.SetField(which, Utf8ToSjis(field.data()));
  return changed;
}

}  // namespace tallow
