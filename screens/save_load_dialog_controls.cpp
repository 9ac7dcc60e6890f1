// The save/load dialog's controls by name, as scripted input drives them
// and the state dump describes them.
#include <array>

#include "screens/save_load_dialog.h"

namespace tallow {

namespace {

// The names that scripted input uses to address each control; Describe reports the controls under
// the same names, so a script can click what the state dump lists.
constexpr std::string_view kList = "slots";
constexpr std::string_view kField = "comment";
constexpr std::string_view kAction = "action";
constexpr std::string_view kDelete = "delete";
constexpr std::string_view kStoreComment = "store-comment";
constexpr std::string_view kClose = "close";
// The question before a saved game is deleted or saved over, and its answers.
constexpr std::string_view kQuestion = "question";
constexpr std::string_view kYes = "yes";
constexpr std::string_view kNo = "no";
// The column headers, clicked to sort.
constexpr std::array<std::string_view, SaveLoadDialog::kColumns> kSortHeaders = {
    "sort-slot", "sort-time", "sort-details", "sort-comment"};

// A button is described only by its name and its value "enabled" or "disabled"; its kind stays at
// the DialogControl default.
DialogControl Button(std::string_view name, bool enabled) {
  DialogControl control;
  control.name = name;
  control.value = enabled ? "enabled" : "disabled";
  return control;
}

}  // namespace

std::string_view SaveLoadDialog::Name() const { return mode_ == SaveLoadMode::Save ? "save" : "load"; }

bool SaveLoadDialog::Click(std::string_view control) {
  // Yes and no go straight to Answer, because every other control is refused while a question is
  // up; Answer itself returns false when no question is up.
  if (control == kYes || control == kNo) return Answer(control == kYes);
  if (control == kAction) return RunAction();
  if (control == kDelete) return DeleteSelected();
  if (control == kStoreComment) return StoreComment();
  if (control == kClose) {
    // Close is refused under the same rule as the other controls, while an action waits or a
    // question is up, which matches the close button being described as disabled then.
    if (!Accepting()) return false;
    Close();
    return true;
  }
  // A header's column is its index in kSortHeaders, so "sort-details" sorts column 2; an unknown
  // name falls through to false.
  for (int column = 0; column < kColumns; ++column) {
    if (control == kSortHeaders[column]) return SortByColumn(column);
  }
  return false;
}

// The list name is tested first, so a wrong name never reaches SelectRow and the selection stays
// as it was.
bool SaveLoadDialog::Select(std::string_view list, int row) { return list == kList && SelectRow(row); }

bool SaveLoadDialog::Activate(std::string_view list, int row) { return list == kList && ActivateRow(row); }

bool SaveLoadDialog::Type(std::string_view field, std::string_view sjis_text) {
  return field == kField && SetComment(sjis_text);
}

// Nothing here is a check box, a slider or a tab.
bool SaveLoadDialog::Set(std::string_view, std::string_view) { return false; }

bool SaveLoadDialog::Key(DialogKey key) {
  // A question takes Enter as yes and Escape as no, and nothing else.
  if (question_ != SlotQuestion::None) {
    if (key == DialogKey::Return || key == DialogKey::Escape) return Answer(key == DialogKey::Return);
    return false;
  }
  switch (key) {
    case DialogKey::Escape:
      // Escape goes through Click so that the same Accepting check applies to it as to the close
      // button.
      return Click(kClose);
    case DialogKey::Return:
      return RunAction();
    case DialogKey::Up:
      return MoveSelection(-1);
    case DialogKey::Down:
      return MoveSelection(1);
  }
  // Any key not handled in the switch is refused.
  return false;
}

std::vector<DialogControl> SaveLoadDialog::Describe() const {
  std::vector<DialogControl> controls;
  DialogControl list;
  list.name = kList;
  list.kind = DialogControl::Kind::List;
  list.selected = selected_;
  for (const SlotRow& row : rows_) list.rows.push_back({row.caption, row.time, row.details, row.comment});
  controls.push_back(std::move(list));
  for (int column = 0; column < kColumns; ++column) {
    DialogControl header;
    header.name = kSortHeaders[column];
    // Only the header of the last sort carries a direction. Before the first sort, sort_column_ is
    // -1, so every header value stays empty.
    if (column == sort_column_) header.value = sort_descending_ ? "descending" : "ascending";
    controls.push_back(std::move(header));
  }
  DialogControl field;
  field.name = kField;
  field.kind = DialogControl::Kind::Field;
  field.value = comment_;
  controls.push_back(std::move(field));
  controls.push_back(Button(kStoreComment, store_comment_enabled()));
  controls.push_back(Button(kAction, action_enabled()));
  controls.push_back(Button(kDelete, delete_enabled()));
  controls.push_back(Button(kClose, Accepting()));
  // The question and its buttons are appended after the fixed controls, so the fixed controls keep
  // their positions whether or not a question is up.
  if (question_ == SlotQuestion::None) return controls;
  DialogControl question;
  question.name = kQuestion;
  question.kind = DialogControl::Kind::Field;
  question.value = QuestionText();
  controls.push_back(std::move(question));
  controls.push_back(Button(kYes, true));
  controls.push_back(Button(kNo, true));
  return controls;
}

}  // namespace tallow
