// Where the screens and panels that are still to come plug into the input
// routing. Actions say on standard error that they are not there yet;
// hovers and redraws, which come many times a second, stay silent.
#include <cstdio>
#include <string>

#include "engine/tform1.h"
#include "platform/text_codec.h"

namespace tallow {

namespace {

void NotYet(const char* what) { std::fprintf(stderr, "tallow: [debug] %s is not available yet\n", what); }

}  // namespace

void TForm1::OpenLoadScreen() { NotYet("the load screen"); }
void TForm1::OpenSaveScreen() { NotYet("the save screen"); }
void TForm1::OpenConfig() { NotYet("the configuration screen"); }
void TForm1::QuickSave() { NotYet("quick save"); }

void TForm1::ShowConfirmPanel(std::string_view question, int kind) {
  std::fprintf(stderr, "tallow: [debug] the confirmation panel (kind %d, \"%s\") is not available yet\n", kind,
               std::string(question).c_str());
}

// Until the panel exists nothing can hold it open.
void TForm1::DismissConfirmPanel() { gates.ConfirmPanelKind = 0; }

void TForm1::EndReplay(bool next_scene) { NotYet(next_scene ? "the next recollection scene" : "ending a replay"); }

void TForm1::ConfirmPanelMouse(MouseAction, MouseButton, int, int) {}
void TForm1::ConfigScreenMouse(MouseAction, MouseButton, int, int) {}

void TForm1::ModeScreenMouse(MouseAction action, MouseButton, int, int) {
  if (action == MouseAction::Down) NotYet(("the screen of game mode " + std::to_string(gates.GameMode)).c_str());
}

void TForm1::InteractionMouse(MouseAction, MouseButton, int, int) {}
void TForm1::ChoiceCursorKey(bool) {}
void TForm1::EndSelection() {}
void TForm1::RedrawQuickButtons() {}
void TForm1::QuickButtonHover(int, int) {}
bool TForm1::QuickButtonClick(int, int) { return false; }

void TForm1::QuickButtonKey(int n) { NotYet(("quick button key F" + std::to_string(n)).c_str()); }

}  // namespace tallow
