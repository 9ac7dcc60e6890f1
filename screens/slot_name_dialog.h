// The record-slot name dialog of the recollection screen: one text field
// with the slot's name, OK keeps the edit (cut to 12 full-width
// characters), Cancel puts the name it was shown with back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/dialog.h"

namespace tallow {

class SlotNameDialog final : public Dialog {
 public:
  /// What OK keeps: 24 bytes, 12 full-width characters.
  static constexpr size_t kNameBytes = 24;
  /// The longest text the field holds while it is edited.
  static constexpr size_t kFieldMaxBytes = 255;
  static constexpr const char* kCaption = "回想スロット";                                   ///< UTF-8
  static constexpr const char* kPrompt = "回想スロットに名前を付けます（全角12文字まで）";  ///< UTF-8

  /// Shows the dialog for `slot` (0..9) with its name (Shift-JIS), which
  /// it remembers for Cancel.
  void Open(int slot, std::string_view sjis_name);
  bool IsOpen() const { return open_; }
  /// Once closed, the slot and the name to keep, once: OK gives the edited
  /// name cut to 24 bytes, Cancel the name it was shown with.
  std::optional<std::pair<int, std::string>> TakeResult();

  /// The field now holds `sjis` (cut to kFieldMaxBytes at a whole character).
  bool SetName(std::string_view sjis);
  /// OK (`BitBtn1`) and Cancel (`BitBtn2`).
  bool Accept();
  bool Cancel();

  const std::string& name() const { return field_; }
  int slot() const { return slot_; }

  // Dialog: field "name", buttons "ok" and "cancel"; Return is OK, Escape Cancel.
  std::string_view Name() const override { return "slot_name"; }
  bool Click(std::string_view control) override;
  bool Select(std::string_view, int) override { return false; }
  bool Activate(std::string_view, int) override { return false; }
  bool Type(std::string_view field, std::string_view sjis_text) override;
  bool Set(std::string_view, std::string_view) override { return false; }
  bool Key(DialogKey key) override;
  std::vector<DialogControl> Describe() const override;

 private:
  bool Close(std::string kept);

  bool open_ = false;
  int slot_ = 0;
  std::string remembered_;
  std::string field_;
  std::optional<std::pair<int, std::string>> result_;
};

}  // namespace tallow
