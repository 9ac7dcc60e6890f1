// Drawing the settings dialog each frame: one ImGui tab a page, each
// control handing the player's changes straight to the model's handlers.
#include "platform/sdl/sdl_settings_dialog.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>

#include "platform/text_codec.h"

namespace tallow {

namespace {

// The text after "###" is ImGui's window ID, so the visible title can change without ImGui
// treating it as another window.
constexpr const char* kWindowId = "設定###tallow_settings";
constexpr const char* kCloseCaption = "閉じる";
constexpr const char* kVoiceTestCaption = "ボイス";
constexpr const char* kDefaultCaption = "Default";
constexpr const char* kFontCaption = "フォント";
constexpr float kWindowWidth = 600.0f;
constexpr float kWindowHeight = 500.0f;
constexpr float kSliderWidth = 260.0f;

// Indexed by SettingsPage value: Draw casts the tab index to SettingsPage and compares it with
// dialog.page(), so the order here must follow that enum.
constexpr std::array<const char*, kShownSettingsPages> kPageCaptions = {"システム設定", "音設定", "テキスト設定",
                                                                        "著作権表示", "シナリオ選択"};

// A control's caption and, for a radio group, its items.
struct Caption {
  const char* text;
  std::array<const char*, 5> items{};
};

// Indexed by SettingsControl value through CaptionOf, so the entries must follow the enum's order;
// missing trailing entries would be value-initialised with a null text.
constexpr std::array<Caption, kSettingsControlCount> kCaptions{{
    {"スクリーンモード", {"ウィンドウ", "フルスクリーン"}},
    {"グラフィック表示", {"通常", "高速"}},
    {"文字表示速度", {"通常", "高速"}},
    {"未読でスキップ等を止める"},
    {"選択時にスキップ等を解除"},
    {"メモリ使用を節約する（推奨しません）"},
    {"右クリック割り当て", {"メニュー", "ウィンドウ消去", "スキップ", "オート", "パニック"}},
    {"ホイール割り当て", {"ページ戻し", "バックログ"}},
    {"Ctrl Shift", {"Ctrl スキップ / Shift オート", "Ctrl オート / Shift スキップ"}},
    {"スキップ時、揺らし等を抑制"},
    {"簡易設定を使わない"},
    {"拡大表示", {"なめらか", "くっきり (整数倍)"}},
    {"BGM"},
    {"ボイス"},
    {"ボイス２"},
    {"効果音"},
    {"効果音 1"},
    {"効果音 2"},
    {"効果音 3"},
    {"効果音 4"},
    {"効果音 5"},
    {"クリックで音声再生を止めない"},
    {"全体音量"},
    {"ボイス音量"},
    {"効果音等"},
    {"BGM 音量"},
    {"太字"},
    {"フォント描画方法", {"アンチエイリアス", "なし"}},
    {"文字サイズ"},
    {"背景 赤"},
    {"背景 緑"},
    {"背景 青"},
    {"背景 濃さ"},
    {"全画面 濃さ"},
    {"ハイコントラスト（濃い背景に白い文字）"},
    {"読み上げ（Shift+V）"},
    {"読み上げの速さ"},
    {"読み上げの高さ"},
    {"読み上げの音量"},
    {"ページを自動でクリップボードへコピー"},
    {"フラッシュ・揺れを抑える"},
    {"選択肢 1", {"毎回選ぶ", "固定 A", "固定 B"}},
    {"選択肢 2", {"毎回選ぶ", "固定 A", "固定 B"}},
    {"選択肢 3", {"毎回選ぶ", "固定 A", "固定 B"}},
}};

// Volume sliders are recognised by a range of exactly kMinVolume to 0.
constexpr int32_t kMinVolume = -3000;

// Values are clamped first, then shifted and divided by 30, for example -1500 gives (−1500 + 3000)
// / 30 = 50, and anything at or below -3000 gives 0.
int VolumePercent(int32_t volume) { return static_cast<int>((std::clamp(volume, kMinVolume, 0) - kMinVolume) / 30); }
// Inverse of VolumePercent with steps of 30, so a percent survives the round trip: 37 gives -1890,
// which reads back as 37.
int32_t VolumeFromPercent(int percent) { return kMinVolume + std::clamp(percent, 0, 100) * 30; }

// The control's value must be below kSettingsControlCount, since kCaptions is indexed without a
// check.
const Caption& CaptionOf(SettingsControl control) { return kCaptions[static_cast<int>(control)]; }

// Hands every fixed caption, page name and radio item to the font's WantText, skipping the null
// item slots.
void WantCaptions(MenuFont& font) {
  for (const char* text : {kWindowId, kCloseCaption, kVoiceTestCaption, kDefaultCaption, kFontCaption}) {
    font.WantText(text);
  }
  for (const char* text : kPageCaptions) font.WantText(text);
  for (const Caption& caption : kCaptions) {
    font.WantText(caption.text);
    for (const char* item : caption.items) {
      if (item) font.WantText(item);
    }
  }
}

}  // namespace

// Converts the face names once per showing, so Draw only reads font_names_; first_frame_ makes the
// next Draw open the model's page.
void SettingsDialogView::Shown(const SettingsDialog& dialog, MenuFont& font) {
  WantCaptions(font);
  // Cleared so that showing the dialog again does not append the names a second time.
  font_names_.clear();
  for (const std::string& name : dialog.fonts()) {
    font_names_.push_back(SjisToUtf8(name));
    font.WantText(font_names_.back());
  }
  current_font_ = SjisToUtf8(dialog.font_name());
  font.WantText(current_font_);
  first_frame_ = true;
}

// Returns a default result when BeginDialogWindow fails; otherwise the pages are drawn first, then
// the Close button, then the keys.
DialogFrameResult SettingsDialogView::Draw(SettingsDialog& dialog, const PictureArea& area,
                                           const std::function<void()>& nested, std::span<const DialogKey> keys) {
  DialogFrameResult result;
  if (!BeginDialogWindow(kWindowId, area, kWindowWidth, kWindowHeight)) return result;
  result.visible = DialogWindowVisible();
  // Room for one button row plus 8 px; the page child gets a negative height so it stops that far
  // above the window's bottom.
  const float footer = ImGui::GetFrameHeightWithSpacing() + 8.0f;
  if (ImGui::BeginTabBar("pages")) {
    for (int page = 0; page < kShownSettingsPages; ++page) {
      // The model's page is shown first; after that the tabs follow the player.
      const bool pick = first_frame_ && static_cast<int>(dialog.page()) == page;
      // SetSelected is passed only on the first frame, so afterwards the tab the player clicks
      // stays open.
      if (!ImGui::BeginTabItem(kPageCaptions[page], nullptr, pick ? ImGuiTabItemFlags_SetSelected : 0)) continue;
      // On the first frame the model keeps its own page; only later frames report the open tab
      // back through ShowPage.
      if (!first_frame_) dialog.ShowPage(static_cast<SettingsPage>(page));
      ImGui::BeginChild("page", ImVec2(0.0f, -footer));
      DrawPage(dialog, static_cast<SettingsPage>(page));
      ImGui::EndChild();
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  // Right-aligns the 96-px Close button, leaving 14 px at the right edge.
  ImGui::SetCursorPosX(ImGui::GetWindowWidth() - 110.0f);
  if (ImGui::Button(kCloseCaption, ImVec2(96.0f, 0.0f))) dialog.Close();
  // Keys are applied after the controls, so they act on this frame's changes.
  for (const DialogKey key : keys) dialog.Key(key);
  EndDialogWindow(nested);
  // Reached only when the window began, so a frame that drew nothing still leaves the model's page
  // to be selected.
  first_frame_ = false;
  return result;
}

// Draws the controls of one page in enum order, skipping those dialog.Visible rejects; the text
// page adds the font box above and the colour sample below.
void SettingsDialogView::DrawPage(SettingsDialog& dialog, SettingsPage page) {
  if (page == SettingsPage::Credits) {
    const std::string_view credits = LibraryCredits();
    // The view is not null-terminated, so its length is passed through "%.*s".
    ImGui::TextWrapped("%.*s", static_cast<int>(credits.size()), credits.data());
    return;
  }
  if (page == SettingsPage::Text) {
    DrawFontBox(dialog);
  }
  for (int i = 0; i < kSettingsControlCount; ++i) {
    const auto control = static_cast<SettingsControl>(i);
    if (SettingsControlAt(control).page != page || !dialog.Visible(control)) continue;
    DrawControl(dialog, control);
    if (control == SettingsControl::VoiceVolume) {
      ImGui::SameLine();
      if (ImGui::Button(kVoiceTestCaption)) dialog.TestVoice();
    }
  }
  if (page == SettingsPage::Text) {
    DrawColourSample(dialog);
    ImGui::SameLine();
    if (ImGui::Button(kDefaultCaption)) dialog.DefaultColour();
  }
}

// PushID with the control's index keeps repeated captions, such as the same choices under each of
// the three choice groups, distinct in ImGui.
void SettingsDialogView::DrawControl(SettingsDialog& dialog, SettingsControl control) {
  const SettingsControlInfo& info = SettingsControlAt(control);
  const Caption& caption = CaptionOf(control);
  const int32_t value = dialog.Value(control);
  ImGui::PushID(static_cast<int>(control));
  switch (info.kind) {
    case SettingsControlKind::Check: {
      bool ticked = value != 0;
      // Stored as 1 or 0 whatever nonzero value the model held.
      if (ImGui::Checkbox(caption.text, &ticked)) dialog.SetValue(control, ticked ? 1 : 0);
      break;
    }
    case SettingsControlKind::Radio: {
      ImGui::TextUnformatted(caption.text);
      ImGui::Indent();
      // Item values run from info.min to info.max and also index caption.items, so both ends must
      // lie within the five slots.
      for (int32_t item = info.min; item <= info.max; ++item) {
        if (item != info.min) ImGui::SameLine();
        ImGui::PushID(item);
        if (ImGui::RadioButton(caption.items[item], value == item)) dialog.SetValue(control, item);
        ImGui::PopID();
      }
      ImGui::Unindent();
      break;
    }
    case SettingsControlKind::Slider: {
      ImGui::SetNextItemWidth(kSliderWidth);
      // The width set above applies to whichever slider follows.
      if (info.min == kMinVolume && info.max == 0) {
        DrawVolumeSlider(dialog, control, caption.text);
        break;
      }
      int position = value;
      if (ImGui::SliderInt(caption.text, &position, info.min, info.max)) dialog.SetValue(control, position);
      break;
    }
    case SettingsControlKind::Spin: {
      // The spin's bounds come from the dialog at run time, not from the static control table.
      const SettingsRange range = dialog.Range(control);
      int size = value;
      ImGui::SetNextItemWidth(120.0f);
      // A game whose cells hold one size only offers nothing to choose.
      ImGui::BeginDisabled(range.min == range.max);
      // Typed values are clamped before they reach the model, for example 30 with a range of 16 to
      // 24 stores 24.
      if (ImGui::InputInt(caption.text, &size)) dialog.SetValue(control, std::clamp(size, range.min, range.max));
      ImGui::EndDisabled();
      break;
    }
  }
  ImGui::PopID();
}

// Volumes are attenuations from -30 dB to 0; the player sees and sets them
// as 0 to 100 %.
void SettingsDialogView::DrawVolumeSlider(SettingsDialog& dialog, SettingsControl control, const char* caption) {
  // The model keeps the attenuation; only the slider works in percent, and "%d %%" shows for
  // example "50 %".
  int percent = VolumePercent(dialog.Value(control));
  if (ImGui::SliderInt(caption, &percent, 0, 100, "%d %%")) dialog.SetValue(control, VolumeFromPercent(percent));
}

// The preview shows current_font_; a row changes it only when SelectFont accepts that row.
void SettingsDialogView::DrawFontBox(SettingsDialog& dialog) {
  ImGui::SetNextItemWidth(kSliderWidth);
  // EndCombo is called only when BeginCombo returned true.
  if (!ImGui::BeginCombo(kFontCaption, current_font_.c_str())) return;
  for (int row = 0; row < static_cast<int>(font_names_.size()); ++row) {
    // PushID per row keeps two faces with the same name apart.
    ImGui::PushID(row);
    if (ImGui::Selectable(font_names_[row].c_str(), row == dialog.font_row()) && dialog.SelectFont(row)) {
      current_font_ = font_names_[row];
    }
    ImGui::PopID();
  }
  ImGui::EndCombo();
}

// The message window's tint as it will look: the colour at the chosen alpha
// over black.
void SettingsDialogView::DrawColourSample(const SettingsDialog& dialog) {
  // Maps 0 to 255 onto 0 to 1, for example 128 gives about 0.502.
  const auto channel = [&](SettingsControl c) { return static_cast<float>(dialog.Value(c)) / 255.0f; };
  const ImVec4 colour(channel(SettingsControl::BgRed), channel(SettingsControl::BgGreen),
                      channel(SettingsControl::BgBlue), channel(SettingsControl::BgAlpha));
  // "##" gives the button an ID with no visible label.
  ImGui::ColorButton("##sample", colour, ImGuiColorEditFlags_AlphaPreview | ImGuiColorEditFlags_NoTooltip,
                     ImVec2(96.0f, 32.0f));
}

}  // namespace tallow
