// Drawing the save/load list dialog each frame and handing the player's
// clicks, keys and typing to its model.
#include "platform/sdl/sdl_save_load_dialog.h"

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

constexpr const char* kWindowId = "###tallow_save_load";
constexpr const char* kSaveCaption = "セーブ";
constexpr const char* kLoadCaption = "ロード";
constexpr const char* kStoreCaption = "コメント登録(最大全角15文字)";
constexpr const char* kDeleteCaption = "削除";
constexpr const char* kCloseCaption = "閉じる";
constexpr const char* kYesCaption = "はい";
constexpr const char* kNoCaption = "いいえ";
constexpr const char* kQuestionId = "確認###tallow_slot_question";
constexpr std::array<const char*, SaveLoadDialog::kColumns> kColumnCaptions = {"スロット", "更新日時", "詳細",
                                                                              "ユーザーコメント"};
// The narrowest a column is drawn, in pixels, even when its texts are short.
constexpr std::array<float, SaveLoadDialog::kColumns> kColumnWidths = {84.0f, 156.0f, 150.0f, 120.0f};

constexpr float kWindowWidth = 760.0f;
constexpr float kWindowHeight = 410.0f;
constexpr float kTableWidth = 560.0f;
constexpr float kTableHeight = 300.0f;
// The least the dialog keeps clear of the picture's edges on each side.
constexpr float kPictureMargin = 4.0f;
// The columns whose texts are the player's or the story's, narrowed first
// (last to first) when the list cannot be as wide as its texts.
constexpr std::array<int, 2> kNarrowedColumns = {3, 2};

void CopyToField(const std::string& utf8, std::array<char, 256>& field) {
  const size_t n = std::min(utf8.size(), field.size() - 1);
  std::memcpy(field.data(), utf8.data(), n);
  field[n] = '\0';
}

}  // namespace

void SaveLoadDialogView::Shown(const SaveLoadDialog& dialog, MenuFont& font) {
  for (const char* text : {kSaveCaption, kLoadCaption, kStoreCaption, kDeleteCaption, kCloseCaption, kYesCaption,
                           kNoCaption, "確認", "スロット", "のデータを削除しますか？", "のデータに上書きしますか？"}) {
    font.WantText(text);
  }
  for (const char* text : kColumnCaptions) font.WantText(text);
  rows_current_ = false;
  RefreshRowTexts(dialog);
  for (const auto& row : row_texts_) {
    for (const std::string& cell : row) font.WantText(cell);
  }
  const std::string comment = SjisToUtf8(dialog.comment());
  font.WantText(comment);
  CopyToField(comment, field_);
  field_active_ = false;
  scrolled_to_ = -1;
  thumbnail_current_ = false;
  first_frame_ = true;
}

void SaveLoadDialogView::Release() {
  if (thumbnail_) SDL_DestroyTexture(thumbnail_);
  thumbnail_ = nullptr;
  thumbnail_current_ = false;
}

void SaveLoadDialogView::RefreshRowTexts(const SaveLoadDialog& dialog) {
  if (rows_current_ && rows_serial_ == dialog.rows_serial()) return;
  row_texts_.clear();
  for (const SlotRow& row : dialog.rows()) {
    auto& texts = row_texts_.emplace_back();
    for (int column = 0; column < SaveLoadDialog::kColumns; ++column) {
      texts[column] = SjisToUtf8(SaveLoadDialog::Cell(row, column));
    }
  }
  rows_serial_ = dialog.rows_serial();
  rows_current_ = true;
}

