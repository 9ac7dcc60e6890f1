// What every dialog model offers the platforms: named controls that scripted
// input can drive and that the state dump describes. Texts are Shift-JIS.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallow {

/// The keys a dialog reacts to.
enum class DialogKey { Escape, Return, Up, Down };

/// One control as a dialog describes it to the state dump and to tests.
struct DialogControl {
  /// Value: a check box, radio group, slider or tab; `value` is its
  /// setting as decimal text (a radio group showing no item: "-1"), or a
  /// tab's name.
  enum class Kind { Button, Field, List, Value };
  std::string name;
  Kind kind = Kind::Button;
  /// A field's text (Shift-JIS); a button's state: "enabled" or "disabled",
  /// or for a column header "ascending", "descending" or "" (not sorted).
  std::string value;
  /// A list's rows, each the texts of its cells (Shift-JIS).
  std::vector<std::vector<std::string>> rows;
  /// A list's selected row (from 0), -1 when none.
  int selected = -1;
};

/// A modal dialog's model. Each operation acts as the player would on the
/// real window and returns false, changing nothing, when the control is
/// unknown, disabled or of another kind, or the row is out of range.
class Dialog {
 public:
  virtual ~Dialog() = default;

  /// Short ASCII name of the dialog as it is now ("save", "load"...).
  virtual std::string_view Name() const = 0;
  /// Presses the button `control`.
  virtual bool Click(std::string_view control) = 0;
  /// Clicks row `row` (from 0) of the list `list`.
  virtual bool Select(std::string_view list, int row) = 0;
  /// Double-clicks row `row` of the list `list`.
  virtual bool Activate(std::string_view list, int row) = 0;
  /// The field `field` now holds `sjis_text`.
  virtual bool Type(std::string_view field, std::string_view sjis_text) = 0;
  /// Sets a check box, radio group, slider or tab to `value`.
  virtual bool Set(std::string_view control, std::string_view value) = 0;
  /// A key pressed in the dialog.
  virtual bool Key(DialogKey key) = 0;
  /// Answers the yes/no question the dialog has put up (the `answer` line
  /// of scripted input). False when it asks nothing.
  virtual bool AnswerQuestion(bool /*yes*/) { return false; }
  /// Every control, in the order the dialog shows them.
  virtual std::vector<DialogControl> Describe() const = 0;
};

}  // namespace tallow
