// The yes/no question's model.
#include "screens/question_dialog.h"

#include <utility>

namespace tallow {

// Clears any answer not yet taken, so TakeAnswer cannot return one from an earlier question.
void QuestionDialog::Open(std::string_view sjis_question, std::string_view utf8_caption) {
  question_ = std::string(sjis_question);
  caption_ = std::string(utf8_caption);
  answer_.reset();
  open_ = true;
}

std::optional<bool> QuestionDialog::TakeAnswer() {
  if (open_) return std::nullopt;
  // The exchange empties answer_, so a second call after one answer gets nullopt.
  return std::exchange(answer_, std::nullopt);
}

bool QuestionDialog::AnswerQuestion(bool yes) {
  // A closed dialog refuses, so a later press cannot replace an answer already given.
  if (!open_) return false;
  open_ = false;
  answer_ = yes;
  return true;
}

bool QuestionDialog::Click(std::string_view control) {
  if (control == "yes") return AnswerQuestion(true);
  if (control == "no") return AnswerQuestion(false);
  return false;
}

bool QuestionDialog::Key(DialogKey key) {
  if (key == DialogKey::Return || key == DialogKey::Escape) return AnswerQuestion(false);
  return false;
}

std::vector<DialogControl> QuestionDialog::Describe() const {
  // Both buttons read "enabled" only while the question waits for an answer.
  const std::string state = open_ ? "enabled" : "disabled";
  return {{"question", DialogControl::Kind::Field, question_, {}, -1},
          {"yes", DialogControl::Kind::Button, state, {}, -1},
          {"no", DialogControl::Kind::Button, state, {}, -1}};
}

}  // namespace tallow