SaveLoadDialogView::FrameResult SaveLoadDialogView::Draw(SaveLoadDialog& dialog, SDL_Renderer* renderer,
                                                         const PictureArea& area, MenuFont& font,
                                                         const std::function<void()>& nested,
                                                         std::span<const DialogKey> keys) {
  FrameResult result;
  const char* caption = dialog.mode() == SaveLoadMode::Save ? kSaveCaption : kLoadCaption;
  const std::string title = std::string(caption) + kWindowId;
  RefreshRowTexts(dialog);
  const float table_width = LayOutColumns(area);
  const float window_width = kWindowWidth + table_width - kTableWidth;
  if (!BeginDialogWindow(title.c_str(), area, window_width, kWindowHeight, ImGuiWindowFlags_NoScrollbar)) {
    return result;
  }
  result.visible = DialogWindowVisible();
  ImGui::TextUnformatted(caption);
  DrawTable(dialog, table_width, kTableHeight);
  ImGui::SameLine();
  DrawThumbnail(dialog, renderer);
  if (DrawCommentField(dialog, kTableWidth - ImGui::CalcTextSize(kStoreCaption).x - 24.0f)) {
    // Typed characters need their glyphs: the font is built again for the next frame.
    result.wants_frame = font.WantText(field_.data()) || result.wants_frame;
  }
  DrawButtons(dialog);
  DrawQuestion(dialog);
  TakeKeys(dialog, keys);
  if (dialog.selected() != scrolled_to_) result.wants_frame = true;
  EndDialogWindow(nested);
  first_frame_ = false;
  return result;
}

// Each column is as wide as its widest text, so that no chapter or comment
// is cut; the list scrolls sideways when they do not all fit.
std::array<float, SaveLoadDialog::kColumns> SaveLoadDialogView::FittedColumnWidths() const {
  const float padding = ImGui::GetStyle().CellPadding.x * 2.0f + ImGui::GetFontSize();
  std::array<float, SaveLoadDialog::kColumns> widths = kColumnWidths;
  for (int column = 0; column < SaveLoadDialog::kColumns; ++column) {
    widths[column] = std::max(widths[column], ImGui::CalcTextSize(kColumnCaptions[column]).x + padding);
    for (const auto& texts : row_texts_) {
      widths[column] = std::max(widths[column], ImGui::CalcTextSize(texts[column].c_str()).x + padding);
    }
  }
  return widths;
}

float SaveLoadDialogView::LayOutColumns(const PictureArea& area) {
  if (widths_serial_ != rows_serial_ || !widths_current_) {
    fitted_widths_ = FittedColumnWidths();
    widths_serial_ = rows_serial_;
    widths_current_ = true;
  }
  // Around each column its cell padding and a border line; beside them the
  // list's two outer borders and its vertical scroll bar.
  const ImGuiStyle& style = ImGui::GetStyle();
  const float extras = SaveLoadDialog::kColumns * (2.0f * style.CellPadding.x + 1.0f) + 2.0f + style.ScrollbarSize;
  float needed = extras;
  for (const float width : fitted_widths_) needed += width;
  const float widest = std::max(kTableWidth, static_cast<float>(area.width) - 2.0f * kPictureMargin -
                                                 (kWindowWidth - kTableWidth));
  const float table_width = std::clamp(needed, kTableWidth, widest);
  std::array<float, SaveLoadDialog::kColumns> widths = fitted_widths_;
  float excess = needed - table_width;
  const float padding = 2.0f * style.CellPadding.x + ImGui::GetFontSize();
  for (const int column : kNarrowedColumns) {
    if (excess <= 0.0f) break;
    const float header = ImGui::CalcTextSize(kColumnCaptions[column]).x + padding;
    const float cut = std::min(excess, std::max(0.0f, widths[column] - header));
    widths[column] -= cut;
    excess -= cut;
  }
  // Only headers wider than the whole list need it to scroll sideways.
  scroll_sideways_ = excess > 0.0f;
  // A table keeps the widths it was first given: new widths make a new one.
  fresh_table_ = widths != column_widths_;
  if (fresh_table_) ++table_generation_;
  column_widths_ = widths;
  return table_width;
}

