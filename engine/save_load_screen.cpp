// The save/load list dialog as the engine opens it, and the save or load
// it asks for, carried out on the engine's next pass.
#include "engine/tform1.h"

namespace tallow {

void TForm1::OpenLoadScreen() { OpenSaveLoadDialog(SaveLoadMode::Load); }
void TForm1::OpenSaveScreen() { OpenSaveLoadDialog(SaveLoadMode::Save); }

void TForm1::ShowDialog(Dialog* dialog) {
  shown_dialog_ = dialog;
  platform.ShowDialog(dialog);
}

void TForm1::OpenSaveLoadDialog(SaveLoadMode mode) {
  if (shown_dialog_) return;
  save_load_dialog.Open(mode);
  script_running_before_dialog_ = interpreter.state.ScriptRunning;
  interpreter.state.ScriptRunning = false;
  ShowDialog(&save_load_dialog);
}

void TForm1::SaveLoadDialogStep() {
  if (shown_dialog_ != &save_load_dialog) return;
  const std::optional<SlotAction> action = save_load_dialog.TakeAction();
  if (!action && save_load_dialog.IsOpen()) return;
  save_load_dialog.Close();
  ShowDialog(nullptr);
  InterpreterState& st = interpreter.state;
  if (!action) {
    st.ScriptRunning = script_running_before_dialog_;
    return;
  }
  if (action->mode == SaveLoadMode::Save) {
    // The save records the running state the game had, not the dialog's pause.
    st.ScriptRunning = script_running_before_dialog_;
    // A save that failed leaves the old slot, comment and all, as it was.
    if (SaveGame(action->slot, true)) WriteSlotComment(action->slot, action->comment);
    return;
  }
  // A load takes the running state from the save; a refused one goes on as before.
  if (!LoadGame(action->slot, true)) st.ScriptRunning = script_running_before_dialog_;
}

}  // namespace tallow
