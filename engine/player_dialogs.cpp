// The settings dialog and name entry as the engine shows them, and what it
// does once each has closed: the dialog's settings applied, the names'
// mark S006 set.
#include "engine/tform1.h"

namespace tallow {

namespace {

constexpr int kCustomNamesVar = 6;  // S006: the player changed the default names

}  // namespace

void TForm1::OpenSettingsDialog() {
  if (shown_dialog_) return;
  settings_dialog.Open();
  ShowDialog(&settings_dialog);
}

// The font and tint settings take effect in the glyph cache and the window
// picture; the page on show is drawn again with them (not over an open
// choice, whose list would be lost). Then the settings that only act on
// closing are read back from the store.
void TForm1::RedrawTextLook() {
  glyphs.PrepareGlyphCache();
  message_window.TintWindowPicture();
  message_window.InvalidateBackdrop();
  if (gates.GameMode == kModeStory && interpreter.state.InteractionMode == 0) {
    scene.ComposeScreen();
    frame_loop.PBPaint();
  }
}

void TForm1::ApplyDialogSettings() {
  if (settings_dialog.text_changed()) RedrawTextLook();
  reading.ApplyVoiceSettings();
  settings.Delay = ReadSettingValue(settings_store, "Delay", settings.Delay);
  settings.GMode = ReadSettingValue(settings_store, "GMode", settings.GMode);
  if (!settings_dialog.Changed(SettingsControl::ScreenMode)) return;
  settings.SMode = ReadSettingValue(settings_store, "SMode", settings.SMode);
  screen_mode.ApplyScreenModeSetting();
}

void TForm1::EnterNames() {
  if (shown_dialog_) {
    FinishNameEntry();
    return;
  }
  name_entry_dialog.Open();
  ShowDialog(&name_entry_dialog);
}

void TForm1::FinishNameEntry() {
  const bool changed = vars.String(0) != definition.DefaultName1 || vars.String(1) != definition.DefaultName2;
  vars.S[kCustomNamesVar] = changed ? 1 : 0;
  gates.PresentationBusy = 0;
}

void TForm1::PlayerDialogStep() {
  if (shown_dialog_ == &settings_dialog && !settings_dialog.IsOpen()) {
    ShowDialog(nullptr);
    ApplyDialogSettings();
    return;
  }
  if (shown_dialog_ == &name_entry_dialog && !name_entry_dialog.IsOpen()) {
    ShowDialog(nullptr);
    FinishNameEntry();
  }
}

}  // namespace tallow