void SaveLoadDialogView::DrawTable(SaveLoadDialog& dialog, float width, float height) {
  const ImGuiTableFlags flags = ImGuiTableFlags_Sortable | ImGuiTableFlags_SortTristate |
                                ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY |
                                (scroll_sideways_ ? ImGuiTableFlags_ScrollX : 0) | ImGuiTableFlags_Resizable |
                                ImGuiTableFlags_SizingFixedFit;
  const std::string id = "slots##" + std::to_string(table_generation_);
  if (!ImGui::BeginTable(id.c_str(), SaveLoadDialog::kColumns, flags, ImVec2(width, height))) return;
  ImGui::TableSetupScrollFreeze(1, 1);
  for (int column = 0; column < SaveLoadDialog::kColumns; ++column) {
    ImGui::TableSetupColumn(kColumnCaptions[column], ImGuiTableColumnFlags_WidthFixed, column_widths_[column]);
  }
  ImGui::TableHeadersRow();
  FollowSortClicks(dialog);
  const int selected = dialog.selected();
  for (int i = 0; i < static_cast<int>(row_texts_.size()); ++i) {
    const auto& texts = row_texts_[i];
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::PushID(i);
    const ImGuiSelectableFlags select_flags =
        ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick;
    if (ImGui::Selectable(texts[0].c_str(), i == selected, select_flags)) {
      if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        dialog.ActivateRow(i);
      } else {
        dialog.SelectRow(i);
      }
      // A click shows the row where it is: no scrolling after it.
      scrolled_to_ = dialog.selected();
    }
    if (i == selected && selected != scrolled_to_) {
      ImGui::SetScrollHereY(0.5f);
      scrolled_to_ = selected;
    }
    for (int column = 1; column < SaveLoadDialog::kColumns; ++column) {
      ImGui::TableSetColumnIndex(column);
      ImGui::TextUnformatted(texts[column].c_str());
    }
    ImGui::PopID();
  }
  ImGui::EndTable();
}

// The model decides the order (a second click on a column descends, a
// third ascends); ImGui's header arrows are made to show it.
void SaveLoadDialogView::FollowSortClicks(SaveLoadDialog& dialog) {
  ImGuiTableSortSpecs* specs = ImGui::TableGetSortSpecs();
  if (!specs) return;
  const int shown_column = specs->SpecsCount > 0 ? specs->Specs[0].ColumnIndex : -1;
  const bool shown_descending =
      specs->SpecsCount > 0 && specs->Specs[0].SortDirection == ImGuiSortDirection_Descending;
  const bool differs = shown_column != dialog.sort_column() || shown_descending != dialog.sort_descending();
  if (specs->SpecsDirty && differs && !first_frame_ && !fresh_table_) {
    // A header was clicked: ImGui names it, or shows no sort when its own
    // cycle ran out on the column already sorted.
    const int clicked = shown_column >= 0 ? shown_column : dialog.sort_column();
    if (clicked >= 0) dialog.SortByColumn(clicked);
  }
  specs->SpecsDirty = false;
  if (dialog.sort_column() < 0) return;
  const ImGuiSortDirection direction =
      dialog.sort_descending() ? ImGuiSortDirection_Descending : ImGuiSortDirection_Ascending;
  if (shown_column != dialog.sort_column() || shown_descending != dialog.sort_descending()) {
    ImGui::TableSetColumnSortDirection(dialog.sort_column(), direction, false);
  }
}

