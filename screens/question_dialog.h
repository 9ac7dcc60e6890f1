// A yes/no question put to the player in the window, whose default answer
// is no: Return and Escape both answer no, only the Yes button says yes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/dialog.h"

namespace tallow {

class QuestionDialog final : public Dialog {
 public:
  /// Puts up `sjis_question` (Shift-JIS) under the caption `utf8_caption`.
  void Open(std::string_view sjis_question, std::string_view utf8_caption);
  bool IsOpen() const { return open_; }
  /// Once answered, the answer (true for yes), once.
  std::optional<bool> TakeAnswer();

  const std::string& question() const { return question_; }  ///< Shift-JIS
  const std::string& caption() const { return caption_; }    ///< UTF-8

  // Dialog: field "question" (its text), buttons "yes" and "no".
  std::string_view Name() const override { return "question"; }
  bool Click(std::string_view control) override;
  bool Select(std::string_view, int) override { return false; }
  bool Activate(std::string_view, int) override { return false; }
  bool Type(std::string_view, std::string_view) override { return false; }
  bool Set(std::string_view, std::string_view) override { return false; }
  bool Key(DialogKey key) override;
  bool AnswerQuestion(bool yes) override;
  std::vector<DialogControl> Describe() const override;

 private:
  bool open_ = false;
  std::string question_;
  std::string caption_;
  std::optional<bool> answer_;
};

}  // namespace tallow
