// The save/load list dialog's model: its rows, selection, sorting, comment
// field and the action it hands to the engine.
#include "screens/save_load_dialog.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "resources/name_case.h"

namespace tallow {

namespace {

// " 未登録" (not registered) in Shift-JIS: the time column of an empty slot.
constexpr std::string_view kEmptySlotText = " \x96\xA2\x93\x6F\x98\x5E";
// " 破損データ" (damaged data) in Shift-JIS: the time column of a slot whose
// file is there but cannot be read as a save.
constexpr std::string_view kDamagedSlotText = " \x94\x6A\x91\xB9\x83\x66\x81\x5B\x83\x5E";
// What the other columns of an empty or damaged row show when the list is filled.
constexpr std::string_view kEmptyCellText = " ";

// The questions asked before a saved game is lost: "スロット" NN
// "のデータを削除しますか？" / "のデータに上書きしますか？".
constexpr std::string_view kQuestionSlot = "\x83\x58\x83\x8D\x83\x62\x83\x67";
constexpr std::string_view kQuestionDelete =
    "\x82\xCC\x83\x66\x81\x5B\x83\x5E\x82\xF0\x8D\xED\x8F\x9C\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48";
constexpr std::string_view kQuestionOverwrite =
    "\x82\xCC\x83\x66\x81\x5B\x83\x5E\x82\xC9\x8F\xE3\x8F\x91\x82\xAB\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48";

constexpr int kLastSaveRow = 98;  // slot 99 is the quick save: it is only loaded

// Case-insensitive order of two cell texts: ASCII letters folded, the
// bytes of two-byte characters compared as they are.
int CompareCells(const std::string& a, const std::string& b) {
  const std::string ua = UpperCaseName(a);
  const std::string ub = UpperCaseName(b);
  const auto la = std::span(reinterpret_cast<const unsigned char*>(ua.data()), ua.size());
  const auto lb = std::span(reinterpret_cast<const unsigned char*>(ub.data()), ub.size());
  if (std::lexicographical_compare(la.begin(), la.end(), lb.begin(), lb.end())) return -1;
  if (std::lexicographical_compare(lb.begin(), lb.end(), la.begin(), la.end())) return 1;
  return 0;
}

}  // namespace

std::string CutSjis(std::string_view sjis, size_t max_bytes) {
  return std::string(sjis.size() <= max_bytes ? sjis : WholeSjisCharacters(sjis, max_bytes));
}

const std::string& SaveLoadDialog::Cell(const SlotRow& row, int column) {
  switch (column) {
    case 0: return row.caption;
    case 1: return row.time;
    case 2: return row.details;
    default: return row.comment;
  }
}

SlotRow SaveLoadDialog::ReadRow(int slot) {
  char caption[8];
  std::snprintf(caption, sizeof caption, "%02d", slot);
  SaveHeaderText header;
  const SaveFileState state = host_.ReadSlotHeader(slot, header);
  if (state == SaveFileState::Ok) {
    return SlotRow{slot, true, false, caption, std::move(header.time), std::move(header.details),
                   std::move(header.comment)};
  }
  const bool damaged = state == SaveFileState::Damaged;
  return SlotRow{slot, false, damaged, caption, std::string(damaged ? kDamagedSlotText : kEmptySlotText),
                 std::string(kEmptyCellText), std::string(kEmptyCellText)};
}

void SaveLoadDialog::Open(SaveLoadMode mode) {
  mode_ = mode;
  pending_.reset();
  question_ = SlotQuestion::None;
  const int last = mode == SaveLoadMode::Save ? kLastSaveRow : kLastSlot;
  rows_.clear();
  for (int slot = kFirstSlot; slot <= last; ++slot) rows_.push_back(ReadRow(slot));
  // The list comes back in the order its header shows.
  if (sort_column_ >= 0) ApplySort();
  ++rows_serial_;
  open_ = true;
  SelectionStep(std::clamp(selected_, 0, static_cast<int>(rows_.size()) - 1));
}

void SaveLoadDialog::Close() {
  open_ = false;
  pending_.reset();
  question_ = SlotQuestion::None;
}

std::optional<SlotAction> SaveLoadDialog::TakeAction() { return std::exchange(pending_, std::nullopt); }

bool SaveLoadDialog::action_enabled() const {
  return mode_ == SaveLoadMode::Save ? Accepting() : delete_enabled();
}

bool SaveLoadDialog::store_comment_enabled() const {
  if (!Accepting() || selected_ < 0 || selected_ >= static_cast<int>(rows_.size())) return false;
  return rows_[selected_].registered;
}

bool SaveLoadDialog::delete_enabled() const {
  if (!Accepting() || selected_ < 0 || selected_ >= static_cast<int>(rows_.size())) return false;
  return rows_[selected_].registered || rows_[selected_].damaged;
}

void SaveLoadDialog::SelectionStep(int row) {
  selected_ = row;
  const SlotRow& r = rows_[row];
  comment_ = r.registered ? r.comment : std::string();
  has_thumbnail_ = r.registered && host_.ReadSlotThumbnail(r.slot, thumbnail_);
  ++thumbnail_serial_;
}

bool SaveLoadDialog::SelectRow(int row) {
  if (!Accepting() || row < 0 || row >= static_cast<int>(rows_.size())) return false;
  SelectionStep(row);
  return true;
}

bool SaveLoadDialog::MoveSelection(int delta) {
  if (!Accepting()) return false;
  SelectionStep(std::clamp(selected_ + delta, 0, static_cast<int>(rows_.size()) - 1));
  return true;
}

bool SaveLoadDialog::RunAction() {
  if (!Accepting()) return false;
  const SlotRow& row = rows_[selected_];
  if (mode_ == SaveLoadMode::Load) {
    // Nothing to load: the dialog stays as it is. A damaged slot goes to the
    // engine, which tells the player that it cannot be loaded.
    if (row.registered || row.damaged) pending_ = SlotAction{SaveLoadMode::Load, row.slot, {}};
    return true;
  }
  comment_ = CutSjis(comment_, kSaveCommentMaxText);
  if (row.registered) {
    question_ = SlotQuestion::Overwrite;
    return true;
  }
  TakeSave();
  return true;
}

void SaveLoadDialog::TakeSave() { pending_ = SlotAction{SaveLoadMode::Save, rows_[selected_].slot, comment_}; }

bool SaveLoadDialog::ActivateRow(int row) { return SelectRow(row) && RunAction(); }

bool SaveLoadDialog::DeleteSelected() {
  if (!delete_enabled()) return false;
  question_ = SlotQuestion::Delete;
  return true;
}

bool SaveLoadDialog::Answer(bool yes) {
  if (!open_ || question_ == SlotQuestion::None) return false;
  const SlotQuestion question = std::exchange(question_, SlotQuestion::None);
  if (!yes) return true;
  if (question == SlotQuestion::Delete) {
    DeleteSlotOfRow();
  } else {
    TakeSave();
  }
  return true;
}

std::string SaveLoadDialog::QuestionText() const {
  if (question_ == SlotQuestion::None) return {};
  std::string text(kQuestionSlot);
  text += rows_[selected_].caption;
  text += question_ == SlotQuestion::Delete ? kQuestionDelete : kQuestionOverwrite;
  return text;
}

void SaveLoadDialog::DeleteSlotOfRow() {
  SlotRow& row = rows_[selected_];
  // A file that could not be removed keeps its row as it was.
  if (!host_.DeleteSlot(row.slot)) return;
  row.registered = false;
  row.damaged = false;
  row.time = kEmptySlotText;
  row.details.clear();
  row.comment.clear();
  ++rows_serial_;
  // The field, the store button and the preview no longer belong to a game.
  SelectionStep(selected_);
}

bool SaveLoadDialog::StoreComment() {
  if (!store_comment_enabled()) return false;
  comment_ = CutSjis(comment_, kSaveCommentMaxText);
  SlotRow& row = rows_[selected_];
  if (host_.WriteSlotComment(row.slot, comment_)) {
    row.comment = comment_;
    ++rows_serial_;
  }
  return true;
}

bool SaveLoadDialog::SetComment(std::string_view sjis) {
  if (!Accepting()) return false;
  comment_ = CutSjis(sjis, kFieldMaxBytes);
  return true;
}

bool SaveLoadDialog::SortByColumn(int column) {
  if (!Accepting() || column < 0 || column >= kColumns) return false;
  sort_descending_ = column == sort_column_ && !sort_descending_;
  sort_column_ = column;
  const int slot = rows_[selected_].slot;
  ApplySort();
  ++rows_serial_;
  // The selection stays on its slot wherever the slot went.
  const auto at = std::find_if(rows_.begin(), rows_.end(), [slot](const SlotRow& r) { return r.slot == slot; });
  selected_ = static_cast<int>(at - rows_.begin());
  return true;
}

void SaveLoadDialog::ApplySort() {
  const int column = sort_column_;
  const bool descending = sort_descending_;
  // Equal texts keep slot order either way, so an order is always the same.
  std::sort(rows_.begin(), rows_.end(), [column, descending](const SlotRow& a, const SlotRow& b) {
    const int order = CompareCells(Cell(a, column), Cell(b, column));
    if (order != 0) return descending ? order > 0 : order < 0;
    return a.slot < b.slot;
  });
}

}  // namespace tallow