void SaveLoadDialogView::DrawThumbnail(const SaveLoadDialog& dialog, SDL_Renderer* renderer) {
  if (!thumbnail_current_ || thumbnail_serial_ != dialog.thumbnail_serial()) {
    thumbnail_serial_ = dialog.thumbnail_serial();
    thumbnail_current_ = true;
    if (dialog.has_thumbnail() && !thumbnail_) {
      // B, G, R bytes, as the slot file keeps them.
      thumbnail_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STATIC, kThumbnailWidth,
                                     kThumbnailHeight);
    }
    if (dialog.has_thumbnail() && thumbnail_) {
      SDL_UpdateTexture(thumbnail_, nullptr, dialog.thumbnail().data(), kThumbnailWidth * 3);
    }
  }
  const ImVec2 size(static_cast<float>(kThumbnailWidth), static_cast<float>(kThumbnailHeight));
  if (dialog.has_thumbnail() && thumbnail_) {
    ImGui::Image(static_cast<ImTextureID>(thumbnail_), size);
    return;
  }
  // An empty frame where the picture would be.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::GetWindowDrawList()->AddRect(at, ImVec2(at.x + size.x, at.y + size.y), ImGui::GetColorU32(ImGuiCol_Border));
  ImGui::Dummy(size);
}

bool SaveLoadDialogView::DrawCommentField(SaveLoadDialog& dialog, float width) {
  if (!field_active_) CopyToField(SjisToUtf8(dialog.comment()), field_);
  ImGui::SetNextItemWidth(width);
  const bool changed = ImGui::InputText("##comment", field_.data(), field_.size());
  const bool activated = ImGui::IsItemActivated();
  field_active_ = ImGui::IsItemActive();
  if (field_active_) {
    // Typing goes through the input method, whose window opens at the field.
    if (activated) SDL_StartTextInput();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    SDL_Rect rect{static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x - min.x),
                  static_cast<int>(max.y - min.y)};
    SDL_SetTextInputRect(&rect);
  }
  if (changed) dialog.SetComment(Utf8ToSjis(field_.data()));
  ImGui::SameLine();
  ImGui::BeginDisabled(!dialog.store_comment_enabled());
  if (ImGui::Button(kStoreCaption)) dialog.StoreComment();
  ImGui::EndDisabled();
  return changed;
}

void SaveLoadDialogView::DrawButtons(SaveLoadDialog& dialog) {
  const ImVec2 size(96.0f, 0.0f);
  ImGui::BeginDisabled(!dialog.action_enabled());
  if (ImGui::Button(dialog.mode() == SaveLoadMode::Save ? kSaveCaption : kLoadCaption, size)) dialog.RunAction();
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::BeginDisabled(!dialog.delete_enabled());
  if (ImGui::Button(kDeleteCaption, size)) dialog.DeleteSelected();
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button(kCloseCaption, size)) dialog.Click("close");
}

// The question before a saved game is lost, modal over the list; Enter and
// Escape answer it through TakeKeys.
void SaveLoadDialogView::DrawQuestion(SaveLoadDialog& dialog) {
  const bool asking = dialog.question() != SlotQuestion::None;
  if (asking && !ImGui::IsPopupOpen(kQuestionId)) ImGui::OpenPopup(kQuestionId);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
  const ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(kQuestionId, nullptr, flags)) return;
  if (!asking) {
    // Answered by a key: the popup goes with the question.
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return;
  }
  ImGui::Dummy(ImVec2(0.0f, 4.0f));
  ImGui::TextUnformatted(SjisToUtf8(dialog.QuestionText()).c_str());
  ImGui::Dummy(ImVec2(0.0f, 4.0f));
  const ImVec2 size(96.0f, 0.0f);
  bool answered = false;
  if (ImGui::Button(kYesCaption, size)) answered = dialog.Answer(true);
  ImGui::SameLine();
  if (ImGui::Button(kNoCaption, size)) answered = dialog.Answer(false);
  if (answered) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

// Escape closes from anywhere in the dialog; Enter and the arrows act on
// the list while the comment field is not being edited (there they move
// the caret or end the edit). While a question is up, Enter answers yes and
// Escape no.
void SaveLoadDialogView::TakeKeys(SaveLoadDialog& dialog, std::span<const DialogKey> keys) {
  for (const DialogKey key : keys) {
    if (key != DialogKey::Escape && field_active_ && dialog.question() == SlotQuestion::None) continue;
    dialog.Key(key);
  }
}

}  // namespace tallow
