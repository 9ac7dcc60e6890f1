// The save/load list dialog: one row per slot with its time, details and
// comment, a comment field, and the action that the engine then carries out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screens/dialog.h"
#include "screens/save_slot.h"

namespace tallow {

/// What the dialog reads and changes in the save folder. Slots 1..99.
class SaveSlotHost {
 public:
  virtual ~SaveSlotHost() = default;
  /// The texts of the slot's header: Ok; Missing for an empty slot; Damaged
  /// when something is at the slot's place that cannot be read as a save.
  virtual SaveFileState ReadSlotHeader(int slot, SaveHeaderText& header) = 0;
  /// The slot's 160 x 120 thumbnail (B, G, R, rows from the top). False when
  /// it cannot be read.
  virtual bool ReadSlotThumbnail(int slot, std::span<uint8_t, kThumbnailBytes> out) = 0;
  /// Removes the slot's file. True when no file is left afterwards.
  virtual bool DeleteSlot(int slot) = 0;
  /// Writes a Shift-JIS comment of at most 30 bytes into the slot's header.
  /// False when the slot's file cannot be written.
  virtual bool WriteSlotComment(int slot, std::string_view sjis) = 0;
};

enum class SaveLoadMode { Load = 0, Save = 1 };

/// The yes/no question the dialog asks before it destroys a saved game.
enum class SlotQuestion { None, Delete, Overwrite };

/// The action the player chose. The engine carries it out, then closes the dialog.
struct SlotAction {
  SaveLoadMode mode = SaveLoadMode::Load;
  int slot = 0;          ///< 1..99
  std::string comment;   ///< save mode: the comment to write (Shift-JIS, at most 30 bytes)
};

/// One row of the list.
struct SlotRow {
  int slot = 0;             ///< 1..99
  bool registered = false;  ///< the slot had a readable file when last looked at
  bool damaged = false;     ///< the slot's place held something that is not a readable save
  std::string caption;      ///< the slot number as "%02d"
  std::string time;         ///< " 未登録" (Shift-JIS) for an empty slot, " 破損データ" for a damaged one
  std::string details;
  std::string comment;
};

/// Cuts a Shift-JIS text to at most `max_bytes` bytes without splitting a
/// two-byte character.
std::string CutSjis(std::string_view sjis, size_t max_bytes);

class SaveLoadDialog final : public Dialog {
 public:
  /// The list's columns: slot, time of update, details, user comment.
  static constexpr int kColumns = 4;
  /// The longest text the comment field holds while it is edited; it is cut
  /// to 30 bytes when written.
  static constexpr size_t kFieldMaxBytes = 255;

  explicit SaveLoadDialog(SaveSlotHost& host) : host_(host) {}

  /// Fills the rows from the save folder (slots 1..98 to save, 1..99 to
  /// load), sorts them as last sorted, selects the row last selected
  /// (clamped to the last row) and shows its comment and thumbnail.
  void Open(SaveLoadMode mode);
  bool IsOpen() const { return open_; }
  /// Closes the dialog without an action (the close button, Escape).
  void Close();
  /// The action waiting for the engine, once: the action button is enabled
  /// again. The dialog stays open until the engine closes it.
  std::optional<SlotAction> TakeAction();

  // What the controls do. Each returns false, changing nothing, when the
  // dialog is closed, an action is waiting, or the control is disabled.

  /// Selects row `row` and shows its comment and thumbnail.
  bool SelectRow(int row);
  /// Moves the selection `delta` rows, stopping at the first and last row.
  bool MoveSelection(int delta);
  /// The action button on the selected row: a save, or a load of a slot that
  /// holds a game or a damaged one (a load of an empty row does nothing, the
  /// dialog stays). A save over a slot that holds a game asks first.
  bool RunAction();
  /// Double click: selects the row, then the action.
  bool ActivateRow(int row);
  /// Asks whether to delete the selected row's slot file (refused on an
  /// empty row).
  bool DeleteSelected();
  /// Answers the question that is up: yes deletes or saves over the slot,
  /// no leaves it as it was. False when no question is up.
  bool Answer(bool yes);
  /// Writes the field's comment (cut to 30 bytes) into the selected slot.
  bool StoreComment();
  /// The comment field now holds `sjis` (cut to kFieldMaxBytes).
  bool SetComment(std::string_view sjis);
  /// A click on column `column`'s header: ascending, a second click on the
  /// same column descending, a third ascending again.
  bool SortByColumn(int column);

  // Dialog
  std::string_view Name() const override;
  bool Click(std::string_view control) override;
  bool Select(std::string_view list, int row) override;
  bool Activate(std::string_view list, int row) override;
  bool Type(std::string_view field, std::string_view sjis_text) override;
  bool Set(std::string_view control, std::string_view value) override;
  bool Key(DialogKey key) override;
  bool AnswerQuestion(bool yes) override { return Answer(yes); }
  std::vector<DialogControl> Describe() const override;

  // What the window shows.
  SaveLoadMode mode() const { return mode_; }
  const std::vector<SlotRow>& rows() const { return rows_; }
  /// Changes whenever a row's text or the rows' order does.
  uint32_t rows_serial() const { return rows_serial_; }
  /// The text of a row's cell in `column` (0..3).
  static const std::string& Cell(const SlotRow& row, int column);
  int selected() const { return selected_; }
  const std::string& comment() const { return comment_; }
  /// The action button: always in the save mode, only on a row that holds a
  /// game or a damaged slot in the load mode.
  bool action_enabled() const;
  /// The question that is up, and its text (Shift-JIS; empty when none).
  SlotQuestion question() const { return question_; }
  std::string QuestionText() const;
  /// The store-comment button: only on a row that holds a game.
  bool store_comment_enabled() const;
  /// The delete button: only on a row that holds a game or a damaged slot.
  bool delete_enabled() const;
  /// The column of the last sort, -1 before the first; and its direction.
  int sort_column() const { return sort_column_; }
  bool sort_descending() const { return sort_descending_; }
  /// The selected slot's thumbnail, when it has one.
  bool has_thumbnail() const { return has_thumbnail_; }
  std::span<const uint8_t, kThumbnailBytes> thumbnail() const { return thumbnail_; }
  /// Changes whenever the thumbnail does.
  uint32_t thumbnail_serial() const { return thumbnail_serial_; }

 private:
  /// While an action waits for the engine or a question for its answer,
  /// every other control is refused.
  bool Accepting() const { return open_ && !pending_ && question_ == SlotQuestion::None; }
  /// Removes the selected slot's file and empties its row.
  void DeleteSlotOfRow();
  /// Hands the save of the selected row to the engine.
  void TakeSave();
  /// Remembers the row, then the comment field, the store-comment button and
  /// the thumbnail follow it.
  void SelectionStep(int row);
  void ApplySort();
  SlotRow ReadRow(int slot);

  SaveSlotHost& host_;
  bool open_ = false;
  SaveLoadMode mode_ = SaveLoadMode::Load;
  std::vector<SlotRow> rows_;
  uint32_t rows_serial_ = 0;
  std::string comment_;
  std::optional<SlotAction> pending_;
  SlotQuestion question_ = SlotQuestion::None;
  // Kept across openings for the life of the program.
  int selected_ = 0;
  int sort_column_ = -1;
  bool sort_descending_ = false;

  std::array<uint8_t, kThumbnailBytes> thumbnail_{};
  bool has_thumbnail_ = false;
  uint32_t thumbnail_serial_ = 0;
};

}  // namespace tallow
