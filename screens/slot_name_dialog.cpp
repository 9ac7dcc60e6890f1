// The record-slot name dialog's model.
#include "screens/slot_name_dialog.h"

#include <utility>

#include "resources/name_case.h"

namespace tallow {

// The field is cut to kFieldMaxBytes while the remembered name is kept whole, so Cancel restores
// it exactly; a result left over from an earlier session is dropped.
void SlotNameDialog::Open(int slot, std::string_view sjis_name) {
  slot_ = slot;
  remembered_ = std::string(sjis_name);
  field_ = std::string(WholeSjisCharacters(sjis_name, kFieldMaxBytes));
  result_.reset();
  open_ = true;
}

// Nothing is handed out while open; once closed the result is given once and cleared, so a second
// call returns nullopt.
std::optional<std::pair<int, std::string>> SlotNameDialog::TakeResult() {
  if (open_) return std::nullopt;
  return std::exchange(result_, std::nullopt);
}

bool SlotNameDialog::SetName(std::string_view sjis) {
  if (!open_) return false;
  field_ = std::string(WholeSjisCharacters(sjis, kFieldMaxBytes));
  return true;
}

// Refused when already closed, so a second OK or Cancel cannot overwrite the first result.
bool SlotNameDialog::Close(std::string kept) {
  if (!open_) return false;
  open_ = false;
  result_ = std::make_pair(slot_, std::move(kept));
  return true;
}

// Only OK cuts to kNameBytes: a field of 13 full-width characters (26 bytes) keeps its first 12
// (24 bytes).
bool SlotNameDialog::Accept() { return Close(std::string(WholeSjisCharacters(field_, kNameBytes))); }

// The field shows the original name again as well as the result keeping it.
bool SlotNameDialog::Cancel() {
  field_ = remembered_;
  return Close(remembered_);
}

bool SlotNameDialog::Click(std::string_view control) {
  if (control == "ok") return Accept();
  if (control == "cancel") return Cancel();
  return false;
}

bool SlotNameDialog::Type(std::string_view field, std::string_view sjis_text) {
  return field == "name" && SetName(sjis_text);
}

bool SlotNameDialog::Key(DialogKey key) {
  if (key == DialogKey::Return) return Accept();
  if (key == DialogKey::Escape) return Cancel();
  return false;
}

std::vector<DialogControl> SlotNameDialog::Describe() const {
  const std::string state = open_ ? "enabled" : "disabled";
  return {{"name", DialogControl::Kind::Field, field_, {}, -1},
          {"ok", DialogControl::Kind::Button, state, {}, -1},
          {"cancel", DialogControl::Kind::Button, state, {}, -1}};
}

}  // namespace tallow
