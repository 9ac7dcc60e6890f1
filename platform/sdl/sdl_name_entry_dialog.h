// The name-entry dialog drawn with ImGui as a modal window over the game's
// picture: two name fields typed through the input method, OK and default.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

#include "platform/letterbox.h"
#include "platform/sdl/sdl_dialog_frame.h"
#include "platform/sdl/sdl_menu_font.h"
#include "screens/name_entry_dialog.h"

namespace tallow {

class NameEntryDialogView {
 public:
  /// The dialog has just been shown: its captions and both names go into
  /// the menu font, the fields start from the model.
  void Shown(const NameEntryDialog& dialog, MenuFont& font);
  /// Draws one frame centred on `area`; Return accepts. `composition` is the
  /// input method's text being composed (UTF-8), shown at the active field
  /// until it is committed.
  DialogFrameResult Draw(NameEntryDialog& dialog, const PictureArea& area, MenuFont& font,
                         const std::string& composition, const std::function<void()>& nested,
                         std::span<const DialogKey> keys);

 private:
  /// Field `which`; true when its text changed this frame.
  bool DrawField(NameEntryDialog& dialog, int which, const std::string& composition);
  /// OK (the button or Return).
  void Accept(NameEntryDialog& dialog);

  using Buffer = std::array<char, 128>;
  std::array<Buffer, 2> fields_{};  ///< UTF-8 while edited
  std::array<bool, 2> active_{};
  int focus_field_ = -1;  ///< the field that takes the keyboard on the next frame, -1 none
};

}  // namespace tallow
