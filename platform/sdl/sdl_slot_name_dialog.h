// The record-slot name dialog drawn with ImGui as a small modal window
// centred over the game's picture: the prompt, the name field, OK and Cancel.
#pragma once

#include <array>
#include <span>

#include "platform/letterbox.h"
#include "platform/sdl/sdl_menu_font.h"
#include "screens/slot_name_dialog.h"

namespace tallow {

class SlotNameDialogView {
 public:
  /// The dialog has just been shown: its texts go into the font and the
  /// field starts from the dialog's name.
  void Shown(const SlotNameDialog& dialog, MenuFont& font);
  /// Draws one frame centred on `area` and acts on the `keys` pressed since
  /// the last one. Returns whether the dialog was on screen; `wants_frame`
  /// is set when typed text needs glyphs the font does not have yet.
  bool Draw(SlotNameDialog& dialog, const PictureArea& area, MenuFont& font, std::span<const DialogKey> keys,
            bool& wants_frame);

 private:
  std::array<char, 256> field_{};  ///< the name as UTF-8 while it is edited
  bool field_active_ = false;
};

}  // namespace tallow
