// The name-entry dialog: two fields for the two named characters, accepted
// only as one to six full-width characters each.
#pragma once

#include <string>
#include <string_view>

#include "screens/dialog.h"

namespace tallow {

/// What name entry reads and changes in the engine. Names are Shift-JIS.
class NameEntryHost {
 public:
  virtual ~NameEntryHost() = default;
  /// String variable 0 or 1: the names in use.
  virtual std::string CurrentName(int which) const = 0;
  /// The game's default name 0 (DEFAULT_NAME) or 1 (DEFAULT_NAME2).
  virtual std::string DefaultName(int which) const = 0;
  /// Name `which` (0 or 1) becomes the engine's PlayerName (PlayerName2)
  /// and string variable 0 (1).
  virtual void TakeName(int which, std::string_view sjis) = 0;
  /// Stores PlayerName and PlayerName2 in the settings.
  virtual void StoreNames(std::string_view first, std::string_view second) = 0;
};

/// The longest name in bytes: six full-width characters.
inline constexpr size_t kMaxNameBytes = 12;

/// A name is 1 to 12 bytes of two-byte Shift-JIS characters only: every
/// character a lead byte (0x81..0x9F, 0xE0..0xFC) and a trail byte
/// (0x40..0xFC but 0x7F). A half-width character, a lone lead byte or a
/// malformed trail byte makes it invalid.
bool IsValidPlayerName(std::string_view sjis);

/// The rule a refused name breaks, as the dialog tells the player.
enum class NameProblem { None, Empty, HalfWidth, TooLong };
/// Which rule `sjis` breaks, the first found: empty, then a character that
/// is not full-width, then more than six characters.
NameProblem CheckPlayerName(std::string_view sjis);

class NameEntryDialog final : public Dialog {
 public:
  /// The longest text a field holds while it is edited.
  static constexpr size_t kFieldMaxBytes = 64;

  explicit NameEntryDialog(NameEntryHost& host) : host_(host) {}

  /// Fills both fields from string variables 0 and 1 and shows the dialog.
  void Open();
  bool IsOpen() const { return open_; }

  /// The OK button: the first field, then the second, is taken when valid.
  /// An invalid field shows the name in use again, the dialog says which
  /// rule the name broke and stays (a valid first name is taken even when
  /// the second is refused). Both valid:
  /// both names are stored and the dialog closes. False when closed.
  bool Accept();
  /// The default button: the game's default names into both fields; nothing
  /// is taken or stored until OK.
  bool FillDefaults();
  /// Field 0 or 1 now holds `sjis` (cut to kFieldMaxBytes without splitting
  /// a character).
  bool SetField(int which, std::string_view sjis);
  const std::string& field(int which) const { return fields_[which & 1]; }
  /// Why OK last refused a name (Shift-JIS, naming the field and the rule);
  /// empty when it did not.
  const std::string& problem() const { return problem_; }
  /// The field (0 or 1) whose name OK last refused; -1 when none.
  int problem_field() const { return problem_field_; }

  // Dialog
  std::string_view Name() const override { return "names"; }
  bool Click(std::string_view control) override;
  bool Select(std::string_view, int) override { return false; }
  bool Activate(std::string_view, int) override { return false; }
  bool Type(std::string_view field, std::string_view sjis_text) override;
  bool Set(std::string_view, std::string_view) override { return false; }
  /// Return is OK; the dialog has no way out without names, so Escape does
  /// nothing.
  bool Key(DialogKey key) override;
  std::vector<DialogControl> Describe() const override;

 private:
  NameEntryHost& host_;
  bool open_ = false;
  std::string fields_[2];
  std::string problem_;
  int problem_field_ = -1;
};

}  // namespace tallow
