// The name-entry dialog's rules: what a valid name is, what OK takes and
// stores, and its controls by name.
#include "screens/name_entry_dialog.h"

#include "screens/save_load_dialog.h"

namespace tallow {

namespace {

// Control names that Describe reports and Click and Type match; index 0 and 1 line up with fields_
// and with the host's name numbers.
constexpr std::string_view kFieldNames[2] = {"name1", "name2"};
constexpr std::string_view kOk = "ok";
constexpr std::string_view kDefault = "default";
constexpr std::string_view kProblem = "problem";

// What the dialog says of a refused name, in Shift-JIS: the field's label
// ("名前", "名前２") and the rule: "を入力してください（全角６文字以内）",
// "に半角文字があります。全角で入力してください",
// "が長すぎます。全角６文字以内で入力してください".
constexpr std::string_view kFieldLabels[2] = {"\x96\xBC\x91\x4F", "\x96\xBC\x91\x4F\x82\x51"};
constexpr std::string_view kEmptyRule =
    "\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x69\x91\x53\x8A\x70"
    "\x82\x55\x95\xB6\x8E\x9A\x88\xC8\x93\xE0\x81\x6A";
constexpr std::string_view kHalfWidthRule =
    "\x82\xC9\x94\xBC\x8A\x70\x95\xB6\x8E\x9A\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x42\x91\x53"
    "\x8A\x70\x82\xC5\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2";
constexpr std::string_view kTooLongRule =
    "\x82\xAA\x92\xB7\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81\x42\x91\x53\x8A\x70\x82\x55\x95\xB6\x8E\x9A"
    "\x88\xC8\x93\xE0\x82\xC5\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2";

// Joins field `which`'s label with the rule text for `problem`; None returns an empty string,
// which is what problem_ holds when nothing was refused.
std::string ProblemText(int which, NameProblem problem) {
  std::string text(kFieldLabels[which]);
  switch (problem) {
    case NameProblem::Empty: text += kEmptyRule; break;
    case NameProblem::HalfWidth: text += kHalfWidthRule; break;
    case NameProblem::TooLong: text += kTooLongRule; break;
    case NameProblem::None: return {};
  }
  return text;
}

// Byte ranges of a two-byte Shift-JIS character; an ASCII or half-width katakana byte fails
// IsLeadByte, which is how CheckPlayerName spots a half-width character.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Any name but the two fields gives -1, which SetField refuses.
int FieldIndex(std::string_view name) {
  for (int i = 0; i < 2; ++i) {
    if (name == kFieldNames[i]) return i;
  }
  return -1;
}

}  // namespace

// Walks two bytes at a time, so the length rule is reached only once every pair is full-width.
// Example: "ab" stops at 'a' with HalfWidth; an odd length ends on a lone lead byte, also
// HalfWidth; seven full-width characters (14 bytes) pass the loop and give TooLong.
NameProblem CheckPlayerName(std::string_view sjis) {
  if (sjis.empty()) return NameProblem::Empty;
  for (size_t i = 0; i < sjis.size(); i += 2) {
    if (!IsLeadByte(static_cast<unsigned char>(sjis[i]))) return NameProblem::HalfWidth;
    if (i + 1 >= sjis.size() || !IsTrailByte(static_cast<unsigned char>(sjis[i + 1]))) return NameProblem::HalfWidth;
  }
  return sjis.size() > kMaxNameBytes ? NameProblem::TooLong : NameProblem::None;
}

bool IsValidPlayerName(std::string_view sjis) { return CheckPlayerName(sjis) == NameProblem::None; }

// Starts from the names in use and clears any refusal left from an earlier opening.
void NameEntryDialog::Open() {
  for (int i = 0; i < 2; ++i) fields_[i] = host_.CurrentName(i);
  problem_.clear();
  problem_field_ = -1;
  open_ = true;
}

// Fields are checked and taken in order, so a valid first name reaches the host through TakeName
// before the second is checked; a refusal still returns true, since the press was handled.
bool NameEntryDialog::Accept() {
  if (!open_) return false;
  problem_.clear();
  problem_field_ = -1;
  for (int i = 0; i < 2; ++i) {
    const NameProblem problem = CheckPlayerName(fields_[i]);
    if (problem != NameProblem::None) {
      problem_ = ProblemText(i, problem);
      problem_field_ = i;
      // The refused field goes back to the name in use, and problem_field_ keeps which one it was.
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
  // The 64-byte cut only bounds editing; a name over 12 bytes is still refused by OK as TooLong.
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

// Accept runs only for Return; any other key returns false.
bool NameEntryDialog::Key(DialogKey key) { return key == DialogKey::Return && Accept(); }

// Order is name1, name2, problem, ok, default; both buttons read "disabled" once OK has closed the
// dialog.
std::vector<DialogControl> NameEntryDialog::Describe() const {
  std::vector<DialogControl> controls;
  for (int i = 0; i < 2; ++i) {
    DialogControl field;
    field.name = kFieldNames[i];
    field.kind = DialogControl::Kind::Field;
    field.value = fields_[i];
    controls.push_back(std::move(field));
  }
  DialogControl problem;
  problem.name = kProblem;
  problem.kind = DialogControl::Kind::Field;
  problem.value = problem_;
  controls.push_back(std::move(problem));
  for (std::string_view name : {kOk, kDefault}) {
    DialogControl button;
    button.name = name;
    button.value = open_ ? "enabled" : "disabled";
    controls.push_back(std::move(button));
  }
  return controls;
}

}  // namespace tallow
