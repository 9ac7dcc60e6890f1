// Modal dialogs in the game's window: showing one, keeping the key that
// opened it out of it, and drawing it each frame.
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "platform/text_codec.h"
#include "screens/name_entry_dialog.h"
#include "screens/question_dialog.h"
#include "screens/save_load_dialog.h"
#include "screens/settings_dialog.h"
#include "screens/slot_name_dialog.h"

namespace tallow {

void SdlPlatform::ShowDialog(Dialog* dialog) {
  // Showing the dialog already shown resets nothing.
  if (dialog == dialog_) return;
  dialog_ = dialog;
  dialog_visible_ = false;
  needs_present_ = true;
  // At least two UI frames are asked for, since a dialog's first frame is hidden.
  ui_frames_ = std::max(ui_frames_, 2);
  // Keys queued for the previous dialog are dropped.
  dialog_keys_.clear();
  // A null dialog only closes: the state above is reset and no view is told anything.
  if (!dialog) return;
  // The key press that opened the dialog (and its typed character) must not
  // act in it; releases stay queued for the game.
  SDL_FlushEvent(SDL_KEYDOWN);
  SDL_FlushEvents(SDL_TEXTEDITING, SDL_TEXTINPUT);
  // ImGui may already hold the typed character; its IO is touched only once ImGui is set up.
  if (imgui_ready_) ImGui::GetIO().ClearInputCharacters();
  dialog_appearing_ = true;
  ime_composition_.clear();
  // The view for the dialog's type is told it is now shown and is given the menu font.
  if (auto* save_load = dynamic_cast<SaveLoadDialog*>(dialog)) save_load_view_.Shown(*save_load, menu_font_);
  if (auto* settings = dynamic_cast<SettingsDialog*>(dialog)) settings_view_.Shown(*settings, menu_font_);
  if (auto* names = dynamic_cast<NameEntryDialog*>(dialog)) name_entry_view_.Shown(*names, menu_font_);
  if (auto* slot_name = dynamic_cast<SlotNameDialog*>(dialog)) slot_name_view_.Shown(*slot_name, menu_font_);
  if (auto* question = dynamic_cast<QuestionDialog*>(dialog)) question_view_.Shown(*question, menu_font_);
}

void SdlPlatform::DrawDialog() {
  // The message box, when there is one, is drawn by each view inside the dialog's window, or right
  // after the views that take no `last` callback.
  const auto nested = [this] {
    if (message_box_) DrawMessageWindow(*message_box_);
  };
  dialog_visible_ = false;
  // A message box over the dialog answers its keys in its own loop.
  const std::vector<DialogKey> keys = std::exchange(dialog_keys_, {});
  const std::span<const DialogKey> taken =
      message_box_ ? std::span<const DialogKey>() : std::span<const DialogKey>(keys);
  DialogFrameResult frame;
  if (auto* save_load = dynamic_cast<SaveLoadDialog*>(dialog_)) {
    // This view has its own result type, copied field by field.
    const SaveLoadDialogView::FrameResult drawn =
        save_load_view_.Draw(*save_load, renderer_, CurrentPictureArea(), menu_font_, nested, taken);
    frame = DialogFrameResult{drawn.visible, drawn.wants_frame};
  } else if (auto* settings = dynamic_cast<SettingsDialog*>(dialog_)) {
    frame = settings_view_.Draw(*settings, CurrentPictureArea(), nested, taken);
  } else if (auto* names = dynamic_cast<NameEntryDialog*>(dialog_)) {
    frame = name_entry_view_.Draw(*names, CurrentPictureArea(), menu_font_, ime_composition_, nested, taken);
  } else if (auto* slot_name = dynamic_cast<SlotNameDialog*>(dialog_)) {
    // This view reports its need for another frame through an out parameter; the message box is
    // drawn after the view returns.
    bool wants_frame = false;
    frame.visible = slot_name_view_.Draw(*slot_name, CurrentPictureArea(), menu_font_, taken, wants_frame);
    frame.wants_frame = wants_frame;
    nested();
  } else if (auto* question = dynamic_cast<QuestionDialog*>(dialog_)) {
    frame.visible = question_view_.Draw(*question, CurrentPictureArea(), taken);
    nested();
  } else {
    nested();
    return;
  }
  dialog_visible_ = frame.visible;
  // One more UI frame is asked for when the view wants it.
  if (frame.wants_frame) ui_frames_ = std::max(ui_frames_, 1);
}

void SdlPlatform::QueueDialogKey(int sdl_key) {
  // Only Escape, Return or keypad Enter, Up and Down reach a dialog; other keys are dropped
  // without asking for a frame.
  switch (sdl_key) {
    case SDLK_ESCAPE: dialog_keys_.push_back(DialogKey::Escape); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: dialog_keys_.push_back(DialogKey::Return); break;
    case SDLK_UP: dialog_keys_.push_back(DialogKey::Up); break;
    case SDLK_DOWN: dialog_keys_.push_back(DialogKey::Down); break;
    default: return;
  }
  // A queued key asks for a frame so that DrawDialog hands it to the view.
  ui_frames_ = std::max(ui_frames_, 1);
}

}  // namespace tallow
