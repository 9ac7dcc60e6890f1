// The yes/no question drawn with ImGui as a small modal window centred over
// the game's picture: the question, then Yes and No (No the default).
#pragma once

#include <span>

#include "platform/letterbox.h"
#include "platform/sdl/sdl_menu_font.h"
#include "screens/question_dialog.h"

namespace tallow {

class QuestionDialogView {
 public:
  /// The dialog has just been shown: its texts go into the font.
  void Shown(const QuestionDialog& dialog, MenuFont& font);
  /// Draws one frame centred on `area` and hands the `keys` pressed since
  /// the last one to the dialog. Returns whether the dialog was on screen.
  bool Draw(QuestionDialog& dialog, const PictureArea& area, std::span<const DialogKey> keys);
};

}  // namespace tallow
