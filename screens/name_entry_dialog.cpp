// The name-entry dialog's rules: what a valid name is, what OK takes and
// stores, and its controls by name.
#include "screens/name_entry_dialog.h"

#include "screens/save_load_dialog.h"

namespace tallow {

namespace {

constexpr std::string_view kFieldNames[2] = {"name1", "name2"};
constexpr std::string_view kOk = "ok";
constexpr std::string_view kDefault = "default";

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

int FieldIndex(std::string_view name) {
  for (int i = 0; i < 2; ++i) {
    if (name == kFieldNames[i]) return i;
  }
  return -1;
}

}  // namespace

bool IsValidPlayerName(std::string_view sjis) {
  if (sjis.empty() || sjis.size() > kMaxNameBytes) return false;
  for (size_t i = 0; i < sjis.size(); i += 2) {
    if (!IsLeadByte(static_cast<unsigned char>(sjis[i]))) return false;
    if (i + 1 >= sjis.size() || !IsTrailByte(static_cast<unsigned char>(sjis[i + 1]))) return false;
  }
  return true;
}

void NameEntryDialog::Open() {
  for (int i = 0; i < 2; ++i) fields_[i] = host_.CurrentName(i);
  open_ = true;
}

bool NameEntryDialog::Accept() {
  if (!open_) return false;
  for (int i = 0; i < 2; ++i) {
    if (!IsValidPlayerName(fields_[i])) {
      fields_[i] = host_.CurrentName(i);
      return true;
    }
    host_.TakeName(i, fields_[i]);
  }
  host_.StoreNames(fields_[0], fields_[1]);
  open_ = false;
  return true;
}

bool NameEntryDialog::FillDefaults() {
  if (!open_) return false;
  for (int i = 0; i < 2; ++i) fields_[i] = host_.DefaultName(i);
  return true;
}

bool NameEntryDialog::SetField(int which, std::string_view sjis) {
  if (!open_ || which < 0 || which > 1) return false;
  fields_[which] = CutSjis(sjis, kFieldMaxBytes);
  return true;
}

bool NameEntryDialog::Click(std::string_view control) {
  if (control == kOk) return Accept();
  if (control == kDefault) return FillDefaults();
  return false;
}

bool NameEntryDialog::Type(std::string_view field, std::string_view sjis_text) {
  return SetField(FieldIndex(field), sjis_text);
}

bool NameEntryDialog::Key(DialogKey key) { return key == DialogKey::Return && Accept(); }

std::vector<DialogControl> NameEntryDialog::Describe() const {
  std::vector<DialogControl> controls;
  for (int i = 0; i < 2; ++i) {
    DialogControl field;
    field.name = kFieldNames[i];
    field.kind = DialogControl::Kind::Field;
    field.value = fields_[i];
    controls.push_back(std::move(field));
  }
  for (std::string_view name : {kOk, kDefault}) {
    DialogControl button;
    button.name = name;
    button.value = open_ ? "enabled" : "disabled";
    controls.push_back(std::move(button));
  }
  return controls;
}

}  // namespace tallow
